// Start-up, shut-down, the frame's message pump and present, random numbers
// and the keyboard: the calls that go to the active back end.
#include "kit.h"
#include "kit_internal.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace kit {

namespace {

// Set by StartupSystem and cleared by ShutdownSystem. While it is set, SetScreenMode is refused.
bool running = false;
// The screen size the next StartupSystem uses, unless SetScreenMode changes it first.
int screenWidth = 364;
int screenHeight = 363;
// The set of KEY_ bits held down. The back end fills it in ProcessMessage, and it is cleared at
// start-up and whenever the pump returns anything but 0.
unsigned heldKeys = 0;
// Seeded at each start-up, from the clock in milliseconds or, when running offscreen, from
// OffscreenSeed.
std::mt19937 randomNumbers;

}  // namespace

}  // namespace kit

using namespace kit;

int ChangeWindowMode(int windowed)
{
    if (Tracing()) {
        Trace("ChangeWindowMode " + std::to_string(windowed));
    }
    // The game always runs in a window; full screen is not offered.
    return windowed ? 0 : -1;
}

int SetScreenMode(int width, int height, int colorBits, int refreshRate)
{
    if (Tracing()) {
        Trace("SetScreenMode " + std::to_string(width) + " " + std::to_string(height) + " " +
              std::to_string(colorBits) + " " + std::to_string(refreshRate));
    }
    // Accepts only 32-bit colour, sides from 1 to kMaxScreenSide, and only before start-up.
    if (running || width <= 0 || height <= 0 || width > kMaxScreenSide || height > kMaxScreenSide ||
        colorBits != 32) {
        return -1;
    }
    screenWidth = width;
    screenHeight = height;
    return 0;
}

// Starts the back end at the chosen size, clears held keys, and finishes pending drawing on the
// old back screen before resizing it. It then seeds the random numbers. If start-up fails or the
// kit is already running, it logs why and returns -1.
int StartupSystem(void)
{
    int result = -1;
    std::string why = "the kit is running already";
    if (!running && ActiveBackend().startup(screenWidth, screenHeight, &why) == 0) {
        running = true;
        heldKeys = 0;
        ResolveBackScreen();  // what was drawn before lands on the old screen
        backScreen.width = screenWidth;
        backScreen.height = screenHeight;
        // The back screen starts at the new size with every pixel 0.
        backScreen.pixels.assign((size_t)screenWidth * screenHeight, 0u);
        auto now = std::chrono::system_clock::now().time_since_epoch();
        auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
        randomNumbers.seed(OffscreenActive() ? OffscreenSeed() : (uint32_t)milliseconds);
        result = 0;
    } else {
        KitLog("shooter: cannot start: " + why);
    }
    if (Tracing()) {
        Trace("StartupSystem -> " + std::to_string(result));
    }
    return result;
}

int ShutdownSystem(void)
{
    if (Tracing()) {
        Trace("ShutdownSystem");
    }
    ReleaseAllImages();
    StopSounds();
    if (running) {
        ActiveBackend().shutdown();
        running = false;
    }
    return 0;
}

int ProcessMessage(void)
{
    // Any nonzero result clears the held keys, so no key reads as down after the pump stops
    // returning 0.
    int result = running ? ActiveBackend().processMessage(&heldKeys) : -1;
    if (result != 0) {
        heldKeys = 0;
    }
    if (Tracing()) {
        Trace("ProcessMessage -> " + std::to_string(result));
    }
    return result;
}

int SelectDrawTarget(int target)
{
    if (Tracing()) {
        Trace("SelectDrawTarget " + std::to_string(target));
    }
    // One screen buffer serves both: what is drawn shows at the next present.
    return target == DRAW_TARGET_BACK || target == DRAW_TARGET_FRONT ? 0 : -1;
}

int PresentBackScreen(void)
{
    if (Tracing()) {
        Trace("PresentBackScreen");
    }
    if (!running) {
        return -1;
    }
    ResolveBackScreen();
    ActiveBackend().present(backScreen);
    return 0;
}

// The back end may answer first. Otherwise the result is a uniform value from 0 to n inclusive, or
// 0 when n is 0 or less.
int GetRandomUpTo(int n)
{
    bool handled = false;
    int result = ActiveBackend().randomUpTo(n, &handled);
    if (!handled) {
        // libstdc++'s distribution rejects rather than folds: no modulo bias.
        result = n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n)(randomNumbers);
    }
    if (Tracing()) {
        Trace("GetRandomUpTo " + std::to_string(n) + " -> " + std::to_string(result));
    }
    return result;
}

// Keys outside the five mapped ones get bit 0 and always read as up. A held key returns the sign
// bit, 0x8000.
short GetKeyState(int virtualKey)
{
    unsigned bit = 0;
    switch (virtualKey) {
    case VK_SHIFT: bit = KEY_SHIFT; break;
    case VK_LEFT: bit = KEY_LEFT; break;
    case VK_RIGHT: bit = KEY_RIGHT; break;
    case VK_Z: bit = KEY_Z; break;
    case VK_SPACE: bit = KEY_SPACE; break;
    }
    bool held = (heldKeys & bit) != 0;
    if (Tracing()) {
        Trace("GetKeyState " + std::to_string(virtualKey) + (held ? " -> down" : " -> up"));
    }
    return held ? (short)0x8000 : (short)0;
}
