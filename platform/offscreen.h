// The offscreen kit: the real kit with no window and no audio device.
//
// Tests and tools run the game's own WinMain on it. A script says which keys
// are held in each frame, after which frame the window closes and, if it
// wishes, what GetRandomUpTo returns; hooks see every kit call, the start of
// every frame and the back screen at every present.
#ifndef SHOOTER_PLATFORM_OFFSCREEN_H
#define SHOOTER_PLATFORM_OFFSCREEN_H

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

// Bits of a frame's held keys.
enum OffscreenKey : unsigned {
    OFFSCREEN_SHIFT = 1,
    OFFSCREEN_LEFT = 2,
    OFFSCREEN_RIGHT = 4,
    OFFSCREEN_Z = 8,
    OFFSCREEN_SPACE = 16
};

struct OffscreenScript {
    // Frames are numbered from 1. The window closes after this frame, so the
    // ProcessMessage that would begin the next one returns -1 (0: the first).
    int closeAfterPass = 0;
    bool failStartup = false;
    // Held keys of a frame, as OffscreenKey bits; none when empty.
    std::function<unsigned(int pass)> keys;
    // What GetRandomUpTo(n) returns in a frame; the kit's own generator when
    // empty. The kit seeds that generator with `seed`, not the clock.
    std::function<int(int pass, int n)> random;
    uint32_t seed = 5489;
    // Called at the start of each frame, inside its ProcessMessage.
    std::function<void(int pass)> beforePass;
    // Called at each PresentBackScreen with the back screen (0x00RRGGBB rows).
    std::function<void(int pass, const uint32_t* pixels, int width, int height)> present;
    // Called with one line for every kit call (the replay format).
    std::function<void(const std::string& line)> trace;
    // Keeps the mixed sound output, one frame's worth per present.
    bool captureAudio = false;
};

// From now on the kit runs offscreen with this script (copied).
void UseOffscreenKit(const OffscreenScript& script);
// Back to the real window.
void UseWindowKit();

// The frame now running (0 before the first).
int OffscreenPass();
// The mixed output so far when captureAudio is set: 44100 Hz, 2 channels.
const std::vector<int16_t>& OffscreenAudio();

#endif
