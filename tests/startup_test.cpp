// Start-up, the frame loop's frame and shut-down, through the real WinMain.
#include "fixtures.h"
#include "harness.h"

#include "game.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

namespace {

std::vector<std::string> Head(const GameRun& run, size_t count)
{
    return std::vector<std::string>(run.trace.begin(),
                                    run.trace.begin() + std::min(count, run.trace.size()));
}

std::vector<std::string> Tail(const GameRun& run, size_t count)
{
    return std::vector<std::string>(run.trace.end() - std::min(count, run.trace.size()),
                                    run.trace.end());
}

// Before the first ProcessMessage: the window, the kit, then the files in
// the game's order.
const std::vector<std::string> kStartUp = {
    "ChangeWindowMode 1",
    "SetScreenMode 364 363 32 60",
    "StartupSystem -> 0",
    "SelectDrawTarget -2",
    "LoadImageFile stage.png 0 -> stage.png",
    "LoadImageFile time.png 0 -> time.png",
    "LoadImageTiles bar.png 2 2 1 12 196 0 -> 0",
    "LoadImageTiles parvi.png 2 2 1 32 71 0 -> 0",
    "LoadImageFile medaru.png 0 -> medaru.png",
    "LoadSoundFile shot.wav 3 -1 -> shot.wav",
    "LoadSoundFile reload_start.wav 3 -1 -> reload_start.wav",
    "LoadSoundFile reload_end.wav 3 -1 -> reload_end.wav",
};

// After the ProcessMessage that sees the close: everything loaded at start-up
// released in load order, then the kit shut down.
const std::vector<std::string> kShutDown = {
    "ReleaseImage stage.png 0",
    "ReleaseImage time.png 0",
    "ReleaseImage bar.png#0 0",
    "ReleaseImage bar.png#1 0",
    "ReleaseImage parvi.png#0 0",
    "ReleaseImage parvi.png#1 0",
    "ReleaseImage medaru.png 0",
    "ReleaseSound shot.wav 0",
    "ReleaseSound reload_start.wav 0",
    "ReleaseSound reload_end.wav 0",
    "ShutdownSystem",
};

std::vector<std::string> Joined(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Closed before the first frame (close 0), the first ProcessMessage already
// reports it: the game loads, runs no frame and releases, nothing between.
// Closed after a frame, that frame's calls stand between.
TEST(StartUp, LoadsInOrderThenRunsFramesThenReleasesInLoadOrder)
{
    for (int frames : {0, 1}) {
        SCOPED_TRACE("close after " + std::to_string(frames));
        GameRunOptions options;
        options.closeAfterPass = frames;
        GameRun run = RunGame(options);
        EXPECT_EQ(0, run.exitCode);
        std::vector<std::string> closing = Joined({"ProcessMessage -> -1"}, kShutDown);
        if (frames == 0) {
            EXPECT_EQ(Joined(kStartUp, closing), run.trace);
            continue;
        }
        std::vector<std::string> expectedHead = Joined(kStartUp, {"ProcessMessage -> 0"});
        EXPECT_EQ(expectedHead, Head(run, expectedHead.size()));
        EXPECT_EQ(closing, Tail(run, closing.size()));
    }
}

// The first frame sees the starting values: both gauges whole, the player
// standing at 166, a full magazine, nine zeros twice, empty lists.
TEST(StartUp, FirstFrameShowsTheStartingState)
{
    GameRunOptions options;
    options.closeAfterPass = 1;
    GameRun run = RunGame(options);
    std::vector<std::string> expected = {
        "ClearDrawTarget",
        "DrawImage 0 0 stage.png 0",
        "GetKeyState 16 -> up",
        "GetKeyState 39 -> up",
        "GetKeyState 37 -> up",
        // Z is not read with a full magazine; Space is.
        "GetKeyState 32 -> up",
        "DrawImagePart 7 63 0 0 12 196 bar.png#0 0 0",
        "DrawImagePart 345 63 0 0 12 196 bar.png#1 0 0",
        "DrawImage 166 280 parvi.png#0 1",
    };
    for (int i = 0; i < 24; i++) {
        expected.push_back("DrawImage 4 " + std::to_string(357 - 4 * i) + " medaru.png 0");
    }
    expected.push_back("GetRandomUpTo 25 -> 1");
    expected.push_back("LoadImageTiles tresla.png 3 3 1 48 48 0 -> 0");
    expected.push_back("LoadImageFile tama.png 0 -> tama.png");
    expected.push_back("LoadImageTiles number_s.png 10 10 1 7 11 0 -> 0");
    for (int row = 0; row < 2; row++) {
        for (int j = 0; j < 9; j++) {
            expected.push_back("DrawImage " + std::to_string(140 - 8 * j) + " " +
                               std::to_string(2 + 13 * row) + " number_s.png#0 1");
        }
    }
    expected.push_back("DrawImage 178 2 time.png 1");
    expected.push_back("PresentBackScreen");
    EXPECT_EQ(expected, run.Pass(1));
}

TEST(StartUp, FailedStartLoadsNothingAndReturnsMinusOne)
{
    GameRunOptions options;
    options.failStartup = true;
    GameRun run = RunGame(options);
    EXPECT_EQ(-1, run.exitCode);
    std::vector<std::string> expected = {"ChangeWindowMode 1", "SetScreenMode 364 363 32 60",
                                         "StartupSystem -> -1"};
    EXPECT_EQ(expected, run.trace);
}

TEST(StartUp, WithoutAnyFilesTheGameStillRunsAndExitsWithZero)
{
    GameRunOptions options;
    options.workDir = MakeTempDir();
    options.closeAfterPass = 3;
    options.keys = HoldKeys(OFFSCREEN_SPACE, 1, 3);
    options.keepFrames = {3};
    GameRun run = RunGame(options);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ(1, run.Count("LoadImageFile stage.png 0 -> -1"));
    EXPECT_EQ(1, run.Count("LoadImageTiles bar.png 2 2 1 12 196 0 -> -1"));
    EXPECT_EQ(1, run.Count("LoadSoundFile shot.wav 3 -1 -> -1"));
    EXPECT_EQ(3, run.Count("DrawImage 166 280 -1 1"));
    EXPECT_EQ(1, run.Count("StartSound -1 1 1"));
    // Nothing was drawn: the whole screen is the black fill.
    const std::vector<uint32_t>& frame = run.frames.at(3);
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(), [](uint32_t pixel) { return pixel == 0; }));
    EXPECT_EQ(7, run.Count("ReleaseImage -1 0"));
    EXPECT_EQ(3, run.Count("ReleaseSound -1 0"));
    EXPECT_EQ("ShutdownSystem", run.trace.back());
}

