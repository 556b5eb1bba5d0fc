// The window back end, on SDL2.
#include "kit_internal.h"

#include <SDL.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <string.h>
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
int instanceLock = -1;
bool closed = false;
bool focusLost = false;
bool minimized = false;
std::chrono::steady_clock::duration refreshPeriod;
std::chrono::steady_clock::time_point lastPresent;
int vsyncTrust = 0;  // frames left in which presents are taken to wait for vsync

// One copy per user at a time. The lock is a listening socket in the
// abstract namespace: no file that could be planted or left stale, and it
// vanishes with the process however that ends. A name held by another user
// is not ours and does not stop us.
bool TakeInstanceLock()
{
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return true;  // no way to tell; let the game run
    }
    sockaddr_un address;
    memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::string name = "shooter-game-instance-" + std::to_string(getuid());
    memcpy(address.sun_path + 1, name.data(), name.size());
    socklen_t length = (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (bind(fd, (sockaddr*)&address, length) == 0 && listen(fd, 1) == 0) {
        instanceLock = fd;
        return true;
    }
    close(fd);
    int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return true;
    }
    bool ours = false;
    if (connect(probe, (sockaddr*)&address, length) == 0) {
        ucred peer;
        socklen_t peerLength = sizeof peer;
        ours = getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &peerLength) == 0 &&
               peer.uid == getuid();
    }
    close(probe);
    return !ours;
}

void ReleaseInstanceLock()
{
    if (instanceLock >= 0) {
        close(instanceLock);
        instanceLock = -1;
    }
}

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
            SDL_PauseAudioDevice(audioDevice, 0);
        }
    }
    StartSounds(available, format);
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

int Startup(int width, int height)
{
    closed = false;
    focusLost = false;
    minimized = false;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return -1;
    }
    if (!TakeInstanceLock()) {
        SDL_Quit();
        return -1;
    }
    // Shown only once the renderer is made: an OpenGL renderer replaces the
    // window it is given, and a shown window would flash up twice.
    window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_HIDDEN);
    if (window != nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    }
    if (renderer != nullptr) {
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                    width, height);
    }
    if (texture == nullptr) {
        Shutdown();
        return -1;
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
    vsyncTrust = 0;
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
        case SDL_WINDOWEVENT_EXPOSED: ShowTexture(); break;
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
// present itself waits for the refresh, and the kit adds no wait of its own:
// the display's real period may differ a little from the rate it reports, and
// a second clock would then drop frames. Where presents come back without
// waiting (a virtual X server, drivers without vsync), each frame is held
// until a refresh period has passed since the last one, so the game never
// runs faster than the display.
void Present(const Screen& screen)
{
    SDL_UpdateTexture(texture, nullptr, screen.pixels.data(), screen.width * (int)sizeof(uint32_t));
    auto before = std::chrono::steady_clock::now();
    ShowTexture();
    auto now = std::chrono::steady_clock::now();
    // A present that blocked shows vsync at work; trust it for a while, as a
    // heavy frame leaves it nothing to wait for.
    constexpr int kFramesTrustedPerWait = 120;
    if (now - before > refreshPeriod / 4) {
        vsyncTrust = kFramesTrustedPerWait;
    } else if (vsyncTrust > 0) {
        vsyncTrust--;
    }
    auto due = lastPresent + refreshPeriod;
    if (vsyncTrust == 0 && now < due) {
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
