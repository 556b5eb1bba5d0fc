/*
 * Runs the real game's WinMain on the offscreen kit with Space reported held on every pass.
 * RunWinMain resets the game state before and after each run and runs it from the assets
 * directory. PileScript seeds the enemy pile before pass 1. TimePasses wraps that hook to time
 * each pass, while CaptureFrame records the kit's call trace and the picture shown at one pass.
 * Both start from PileScript, so the timed and captured runs play the same game.
 */
#include "game_passes.h"

#include "game.h"
#include "offscreen.h"
#include "replay_script.h"

#include <stdio.h>
#include <unistd.h>

#include <chrono>
#include <random>

namespace {

// Runs WinMain in `assets` under the script, from the game's starting state.
int RunWinMain(const std::string& assets, const OffscreenScript& script)
{
    ResetGameState();
    char previous[4096];
    // If getcwd fails, previous stays empty and the directory is not restored afterwards.
    if (getcwd(previous, sizeof previous) == nullptr) {
        previous[0] = 0;
    }
    if (chdir(assets.c_str()) != 0) {
        fprintf(stderr, "bench: cannot enter %s\n", assets.c_str());
        return -1;
    }
    int result = RunWinMainOffscreen(script);
    if (previous[0] != 0 && chdir(previous) != 0) {
        fprintf(stderr, "bench: cannot go back to %s\n", previous);
    }
    // The reset after the run lets the next run start from the starting state too.
    ResetGameState();
    return result;
}

OffscreenScript PileScript(int enemies, int closeAfterPass)
{
    OffscreenScript script;
    script.closeAfterPass = closeAfterPass;
    script.keys = [](int) { return (unsigned)OFFSCREEN_SPACE; };
    script.beforePass = [enemies](int pass) {
        if (pass == 1) {
            SeedPile(enemies);
        }
    };
    return script;
}

}  // namespace

void SeedPile(int enemies)
{
    // The fixed seed gives the same pile for the same count. The dice are drawn twice per enemy
    // even when SpawnEnemy returns NULL, so later enemies keep their values.
    std::mt19937 dice(20240611u);
    for (int i = 0; i < enemies; i++) {
        int x = 69 + (int)(dice() % 197);
        int animation = (int)(dice() % 60);
        Enemy* enemy = SpawnEnemy(x, BOTTOM_LINE, 1, 4, 1);
        if (enemy != NULL) {
            enemy->animation = animation;
        }
    }
}

std::vector<double> TimePasses(const std::string& assets, int enemies, int warmup, int passes)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    times.reserve((size_t)passes);
    Clock::time_point start;
    // Each pass's time is recorded at the next pass's hook, hence the one extra pass. With warmup
    // 5 and passes 120, the hooks of passes 7..126 record passes 6..125.
    OffscreenScript script = PileScript(enemies, warmup + passes + 1);
    auto seed = script.beforePass;
    script.beforePass = [&](int pass) {
        // The time is taken before seeding, so pass 1's seeding does not enter a timed pass.
        Clock::time_point now = Clock::now();
        if (pass > warmup + 1) {
            times.push_back(std::chrono::duration<double, std::milli>(now - start).count());
        }
        seed(pass);
        start = Clock::now();  // the seeding is no part of the pass
    };
    RunWinMain(assets, script);
    return times;
}

CapturedFrame CaptureFrame(const std::string& assets, int enemies, int pass)
{
    CapturedFrame frame;
    OffscreenScript script = PileScript(enemies, pass);
    script.trace = [&](const std::string& line) {
        // A prefix test: "ProcessMessage" starts a new pass, so the draws gathered so far are
        // dropped. Loads accumulate over the whole run.
        if (line.rfind("ProcessMessage", 0) == 0) {
            frame.draws.clear();
        } else if (line.rfind("LoadImage", 0) == 0) {
            frame.loads.push_back(line);
        } else if (line.rfind("ClearDrawTarget", 0) == 0 || line.rfind("DrawImage", 0) == 0) {
            frame.draws.push_back(line);
        }
    };
    std::vector<std::string> shownDraws;
    script.present = [&](int shown, const uint32_t* pixels, int width, int height) {
        // The draws are snapshotted at the chosen present, so they match the picture shown even if
        // later trace lines arrive.
        if (shown == pass) {
            frame.picture.assign(pixels, pixels + (size_t)width * height);
            frame.width = width;
            frame.height = height;
            shownDraws = frame.draws;
        }
    };
    RunWinMain(assets, script);
    // The snapshot replaces whatever draws the run collected after the chosen pass.
    frame.draws = shownDraws;
    return frame;
}
