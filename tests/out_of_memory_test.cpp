// The game's own allocations failing, as when memory runs out: a bullet, an
// enemy or a tile array that cannot be had is done without, and the game
// plays on and closes as ever.
#include "allocations.h"
#include "harness.h"
#include "replay_script.h"

#include "game.h"

#include <limits.h>

#include <string>

#include <gtest/gtest.h>

namespace {

// What the game asks for: a record, or an array of tile handles.
constexpr size_t kEnemyTilesSize = 3 * sizeof(int);
constexpr size_t kDigitTilesSize = 10 * sizeof(int);

struct FailedRun {
    GameRun run;
    int failed = 0;  // requests refused
};

class OutOfMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!AllocationsWatched()) {
            GTEST_SKIP() << "sanitizer builds keep their own allocator";
        }
    }
    void TearDown() override
    {
        StopFailingRequests();
        ResetGameState();
    }

    // The game's next request of `size` bytes in frame `frame` fails; the
    // frame after it asks as ever.
    FailedRun RunFailingIn(GameRunOptions options, size_t size, int frame)
    {
        FailedRun result;
        options.beforePass = [&](int pass) {
            if (pass == frame) {
                FailOwnRequests(size);
            } else if (pass == frame + 1) {
                result.failed += StopFailingRequests();
            }
        };
        result.run = RunGame(options);
        result.failed += StopFailingRequests();
        return result;
    }
};

// The round is spent and the shot heard, but no bullet flies; the next shot does.
TEST_F(OutOfMemory, AShotWithoutRoomForItsBulletIsSpentUnseen)
{
    GameRunOptions options;
    options.closeAfterPass = 8;
    options.keys = HoldKeys(OFFSCREEN_SPACE, 1, 5);  // shots in frames 1 and 5
    FailedRun failing = RunFailingIn(options, sizeof(Bullet), 1);
    const GameRun& run = failing.run;
    EXPECT_EQ(1, failing.failed);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ(1, run.CountIn(1, "StartSound shot.wav 1 1"));
    EXPECT_EQ(23u, run.Draws(1, "medaru.png").size()) << "47 rounds left";
    for (int pass = 1; pass <= 4; pass++) {
        EXPECT_TRUE(run.Draws(pass, "tama.png").empty()) << "frame " << pass;
    }
    EXPECT_EQ(std::vector<std::string>{"DrawImage 185 285 tama.png 1"}, run.Draws(5, "tama.png"));
    EXPECT_EQ(23u, run.Draws(5, "medaru.png").size()) << "46 rounds left";
}

// An enemy without room never comes; the next one does.
TEST_F(OutOfMemory, AnEnemyWithoutRoomNeverComes)
{
    GameRunOptions options;
    options.closeAfterPass = 8;
    options.random = SpawnAt({{3, 100}, {6, 200}});
    FailedRun failing = RunFailingIn(options, sizeof(Enemy), 3);
    const GameRun& run = failing.run;
    EXPECT_EQ(1, failing.failed);
    EXPECT_EQ(0, run.exitCode);
    for (int pass = 3; pass <= 5; pass++) {
        EXPECT_TRUE(run.Draws(pass, "tresla.png").empty()) << "frame " << pass;
    }
    EXPECT_EQ(std::vector<std::string>{"DrawImage 200 -47 tresla.png#0 1"}, run.Draws(6, "tresla.png"));
    EXPECT_EQ(std::vector<std::string>{"DrawImage 200 -45 tresla.png#0 1"}, run.Draws(8, "tresla.png"));
}

// Without room for their tile handles the enemies are drawn with -1, which
// shows nothing, and the tiles are loaded in the next frame.
TEST_F(OutOfMemory, EnemiesWithoutTheirTileArrayAreDrawnWithMinusOneUntilTheNextFrame)
{
    GameRunOptions options;
    options.closeAfterPass = 2;
    options.random = SpawnAt({{1, 150}});
    FailedRun failing = RunFailingIn(options, kEnemyTilesSize, 1);
    const GameRun& run = failing.run;
    EXPECT_EQ(1, failing.failed);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_TRUE(run.Matching(1, "LoadImageTiles tresla.png").empty());
    EXPECT_EQ(1, run.CountIn(1, "DrawImage 150 -47 -1 1"));
    EXPECT_EQ(1, run.CountIn(2, "LoadImageTiles tresla.png 3 3 1 48 48 0 -> 0"));
    EXPECT_EQ(std::vector<std::string>{"DrawImage 150 -46 tresla.png#0 1"}, run.Draws(2, "tresla.png"));
}

// Without room for the digits' handles no score is drawn that frame; the
// digits are loaded in the next.
TEST_F(OutOfMemory, WithoutTheDigitArrayTheScoresWaitAFrame)
{
    GameRunOptions options;
    options.closeAfterPass = 2;
    FailedRun failing = RunFailingIn(options, kDigitTilesSize, 1);
    const GameRun& run = failing.run;
    EXPECT_EQ(1, failing.failed);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_TRUE(run.Matching(1, "LoadImageTiles number_s.png").empty());
    EXPECT_TRUE(run.Draws(1, "number_s.png").empty());
    EXPECT_EQ(1, run.CountIn(2, "LoadImageTiles number_s.png 10 10 1 7 11 0 -> 0"));
    EXPECT_EQ(18u, run.Draws(2, "number_s.png#0").size()) << "nine zeros in each row";
}

// With no room at all for the game's own records the game still plays two
// seconds of firing and spawning, and closes with 0: the player moves and
// fires, the rounds run down, but no bullet, enemy or score ever shows.
TEST_F(OutOfMemory, WithNoRoomAtAllTheGamePlaysOnWithoutBulletsEnemiesOrScores)
{
    GameRunOptions options;
    options.closeAfterPass = 120;
    options.keys = HoldKeys(OFFSCREEN_SPACE | OFFSCREEN_RIGHT, 1, 120);
    options.random = SpawnAt({{1, 100}, {30, 150}, {60, 200}});
    options.beforePass = [](int pass) {
        if (pass == 1) {
            for (size_t size : {sizeof(Bullet), sizeof(Enemy), kEnemyTilesSize, kDigitTilesSize}) {
                FailOwnRequests(size, INT_MAX);
            }
        }
    };
    GameRun run = RunGame(options);
    EXPECT_GT(StopFailingRequests(), 0);
    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ(120, run.Count("PresentBackScreen"));
    EXPECT_EQ(30, run.Count("StartSound shot.wav 1 1")) << "a shot every fourth frame";
    EXPECT_EQ(9u, run.Draws(120, "medaru.png").size()) << "18 rounds left";
    EXPECT_EQ(1, run.CountIn(120, "DrawImage 263 280 parvi.png#0 1")) << "at the right wall";
    for (const char* image : {"tama.png", "tresla.png", "number_s.png"}) {
        for (int pass = 1; pass <= 120; pass++) {
            ASSERT_TRUE(run.Draws(pass, image).empty()) << image << " in frame " << pass;
        }
    }
    int tileLoads = 0;
    for (const std::string& line : run.trace) {
        tileLoads += line.rfind("LoadImageTiles tresla.png", 0) == 0 ||
                     line.rfind("LoadImageTiles number_s.png", 0) == 0;
    }
    EXPECT_EQ(0, tileLoads);
    EXPECT_EQ(0, Score);
    EXPECT_EQ(GAUGE_FULL, LeftGauge);
}

}  // namespace
