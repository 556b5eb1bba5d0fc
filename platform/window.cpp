// The window back end, on SDL2.
#include "kit_internal.h"

#include <SDL.h>
#include <stdlib.h>

#include <chrono>
#include <thread>
#include <vector>

namespace kit {

namespace {

constexpr const char* kTitle = "Shooter";
constexpr int kFallbackRefreshRate = 60;

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
SDL_AudioDeviceID audioDevice = 0;
bool closed = false;
bool focusLost = false;
bool minimized = false;
std::chrono::steady_clock::duration refreshPeriod;
std::chrono::steady_clock::time_point lastPresent;
bool presentsWait = false;  // the renderer presents with vsync

void AudioCallback(void* userdata, Uint8* stream, int length)
{
    const SDL_AudioSpec* device = (const SDL_AudioSpec*)userdata;
    MixSounds((int16_t*)stream, length / (int)sizeof(int16_t) / device->channels);
}

SDL_AudioSpec audioSpec;

void LockAudio()
{
    SDL_LockAudioDevice(audioDevice);
}

void UnlockAudio()
{
    SDL_UnlockAudioDevice(audioDevice);
}

// Sound that cannot start leaves the game silent, never stopped.
void StartAudio()
{
    AudioFormat format;
    bool available = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec wanted;
        SDL_zero(wanted);
        wanted.freq = 44100;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        wanted.callback = AudioCallback;
        wanted.userdata = &audioSpec;
        audioDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &audioSpec,
                                          SDL_AUDIO_ALLOW_FREQUENCY_CHANGE |
                                              SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (audioDevice != 0) {
            format.rate = audioSpec.freq;
            format.channels = audioSpec.channels;
            available = true;
            SetAudioLock(LockAudio, UnlockAudio);
        }
    }
    // The mixer's format is set before the device first asks for sound.
    StartSounds(available, format);
    if (available) {
        SDL_PauseAudioDevice(audioDevice, 0);
    }
}

void StopAudio()
{
    if (audioDevice != 0) {
        SDL_CloseAudioDevice(audioDevice);
        audioDevice = 0;
    }
    SetAudioLock(nullptr, nullptr);
}

void Shutdown();

// Video drivers that show nothing: a game on one of them would run unseen,
// holding the one-copy lock against the user's next start.
bool ShowsNoWindow(const char* driver)
{
    static const char* const kInvisible[] = {"dummy", "offscreen", "evdev"};
    if (driver == nullptr) {
        return true;
    }
    for (const char* name : kInvisible) {
        if (SDL_strcasecmp(driver, name) == 0) {
            return true;
        }
    }
    return false;
}

bool HasValue(const char* name)
{
    const char* value = getenv(name);
    return value != nullptr && *value != '\0';
}

// Why no display could be opened, naming the one that was to be used.
std::string NoDisplay()
{
    if (!HasValue("DISPLAY") && !HasValue("WAYLAND_DISPLAY")) {
        return "no display (DISPLAY is not set)";
    }
    std::string name = HasValue("DISPLAY") ? std::string("DISPLAY=") + getenv("DISPLAY")
                                      : std::string("WAYLAND_DISPLAY=") + getenv("WAYLAND_DISPLAY");
    return "cannot open the display (" + name + "): " + SDL_GetError();
}

// Left to itself SDL tries its video drivers in turn and ends, with no
// display, on one that shows nothing. So unless the user names a driver,
// the kit tries only those that put a window on a screen, in SDL's order.
// Wayland is passed over where no compositor can be named: its library would
// print a complaint of its own that hides the real cause.
bool StartVideo()
{
    if (HasValue("SDL_VIDEODRIVER")) {
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    bool waylandReachable = HasValue("WAYLAND_DISPLAY") || HasValue("WAYLAND_SOCKET") || HasValue("XDG_RUNTIME_DIR");
    std::string firstError;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
        const char* driver = SDL_GetVideoDriver(i);
        if (ShowsNoWindow(driver) || (SDL_strcasecmp(driver, "wayland") == 0 && !waylandReachable)) {
            continue;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            return true;
        }
        if (firstError.empty()) {
            firstError = SDL_GetError();
        }
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    SDL_SetError("%s", firstError.empty() ? "no video driver" : firstError.c_str());
    return false;
}

int Startup(int width, int height, std::string* why)
{
    auto fail = [why](const std::string& reason) {
        *why = reason;
        Shutdown();
        return -1;
    };
    closed = false;
    focusLost = false;
    minimized = false;
    if (!TakeInstanceLock()) {
        *why = "another copy is already running for this user";
        return -1;
    }
    if (SDL_Init(SDL_INIT_EVENTS) != 0 || !StartVideo()) {
        return fail(NoDisplay());
    }
    // Only a driver that the user named can be one of these.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (ShowsNoWindow(driver)) {
        return fail(std::string("the video driver \"") + (driver != nullptr ? driver : "") +
                    "\" shows no window (SDL_VIDEODRIVER is set)");
    }
    // Shown only once the renderer is made: an OpenGL renderer replaces the
    // window it is given, and a shown window would flash up twice.
    window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        return fail(std::string("no window: ") + SDL_GetError());
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        return fail(std::string("no renderer: ") + SDL_GetError());
    }
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (texture == nullptr) {
        return fail(std::string("no texture: ") + SDL_GetError());
    }
    // Black until the first frame, should the window be exposed before it.
    std::vector<uint32_t> black((size_t)width * height, 0u);
    SDL_UpdateTexture(texture, nullptr, black.data(), width * (int)sizeof(uint32_t));
    SDL_ShowWindow(window);
    SDL_DisplayMode mode;
    int rate = 0;
    if (SDL_GetWindowDisplayMode(window, &mode) == 0) {
        rate = mode.refresh_rate;
    }
    if (rate <= 0) {
        rate = kFallbackRefreshRate;
    }
    refreshPeriod = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / rate));
    lastPresent = std::chrono::steady_clock::now();
    SDL_RendererInfo info;
    presentsWait = SDL_GetRendererInfo(renderer, &info) == 0 &&
                   (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    StartAudio();
    return 0;
}

