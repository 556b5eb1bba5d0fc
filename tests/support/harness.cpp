/*
 * Runs the game's WinMain under the offscreen kit and answers questions about what it recorded.
 * RunGame resets the globals and builds an OffscreenScript from the options. It then runs from
 * inside the work folder, because the game loads its files by bare name, and afterwards goes back
 * to the old folder. Kit calls land in GameRun::trace unless the caller supplies its own sink. The
 * GameRun queries split that trace into frames at each ProcessMessage line. HoldKeys and SpawnAt
 * build the per-frame callbacks the options take.
 */
#include "harness.h"

#include "game.h"
#include "replay_script.h"

#include <unistd.h>

#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

std::vector<std::string> GameRun::Pass(int pass) const
{
    std::vector<std::string> lines;
    int current = 0;
    for (const std::string& line : trace) {
        // rfind at position 0 tests for a prefix. Lines before the first ProcessMessage form pass
        // 0. For the trace A, ProcessMessage, B, ProcessMessage, C, Pass(1) is {B}.
        if (line.rfind("ProcessMessage", 0) == 0) {
            current++;
            // Once past the wanted frame, the rest of the trace is skipped.
            if (current > pass) {
                break;
            }
            continue;
        }
        if (current == pass) {
            lines.push_back(line);
        }
    }
    return lines;
}

int GameRun::Count(const std::string& line) const
{
    return (int)std::count(trace.begin(), trace.end(), line);
}

int GameRun::CountIn(int pass, const std::string& line) const
{
    // The frame's lines are rebuilt on each call, and only whole, exact lines are counted.
    std::vector<std::string> lines = Pass(pass);
    return (int)std::count(lines.begin(), lines.end(), line);
}

std::vector<std::string> GameRun::Matching(int pass, const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& line : Pass(pass)) {
        if (line.rfind(prefix, 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

// The DrawImage lines of a frame that draw `image`, at row y unless anyRow.
static std::vector<std::string> DrawsOf(const GameRun& run, int pass, const std::string& image,
                                        bool anyRow, int y)
{
    std::vector<std::string> found;
    for (const std::string& line : run.Matching(pass, "DrawImage ")) {
        // DrawImage x y handle transparent
        std::istringstream words(line);
        std::string verb, x, row, handle;
        words >> verb >> x >> row >> handle;
        // The image name matches itself or any of its tiles: "tresla.png" matches "tresla.png#2"
        // but not "tresla.png2". The row is compared as text against the decimal form of y.
        if ((handle == image || handle.rfind(image + "#", 0) == 0) && (anyRow || row == std::to_string(y))) {
            found.push_back(line);
        }
    }
    return found;
}

std::vector<std::string> GameRun::Draws(int pass, const std::string& image) const
{
    return DrawsOf(*this, pass, image, true, 0);
}

std::vector<std::string> GameRun::DrawsAt(int pass, const std::string& image, int y) const
{
    return DrawsOf(*this, pass, image, false, y);
}

uint32_t GameRun::Pixel(int pass, int x, int y) const
{
    auto frame = frames.find(pass);
    if (frame == frames.end()) {
        ADD_FAILURE() << "frame " << pass << " was not kept";
        return 0;
    }
    // Kept frames are row-major with rows 364 pixels wide, and x and y are not range-checked.
    return frame->second[(size_t)y * 364 + x];
}

GameRun RunGame(const GameRunOptions& options)
{
    // Restores the globals to their start values so that runs in one process do not carry state
    // into each other.
    ResetGameState();
    GameRun run;
    OffscreenScript script;
    script.closeAfterPass = options.closeAfterPass;
    script.failStartup = options.failStartup;
    script.keys = options.keys;
    // With no random function, SpawnAt with no frames answers 1 to the draw with n 25 in every
    // frame, so nothing spawns.
    script.random = options.random ? options.random : SpawnAt({});
    script.beforePass = options.beforePass;
    script.captureAudio = options.captureAudio;
    // Captures run and options by reference; both stay alive until RunGame returns.
    script.present = [&](int pass, const uint32_t* pixels, int width, int height) {
        if (options.keepFrames.count(pass) != 0) {
            // Copies width times height pixels out of the buffer the kit passes in.
            run.frames[pass].assign(pixels, pixels + (size_t)width * height);
        }
        if (options.afterPresent) {
            options.afterPresent(pass, pixels);
        }
    };
    if (options.trace) {
        script.trace = options.trace;
    } else {
        script.trace = [&run](const std::string& line) { run.trace.push_back(line); };
    }

    // If the current folder cannot be read, it is left as the work folder after the run instead of
    // being restored.
    char previousDir[4096];
    if (getcwd(previousDir, sizeof previousDir) == nullptr) {
        previousDir[0] = 0;
    }
    std::string dir = options.workDir.empty() ? SHOOTER_ASSETS_DIR : options.workDir;
    // A failed chdir fails the test, but the run still goes ahead from wherever the process is.
    EXPECT_EQ(0, chdir(dir.c_str())) << dir;
    run.exitCode = RunWinMainOffscreen(script);
    run.audio = OffscreenAudio();
    if (previousDir[0] != 0) {
        EXPECT_EQ(0, chdir(previousDir));
    }
    return run;
}

void ShownGlobals::Watch(GameRunOptions& options)
{
    // Replaces any afterPresent already set and captures this, so the ShownGlobals must outlive
    // the run. Each present appends one value per vector, read from the game's globals at that
    // moment.
    options.afterPresent = [this](int, const uint32_t*) {
        score.push_back(Score);
        leftGauge.push_back(LeftGauge);
        rightGauge.push_back(RightGauge);
    };
}

std::function<unsigned(int)> HoldKeys(unsigned keys, int first, int last)
{
    // Both ends are inclusive: HoldKeys(k, 3, 5) gives k in frames 3, 4 and 5 and no keys anywhere
    // else.
    return [=](int pass) { return pass >= first && pass <= last ? keys : 0u; };
}

std::function<int(int, int)> SpawnAt(const std::map<int, int>& spawnX)
{
    return [spawnX](int pass, int n) {
        auto spawn = spawnX.find(pass);
        // The draw with n 25 returns 0 only in the listed frames, and 1 everywhere else.
        if (n == 25) {
            return spawn == spawnX.end() ? 1 : 0;
        }
        if (n == 196 && spawn != spawnX.end()) {
            // The draw with n 196 returns the wanted x minus 69, so a spawn at x 100 answers 31.
            return spawn->second - 69;
        }
        return 0;
    };
}
