// The enemies: how they spawn, sink, rest on the bottom line, animate, drain
// the left gauge and are cashed in once shot down.
#include "harness.h"
#include "replay_script.h"

#include "game.h"

#include <string.h>

#include <gtest/gtest.h>

namespace {

std::string EnemyDraw(int x, int y, int tile)
{
    return "DrawImage " + std::to_string(x) + " " + std::to_string(y) + " tresla.png#" +
           std::to_string(tile) + " 1";
}

// The enemies' x from the head on; fails on a loop.
std::vector<int32_t> EnemyXs()
{
    std::vector<int32_t> xs;
    for (const Enemy* e = EnemyList; e != nullptr; e = e->next) {
        if (xs.size() == 1000) {
            ADD_FAILURE() << "the enemy list does not end";
            break;
        }
        xs.push_back(e->x);
    }
    return xs;
}

class EnemiesTest : public ::testing::Test {
protected:
    void TearDown() override { ResetGameState(); }
};

// One draw of 0..25 every frame; only a 0 draws x from 0..196, spawning at
// x 69 + that, one tile above the screen, so the frame draws it at y -47.
TEST_F(EnemiesTest, SpawnStepDrawsASecondNumberOnlyWhenItSpawns)
{
    const struct {
        int chance, xDraw;
        int spawnedX;  // 0: none
    } cases[] = {{0, 0, 69}, {0, 196, 265}, {0, 31, 100}, {1, 31, 0}, {25, 31, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("draws " + std::to_string(c.chance) + ", " + std::to_string(c.xDraw));
        GameRunOptions options;
        options.closeAfterPass = 2;
        options.random = [&](int pass, int n) {
            if (n == 25) {
                return pass == 2 ? c.chance : 1;
            }
            return n == 196 ? c.xDraw : 0;
        };
        GameRun run = RunGame(options);

        EXPECT_EQ(std::vector<std::string>{"GetRandomUpTo 25 -> 1"}, run.Matching(1, "GetRandomUpTo"));
        std::vector<std::string> draws = {"GetRandomUpTo 25 -> " + std::to_string(c.chance)};
        if (c.spawnedX != 0) {
            draws.push_back("GetRandomUpTo 196 -> " + std::to_string(c.xDraw));
        }
        EXPECT_EQ(draws, run.Matching(2, "GetRandomUpTo"));
        if (c.spawnedX == 0) {
            EXPECT_TRUE(run.Draws(2, "tresla.png").empty());
            EXPECT_EQ(nullptr, EnemyList);
            continue;
        }
        EXPECT_EQ(std::vector<std::string>{EnemyDraw(c.spawnedX, -47, 0)}, run.Draws(2, "tresla.png"));
        ASSERT_NE(nullptr, EnemyList);
        const Enemy& e = *EnemyList;
        EXPECT_EQ(1, e.animation);  // counted once by its first pass
        EXPECT_EQ(4, e.hitPoints);
        EXPECT_EQ(c.spawnedX, e.x);
        EXPECT_EQ(-47, e.y);
        EXPECT_EQ(0, e.vx);
        EXPECT_EQ(1, e.vy);
        EXPECT_EQ(1, e.damage);
        EXPECT_EQ(0, e.value);
        EXPECT_EQ(nullptr, e.next);
    }
}

// One pixel a frame from y -47 in its first frame down to the bottom line,
// reached in its 298th and held from then on; tiles 0, 1, 2 for 20 frames
// each, round and round.
TEST_F(EnemiesTest, SinksToTheBottomLineAndCyclesThreeTiles)
{
    GameRunOptions options;
    options.closeAfterPass = 400;
    options.random = SpawnAt({{1, 120}});
    GameRun run = RunGame(options);
    const struct {
        int pass, y, tile;
    } seen[] = {
        {1, -47, 0},  {2, -46, 0},  {20, -28, 0}, {21, -27, 1},  {40, -8, 1},   {41, -7, 2},
        {60, 12, 2},  {61, 13, 0},  {121, 73, 0}, {297, 249, 2}, {298, 250, 2}, {299, 250, 2},
        {300, 250, 2}, {301, 250, 0}, {321, 250, 1}, {400, 250, 1},
    };
    for (const auto& s : seen) {
        SCOPED_TRACE("frame " + std::to_string(s.pass));
        EXPECT_EQ(std::vector<std::string>{EnemyDraw(120, s.y, s.tile)}, run.Draws(s.pass, "tresla.png"));
    }
    for (int pass = 1; pass <= 400; pass++) {
        ASSERT_EQ(1u, run.Draws(pass, "tresla.png").size()) << "frame " << pass;
    }
}

// A resting enemy drains in the frame its counter is 0: first in the 301st
// frame of its life, then every 60. A hit restarts the counter, so the next
// drain comes 61 frames after the hit.
TEST_F(EnemiesTest, DrainComesEverySixtyFramesCountedFromSpawnOrLastHit)
{
    const struct {
        int hitFrame;  // 0: none
        std::vector<int> drains;
    } cases[] = {
        {0, {301, 361, 421}},
        {330, {301, 391}},
        {301, {301, 362, 422}},  // drained before the bullet pass hits it
        {200, {321, 381}},       // hit while sinking: on the line 5 frames later, drains in the hit's phase
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("hit in frame " + std::to_string(c.hitFrame));
        GameRunOptions options;
        options.closeAfterPass = 430;
        options.random = SpawnAt({{1, 100}});
        options.beforePass = [&](int pass) {
            if (pass == c.hitFrame) {
                ASSERT_NE(nullptr, EnemyList);
                // 10 right of its edge and 10 or 11 below its top once moved: an edge hit.
                SpawnBullet(110, EnemyList->y + 1 + 10, 5, 1);
            }
        };
        ShownGlobals shown;
        shown.Watch(options);
        GameRun run = RunGame(options);

        std::vector<int> drains;
        for (size_t i = 1; i < shown.leftGauge.size(); i++) {
            if (shown.leftGauge[i] != shown.leftGauge[i - 1]) {
                EXPECT_EQ(shown.leftGauge[i - 1] - 1, shown.leftGauge[i]);
                drains.push_back((int)i + 1);
            }
        }
        EXPECT_EQ(c.drains, drains);
        EXPECT_EQ(c.hitFrame == 0 ? 0 : 10, Score);
    }
}

// Whether an enemy drains is decided after its move: only one pushed below
// the line and held at 250, with its counter at 0, takes its damage. The
// counter picks the tile (20 passes each) and steps on by one, 59 back to 0.
TEST_F(EnemiesTest, OnlyAnEnemyHeldAtTheLineWithItsCounterAtZeroDrains)
{
    const struct {
        const char* name;
        int32_t y, animation, damage;
        std::string draw;
        int32_t leftGauge;
        int32_t nextAnimation;
    } cases[] = {
        {"moves to 249", 248, 0, 5, EnemyDraw(100, 249, 0), 196, 1},
        {"moves to exactly 250", 249, 0, 5, EnemyDraw(100, 250, 0), 196, 1},
        {"held at 250", 250, 0, 5, EnemyDraw(100, 250, 0), 191, 1},
        {"from far below", 300, 0, 7, EnemyDraw(100, 250, 0), 189, 1},
        {"held, counter 1", 250, 1, 5, EnemyDraw(100, 250, 0), 196, 2},
        {"held, counter 19", 250, 19, 5, EnemyDraw(100, 250, 0), 196, 20},
        {"held, counter 20", 250, 20, 5, EnemyDraw(100, 250, 1), 196, 21},
        {"held, counter 40", 250, 40, 5, EnemyDraw(100, 250, 2), 196, 41},
        {"held, counter 58", 250, 58, 5, EnemyDraw(100, 250, 2), 196, 59},
        {"held, counter 59", 250, 59, 5, EnemyDraw(100, 250, 2), 196, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameRunOptions options;
        options.beforePass = [&](int) { SpawnEnemy(100, c.y, 1, 4, c.damage)->animation = c.animation; };
        ShownGlobals shown;
        shown.Watch(options);
        GameRun run = RunGame(options);
        EXPECT_EQ(std::vector<std::string>{c.draw}, run.Draws(1, "tresla.png"));
        EXPECT_EQ(std::vector<int32_t>{c.leftGauge}, shown.leftGauge);
        ASSERT_NE(nullptr, EnemyList);
        EXPECT_EQ(c.nextAnimation, EnemyList->animation);
    }
}

// Resting enemies whose counters meet drain one after another; the gauge
// stays below 0 for the rest of the frame, and the next frame's clamp lifts it.
TEST_F(EnemiesTest, SeveralDrainsInOneFrameTakeTheGaugeBelowZero)
{
    GameRunOptions options;
    options.closeAfterPass = 2;
    options.beforePass = [](int pass) {
        if (pass == 1) {
            for (int x : {80, 140, 200}) {
                SpawnEnemy(x, 250, 1, 4, 100);
            }
        }
    };
    ShownGlobals shown;
    shown.Watch(options);
    RunGame(options);
    EXPECT_EQ((std::vector<int32_t>{196 - 300, 0}), shown.leftGauge);
}

// Enemies at 0 hit points or below are taken out by the enemy pass wherever
// they stand in the list: not drawn, their values summed into the score, the
// right gauge down one each, the rest linked up in order. The next frame's
// new enemy goes in front of what is left.
TEST_F(EnemiesTest, RemovalAnywhereKeepsTheListWhole)
{
    // Newest first, as the list runs: r removed, k kept.
    const char* patterns[] = {"r",    "k",    "rk",   "kr",   "krk",  "rkk",  "kkr",
                              "krrk", "rrkk", "kkrr", "rrr",  "rkrkr", "kkk", "rrrrk"};
    for (const char* pattern : patterns) {
        SCOPED_TRACE(std::string("pattern \"") + pattern + "\"");
        const int count = (int)strlen(pattern);
        std::vector<int32_t> kept;
        std::vector<std::string> pass1, pass2 = {EnemyDraw(265, -47, 0)};
        int32_t cashed = 0, removed = 0;
        for (int i = 0; i < count; i++) {
            int32_t x = 70 + 10 * i;
            if (pattern[i] == 'k') {
                kept.push_back(x);
                pass1.push_back(EnemyDraw(x, 100, 0));
                pass2.push_back(EnemyDraw(x, 100, 0));
            } else {
                // Every third one is worth a negative value, which lowers the score.
                cashed += i % 3 == 2 ? -7 : 100 * (i + 1);
                removed++;
            }
        }

        GameRunOptions options;
        options.closeAfterPass = 2;
        options.random = SpawnAt({{2, 265}});
        options.beforePass = [&](int pass) {
            if (pass != 1) {
                return;
            }
            // Spawned oldest first so the list reads as the pattern.
            for (int i = count - 1; i >= 0; i--) {
                bool remove = pattern[i] == 'r';
                Enemy* e = SpawnEnemy(70 + 10 * i, 100, 0, remove ? -(i % 2) : 1, 1);
                e->value = remove ? (i % 3 == 2 ? -7 : 100 * (i + 1)) : 5000;
            }
            Score = 1000;
        };
        ShownGlobals shown;
        shown.Watch(options);
        GameRun run = RunGame(options);

        EXPECT_EQ(pass1, run.Draws(1, "tresla.png"));
        EXPECT_EQ(pass2, run.Draws(2, "tresla.png"));
        EXPECT_EQ(1000 + cashed, shown.score[0]);
        EXPECT_EQ(196 - removed, shown.rightGauge[0]);
        kept.insert(kept.begin(), 265);
        EXPECT_EQ(kept, EnemyXs());
    }
}

// A bullet pass that takes an enemy to 0 or below still finds it drawn in
// that frame, and it stays in the list and can be hit again; the next enemy
// pass removes it without a draw and cashes in its value.
TEST_F(EnemiesTest, EnemyShotDownIsDrawnThatFrameAndRemovedTheNext)
{
    const struct {
        const char* name;
        int32_t hitPoints;
        std::vector<int32_t> bulletDxs;  // oldest first, one row below its top
        std::vector<int32_t> score;      // shown in frames 1 and 2
    } cases[] = {
        {"edge hit to 0", 1, {10}, {10, 10 + 351}},
        {"centre hit to -2", 4, {20}, {10, 10 + 3560}},
        {"edge hit to 0, then hit again", 1, {10, 12}, {20, 20 + 351 + 356}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameRunOptions options;
        options.closeAfterPass = 3;
        options.beforePass = [&](int pass) {
            if (pass == 1) {
                SpawnEnemy(100, 100, 0, c.hitPoints, 1);
                for (size_t i = 0; i < c.bulletDxs.size(); i++) {
                    // The second bullet sits 5 lower, where the lifted enemy still holds it.
                    SpawnBullet(100 + c.bulletDxs[i], 101 + 5 * (int32_t)i, 5, 1);
                }
            }
        };
        ShownGlobals shown;
        shown.Watch(options);
        GameRun run = RunGame(options);
        EXPECT_EQ(std::vector<std::string>{EnemyDraw(100, 100, 0)}, run.Draws(1, "tresla.png"));
        EXPECT_TRUE(run.Draws(2, "tresla.png").empty());
        EXPECT_TRUE(run.Draws(1, "tama.png").empty());
        EXPECT_EQ(c.score, std::vector<int32_t>(shown.score.begin(), shown.score.begin() + 2));
        EXPECT_EQ((std::vector<int32_t>{196, 195, 195}), shown.rightGauge);
        EXPECT_EQ(nullptr, EnemyList);
    }
}

}  // namespace