// Every load of a file in the run.
std::vector<std::string> LoadsOf(const GameRun& run, const std::string& file)
{
    std::vector<std::string> loads;
    for (const std::string& line : run.trace) {
        if (line.rfind("Load", 0) == 0 && line.find(" " + file + " ") != std::string::npos) {
            loads.push_back(line);
        }
    }
    return loads;
}

// The pictures that the bullet, enemy and score passes load on first use:
// each is loaded by its pass in the first frame, whether or not it has
// anything to draw yet, before its first draw, and never again, even when
// its file is missing; then its handles are -1, which draw nothing, and the
// sprites fly on as before. The shot and the enemy come in frame 1 or 3.
TEST(FirstUse, EachPassLoadsItsPictureInTheFirstFrameAndNeverAgain)
{
    const struct {
        const char* file;
        const char* load;    // the call, without its result
        const char* loaded;  // its result with the file there
        const char* handle;  // what the first draw names with the file there
        int x, y, nextY;     // where the first draw goes, and the next frame's
    } images[] = {
        // Fired from 166: 5 up in its first frame.
        {"tama.png", "LoadImageFile tama.png 0", "tama.png", "tama.png", 185, 285, 280},
        // Spawned at x 100 and y -48: 1 down in its first frame.
        {"tresla.png", "LoadImageTiles tresla.png 3 3 1 48 48 0", "0", "tresla.png#0", 100, -47, -46},
        // The units of the high score, 0.
        {"number_s.png", "LoadImageTiles number_s.png 10 10 1 7 11 0", "0", "number_s.png#0", 140, 2, 2},
    };
    for (bool missing : {false, true}) {
        for (int used : {1, 3}) {
            SCOPED_TRACE(std::string(missing ? "files missing" : "files there") +
                         ", shot and enemy in frame " + std::to_string(used));
            GameRunOptions options;
            options.closeAfterPass = 5;
            options.keys = HoldKeys(OFFSCREEN_SPACE, used, used);
            options.random = SpawnAt({{used, 100}});
            if (missing) {
                options.workDir = MakeTempDir();
                CopyAssets(options.workDir);
                for (const auto& image : images) {
                    std::filesystem::remove(options.workDir + "/" + image.file);
                }
            }
            GameRun run = RunGame(options);
            EXPECT_EQ(0, run.exitCode);
            for (const auto& image : images) {
                SCOPED_TRACE(image.file);
                std::string load = std::string(image.load) + " -> " + (missing ? "-1" : image.loaded);
                EXPECT_EQ(std::vector<std::string>{load}, LoadsOf(run, image.file));
                EXPECT_EQ(1, run.CountIn(1, load)) << "not loaded in frame 1";
                std::string handle = missing ? "-1" : image.handle;
                auto draw = [&](int y) {
                    return "DrawImage " + std::to_string(image.x) + " " + std::to_string(y) + " " +
                           handle + " 1";
                };
                EXPECT_EQ(1, run.CountIn(used, draw(image.y))) << draw(image.y);
                EXPECT_EQ(1, run.CountIn(used + 1, draw(image.nextY))) << draw(image.nextY);
                if (used == 1) {
                    std::vector<std::string> first = run.Pass(1);
                    EXPECT_LT(std::find(first.begin(), first.end(), load),
                              std::find(first.begin(), first.end(), draw(image.y)))
                        << "drawn before it is loaded";
                }
            }
            if (missing) {
                std::filesystem::remove_all(options.workDir);
            }
        }
    }
}

