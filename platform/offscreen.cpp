// The offscreen back end.
#include "offscreen.h"
#include "kit_internal.h"

#include <random>

namespace kit {

namespace {

// A backend driven by an OffscreenScript instead of a window. ProcessMessage counts frames in
// `pass` and asks the script for keys. Present can mix one frame of audio into `audio`, then hands
// the back screen to the script. RandomUpTo defers to the script's random hook when it has one.
// ActiveBackend chooses this backend while UseOffscreenKit has set offscreenActive, and Startup
// resets pass, closed and the captured audio.
bool offscreenActive = false;
OffscreenScript script;
int pass = 0;
bool closed = false;
std::vector<int16_t> audio;
const AudioFormat kOffscreenAudio = {44100, 2};
constexpr int kAssumedRefreshRate = 60;

int Startup(int width, int height, std::string* why)
{
    (void)width;
    (void)height;
    if (script.failStartup) {
        *why = "the offscreen run is set to fail at start";
        return -1;
    }
    pass = 0;
    closed = false;
    audio.clear();
    StartSounds(true, kOffscreenAudio);
    return 0;
}

void Shutdown() {}

int ProcessMessage(unsigned* keys)
{
    // Once closed, it stays closed: with closeAfterPass 3, passes 1 to 3 return 0 and the fourth
    // call and every later one return -1.
    if (closed || pass >= script.closeAfterPass) {
        closed = true;
        return -1;
    }
    pass++;
    *keys = script.keys ? script.keys(pass) : 0u;
    if (script.beforePass) {
        script.beforePass(pass);
    }
    return 0;
}

void Present(const Screen& screen)
{
    if (script.captureAudio) {
        // One 60 Hz frame of sound: 44100 / 60 = 735 frames, or 1470 samples.
        int frames = kOffscreenAudio.rate / kAssumedRefreshRate;
        size_t start = audio.size();
        audio.resize(start + (size_t)frames * kOffscreenAudio.channels);
        MixSounds(audio.data() + start, frames);
    }
    if (script.present) {
        script.present(pass, screen.pixels.data(), screen.width, screen.height);
    }
}

int RandomUpTo(int n, bool* handled)
{
    if (!script.random) {
        *handled = false;
        return 0;
    }
    *handled = true;
    return script.random(pass, n);
}

}  // namespace

const Backend& OffscreenBackend()
{
    static const Backend backend = {Startup, Shutdown, ProcessMessage, Present, RandomUpTo};
    return backend;
}

const Backend& ActiveBackend()
{
    return offscreenActive ? OffscreenBackend() : WindowBackend();
}

bool Tracing()
{
    return offscreenActive && script.trace;
}

void Trace(const std::string& line)
{
    // Each shown caller checks Tracing first, which holds only when script.trace is set.
    script.trace(line);
}

uint32_t OffscreenSeed()
{
    return script.seed;
}

bool OffscreenActive()
{
    return offscreenActive;
}

}  // namespace kit

void UseOffscreenKit(const OffscreenScript& newScript)
{
    kit::script = newScript;
    kit::offscreenActive = true;
}

void UseWindowKit()
{
    kit::script = OffscreenScript();
    kit::offscreenActive = false;
}

int OffscreenPass()
{
    return kit::pass;
}

const std::vector<int16_t>& OffscreenAudio()
{
    return kit::audio;
}
