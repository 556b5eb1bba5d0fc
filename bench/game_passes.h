// Real passes of the real WinMain on the offscreen kit, with a pile of
// enemies resting on the bottom line and the player firing.
#ifndef SHOOTER_BENCH_GAME_PASSES_H
#define SHOOTER_BENCH_GAME_PASSES_H

#include <stdint.h>

#include <string>
#include <vector>

// Puts `enemies` enemies on the bottom line through the game's own
// SpawnEnemy: x spread over 69..265, animation counters varied. Always the
// same pile for the same count.
void SeedPile(int enemies);

// Runs the game in `assets` with Space held; the pile is seeded at the start
// of the first pass. Returns the milliseconds of passes warmup + 1 to
// warmup + passes, each from the start of its ProcessMessage to the start of
// the next one.
std::vector<double> TimePasses(const std::string& assets, int enemies, int warmup, int passes);

// What the kit was asked to do in one pass, and what it showed.
struct CapturedFrame {
    std::vector<std::string> loads;  // every image load of the run up to that pass
    std::vector<std::string> draws;  // the pass's clear and draws, in call order
    std::vector<uint32_t> picture;
    int width = 0, height = 0;
};

// Runs the same game as TimePasses, with the kit's call trace, up to `pass`.
CapturedFrame CaptureFrame(const std::string& assets, int enemies, int pass);

#endif