// The loop tests for its end only at its top: closing before the first frame
// runs no frame at all, and after frame N runs exactly N.
TEST(FrameLoop, EndsAtTheFirstProcessMessageAfterTheClose)
{
    for (int frames : {0, 1, 5}) {
        GameRunOptions options;
        options.closeAfterPass = frames;
        GameRun run = RunGame(options);
        EXPECT_EQ(0, run.exitCode);
        EXPECT_EQ(frames, run.Count("ProcessMessage -> 0"));
        EXPECT_EQ(frames, run.Count("PresentBackScreen"));
        EXPECT_EQ(1, run.Count("ProcessMessage -> -1"));
    }
}

TEST(FrameLoop, StepsRunInTheirOrder)
{
    GameRunOptions options;
    options.closeAfterPass = 2;
    options.random = SpawnAt({{2, 100}});
    GameRun run = RunGame(options);
    std::vector<std::string> pass = run.Pass(2);
    auto at = [&](const std::string& line) {
        return std::find(pass.begin(), pass.end(), line) - pass.begin();
    };
    std::vector<std::string> order = {
        "ClearDrawTarget",
        "DrawImage 0 0 stage.png 0",
        "GetKeyState 16 -> up",
        "DrawImagePart 7 63 0 0 12 196 bar.png#0 0 0",
        "DrawImage 166 280 parvi.png#0 1",
        "DrawImage 4 357 medaru.png 0",
        "GetRandomUpTo 25 -> 0",
        "GetRandomUpTo 196 -> 31",
        "DrawImage 100 -47 tresla.png#0 1",
        "DrawImage 140 2 number_s.png#0 1",
        "DrawImage 178 2 time.png 1",
        "PresentBackScreen",
    };
    for (size_t i = 1; i < order.size(); i++) {
        EXPECT_LT(at(order[i - 1]), at(order[i])) << order[i - 1] << " before " << order[i];
    }
    EXPECT_EQ((long)pass.size() - 1, at("PresentBackScreen"));
}

}  // namespace
