// Runs the real WinMain on the offscreen kit and keeps what it did.
#ifndef SHOOTER_TESTS_HARNESS_H
#define SHOOTER_TESTS_HARNESS_H

#include <stdint.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "offscreen.h"

struct GameRunOptions {
    int closeAfterPass = 1;
    bool failStartup = false;
    // Held keys per frame (OffscreenKey bits); none by default.
    std::function<unsigned(int pass)> keys;
    // GetRandomUpTo per frame; by default no enemy spawns and other draws are 0.
    std::function<int(int pass, int n)> random;
    // At the start of a frame, before any of its steps: tests set game state here.
    std::function<void(int pass)> beforePass;
    // At each present.
    std::function<void(int pass, const uint32_t* pixels)> afterPresent;
    // Frames whose back screen is kept.
    std::set<int> keepFrames;
    // Where the game runs (it loads its files by name from there); the
    // committed assets by default.
    std::string workDir;
    bool captureAudio = false;
    // Every kit call's line goes here instead of into GameRun::trace, so that
    // a long run can count calls without keeping them.
    std::function<void(const std::string& line)> trace;
};

struct GameRun {
    int exitCode = 0;
    std::vector<std::string> trace;  // every kit call, in order
    std::map<int, std::vector<uint32_t>> frames;
    std::vector<int16_t> audio;

    // The calls of frame `pass`: after its ProcessMessage, up to the next one.
    std::vector<std::string> Pass(int pass) const;
    // How often a line occurs in the whole trace, or in one frame.
    int Count(const std::string& line) const;
    int CountIn(int pass, const std::string& line) const;
    // Lines of a frame that start with a prefix.
    std::vector<std::string> Matching(int pass, const std::string& prefix) const;
    // The DrawImage lines of a frame that draw an image: "tama.png", one tile
    // ("tresla.png#0"), or any tile of a tile load ("tresla.png").
    std::vector<std::string> Draws(int pass, const std::string& image) const;
    // Those of them at row y.
    std::vector<std::string> DrawsAt(int pass, const std::string& image, int y) const;
    uint32_t Pixel(int pass, int x, int y) const;
};

// Runs the game from a clean state (the globals as at process start).
GameRun RunGame(const GameRunOptions& options);

// The score and both gauges as each frame is shown.
struct ShownGlobals {
    std::vector<int32_t> score, leftGauge, rightGauge;

    // Records them at every present of the run (as options.afterPresent).
    void Watch(GameRunOptions& options);
};

// A keys function: `keys` held in frames first..last.
std::function<unsigned(int)> HoldKeys(unsigned keys, int first, int last);

// Spawns in the given frames at the given x (the spawn step's draws), no others.
std::function<int(int, int)> SpawnAt(const std::map<int, int>& spawnX);

#endif