void Shutdown()
{
    StopAudio();
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    if (renderer != nullptr) {
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (window != nullptr) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
    SDL_Quit();
    ReleaseInstanceLock();
}

void ShowTexture()
{
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

// The last frame again, for a window uncovered. It does not wait for the
// display: a frame waits only in its present, and a repaint inside the
// message pump would make that frame last two refreshes.
void Repaint()
{
    bool vsync = presentsWait && SDL_RenderSetVSync(renderer, 0) == 0;
    ShowTexture();
    if (vsync) {
        SDL_RenderSetVSync(renderer, 1);
    }
}

void HandleEvent(const SDL_Event& event)
{
    if (event.type == SDL_QUIT) {
        closed = true;
    } else if (event.type == SDL_WINDOWEVENT) {
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: closed = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focusLost = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: minimized = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimized = false; break;
        case SDL_WINDOWEVENT_EXPOSED: Repaint(); break;
        }
    }
}

unsigned ReadKeys()
{
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    unsigned keys = 0;
    if (state[SDL_SCANCODE_LSHIFT] || state[SDL_SCANCODE_RSHIFT]) keys |= KEY_SHIFT;
    if (state[SDL_SCANCODE_LEFT]) keys |= KEY_LEFT;
    if (state[SDL_SCANCODE_RIGHT]) keys |= KEY_RIGHT;
    if (state[SDL_SCANCODE_SPACE]) keys |= KEY_SPACE;
    // Z where the keyboard layout puts it.
    if (state[SDL_GetScancodeFromKey(SDLK_z)]) keys |= KEY_Z;
    return keys;
}

// Focus is waited for only once it was lost: a window that was never told it
// has focus (no window manager) still plays.
int ProcessMessage(unsigned* keys)
{
    SDL_Event event;
    while (!closed && SDL_PollEvent(&event)) {
        HandleEvent(event);
    }
    while (!closed && (focusLost || minimized)) {
        if (SDL_WaitEvent(&event)) {
            HandleEvent(event);
        }
    }
    if (closed) {
        return -1;
    }
    *keys = ReadKeys();
    return 0;
}

// Shows the frame and holds the game to the display's rate. With vsync the
// present itself waits for the refresh, so frames come a refresh period
// apart, and the kit adds no wait of its own: the display's real period may
// be a little shorter than the rate it reports, and a second clock would
// then drop frames. A frame that comes back far sooner was not held by the
// display (a driver that ignores vsync): it is held here until a period has
// passed since the last. Without vsync (refused by the driver, or turned off
// by the user) every frame is held so, and the game never runs faster than
// the display.
void Present(const Screen& screen)
{
    SDL_UpdateTexture(texture, nullptr, screen.pixels.data(), screen.width * (int)sizeof(uint32_t));
    ShowTexture();
    auto now = std::chrono::steady_clock::now();
    auto due = lastPresent + refreshPeriod;
    auto slack = presentsWait ? refreshPeriod / 4 : std::chrono::steady_clock::duration::zero();
    if (now < due - slack) {
        std::this_thread::sleep_until(due);
        lastPresent = due;
    } else {
        lastPresent = now;
    }
}

int RandomUpTo(int n, bool* handled)
{
    (void)n;
    *handled = false;
    return 0;
}

}  // namespace

const Backend& WindowBackend()
{
    static const Backend backend = {Startup, Shutdown, ProcessMessage, Present, RandomUpTo};
    return backend;
}

}  // namespace kit
