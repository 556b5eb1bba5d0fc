// The shots in flight: the list of bullets, their flight, their removal off
// the top or on a hit, and where they are drawn.
#include "harness.h"
#include "replay_script.h"

#include "game.h"

#include <gtest/gtest.h>

namespace {

std::string BulletDraw(int x, int y)
{
    return "DrawImage " + std::to_string(x) + " " + std::to_string(y) + " tama.png 1";
}

// The bullets' x from head to tail, checking that head and tail agree: both
// empty or both set, and the tail the last one reached, with no next.
std::vector<int32_t> BulletXs()
{
    std::vector<int32_t> xs;
    EXPECT_EQ(BulletListHead == nullptr, BulletListTail == nullptr);
    const Bullet* last = nullptr;
    for (const Bullet* b = BulletListHead; b != nullptr && xs.size() < 1000; b = b->next) {
        xs.push_back(b->x);
        last = b;
    }
    EXPECT_EQ(last, BulletListTail) << "the tail is not the last bullet";
    return xs;
}

class BulletsTest : public ::testing::Test {
protected:
    void TearDown() override { ResetGameState(); }
};

// Shots join the list at its tail, so the list, the draws and the hit tests
// all run in firing order. Right and Space held in frames 1 to 5 fire from
// x 170 + 19 in frame 1 and from 186 + 19 in frame 5. In frame 21, tested
// at y 190 and 210, both are inside a still enemy at 170, 185: the older
// one's centre hit lifts it 10, out of the younger one's reach. Taken the
// other way round, the younger one's edge hit would lift it only 5 and
// both would hit.
TEST_F(BulletsTest, ShotsJoinTheTailAndAreDrawnAndHitInFiringOrder)
{
    std::vector<std::string> records;
    int32_t scoreShown = -1;
    GameRunOptions options;
    options.closeAfterPass = 21;
    options.keys = HoldKeys(OFFSCREEN_RIGHT | OFFSCREEN_SPACE, 1, 5);
    options.beforePass = [](int pass) {
        if (pass == 21) {
            SpawnEnemy(170, 185, 0, 4, 1);
        }
    };
    options.afterPresent = [&](int pass, const uint32_t*) {
        if (pass == 5) {
            // Oldest first: x, then y, vx, vy and power of each.
            EXPECT_EQ((std::vector<int32_t>{189, 205}), BulletXs());
            for (const Bullet* b = BulletListHead; b != nullptr; b = b->next) {
                records.push_back(std::to_string(b->y) + " " + std::to_string(b->vx) + " " +
                                  std::to_string(b->vy) + " " + std::to_string(b->power));
            }
        }
        scoreShown = Score;
    };
    GameRun run = RunGame(options);

    EXPECT_EQ((std::vector<std::string>{"265 0 -5 1", "285 0 -5 1"}), records);
    EXPECT_EQ((std::vector<std::string>{BulletDraw(189, 265), BulletDraw(205, 285)}),
              run.Draws(5, "tama.png"));
    EXPECT_EQ((std::vector<std::string>{BulletDraw(189, 190), BulletDraw(205, 210)}),
              run.Draws(20, "tama.png"));
    EXPECT_EQ(10, scoreShown);
    EXPECT_EQ(std::vector<std::string>{BulletDraw(205, 205)}, run.Draws(21, "tama.png"));
    EXPECT_EQ((std::vector<int32_t>{205}), BulletXs());
    ASSERT_NE(nullptr, EnemyList);
    EXPECT_EQ(175, EnemyList->y);
    EXPECT_EQ(-2, EnemyList->hitPoints);
}

// A list built at the start of frame 1 from a pattern, oldest first: k kept,
// o off the top (y -1), h hits an enemy. The kept ones must stay linked in
// order with a right tail, which the bullet appended in frame 2 relies on.
TEST_F(BulletsTest, RemovalAnywhereKeepsTheListWhole)
{
    const char* patterns[] = {"",    "k",   "o",     "h",     "ok",    "ko",    "kh",    "kok",
                              "khk", "oohkk", "kkooh", "kohok", "hokho", "ooo", "hho", "kkk"};
    for (const char* pattern : patterns) {
        SCOPED_TRACE(std::string("pattern \"") + pattern + "\"");
        std::vector<int32_t> kept;
        std::vector<std::string> pass1, pass2;
        int hits = 0;
        for (int i = 0; pattern[i] != 0; i++) {
            if (pattern[i] == 'k') {
                kept.push_back(20 + 10 * i);
                pass1.push_back(BulletDraw(20 + 10 * i, 95));
                pass2.push_back(BulletDraw(20 + 10 * i, 90));
            }
            hits += pattern[i] == 'h';
        }
        pass2.push_back(BulletDraw(300, 145));

        GameRunOptions options;
        options.closeAfterPass = 2;
        options.beforePass = [&](int pass) {
            if (pass == 1) {
                // Still, and tough enough to take every hit; each hit lifts
                // it 5, so a bullet 1 row below its top hits up to 6 times.
                SpawnEnemy(250, 200, 0, 100, 1);
                for (int i = 0; pattern[i] != 0; i++) {
                    char kind = pattern[i];
                    SpawnBullet(kind == 'h' ? 260 : 20 + 10 * i,
                                kind == 'k' ? 100 : kind == 'o' ? -1 : 201, 5, 1);
                }
            } else {
                SpawnBullet(300, 150, 5, 1);
            }
        };
        GameRun run = RunGame(options);

        EXPECT_EQ(pass1, run.Draws(1, "tama.png"));
        EXPECT_EQ(pass2, run.Draws(2, "tama.png"));
        kept.push_back(300);
        EXPECT_EQ(kept, BulletXs());
        EXPECT_EQ(10 * hits, Score);
    }
}

// Fired from x 166 + 19 at y 290: tested at 290, 285, ..., 0 and drawn 5
// higher in frames 1 to 59; the 60th frame frees it at -5 without a draw.
TEST_F(BulletsTest, ShotFliesFiveAFrameAndLeavesInItsSixtiethFrame)
{
    GameRunOptions options;
    options.closeAfterPass = 61;
    options.keys = HoldKeys(OFFSCREEN_SPACE, 1, 1);
    std::vector<size_t> listLength;
    options.afterPresent = [&](int, const uint32_t*) { listLength.push_back(BulletXs().size()); };
    GameRun run = RunGame(options);

    for (int pass = 1; pass <= 61; pass++) {
        SCOPED_TRACE("frame " + std::to_string(pass));
        std::vector<std::string> expected;
        if (pass <= 59) {
            expected.push_back(BulletDraw(185, 290 - 5 * pass));
        }
        EXPECT_EQ(expected, run.Draws(pass, "tama.png"));
        EXPECT_EQ(pass <= 59 ? 1u : 0u, listLength[pass - 1]);
    }
}

// y 0 is the last row from which a bullet is tested; above it the bullet is
// freed without a test, even inside an enemy.
TEST_F(BulletsTest, TopEdgeTestIsSigned)
{
    const struct {
        const char* name;
        int32_t bulletY, enemyY;
        bool hit;
        std::vector<std::string> pass1;
    } cases[] = {
        {"y 0 inside an enemy: hit", 0, -27, true, {}},
        {"y 0 below an enemy: drawn at -5", 0, -28, false, {BulletDraw(110, -5)}},
        {"y -1 inside an enemy: freed untested", -1, -20, false, {}},
        {"y -5 inside an enemy: freed untested", -5, -20, false, {}},
        {"y 1 inside an enemy: hit", 1, -26, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameRunOptions options;
        options.closeAfterPass = 2;
        options.beforePass = [&](int pass) {
            if (pass == 1) {
                SpawnEnemy(100, c.enemyY, 0, 4, 1);
                SpawnBullet(110, c.bulletY, 5, 1);
            }
        };
        GameRun run = RunGame(options);

        EXPECT_EQ(c.pass1, run.Draws(1, "tama.png"));
        EXPECT_TRUE(run.Draws(2, "tama.png").empty());
        EXPECT_TRUE(BulletXs().empty());
        EXPECT_EQ(c.hit ? 10 : 0, Score);
        ASSERT_NE(nullptr, EnemyList);
        EXPECT_EQ(c.hit ? c.enemyY - 5 : c.enemyY, EnemyList->y);
    }
}

// Bullets are resolved oldest first, each seeing what the earlier ones did:
// a hit lifts the enemy 5, which can take it out of a later bullet's reach,
// and an enemy can take several hits in one frame.
TEST_F(BulletsTest, BulletsResolveOldestFirstOnTheEnemyAsLeftByTheLastHit)
{
    const struct {
        const char* name;
        std::vector<int32_t> bulletYs;  // oldest first, enemy top at 100
        int32_t score, enemyY;
        std::vector<std::string> pass1;
    } cases[] = {
        {"low then high: the lift takes the second out of reach", {101, 125}, 10, 95,
         {BulletDraw(110, 120)}},
        {"high then low: both hit", {125, 101}, 20, 90, {}},
        {"three on one row: all hit", {101, 101, 101}, 30, 85, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameRunOptions options;
        options.beforePass = [&](int pass) {
            if (pass == 1) {
                SpawnEnemy(100, 100, 0, 100, 1);
                for (int32_t y : c.bulletYs) {
                    SpawnBullet(110, y, 5, 1);
                }
            }
        };
        GameRun run = RunGame(options);
        EXPECT_EQ(c.score, Score);
        ASSERT_NE(nullptr, EnemyList);
        EXPECT_EQ(c.enemyY, EnemyList->y);
        EXPECT_EQ(c.pass1, run.Draws(1, "tama.png"));
    }
}

// Within a frame the enemies come first, newest first, then the bullets,
// oldest first, all before the score digits.
TEST_F(BulletsTest, DrawnAfterTheEnemiesInListOrder)
{
    GameRunOptions options;
    options.random = SpawnAt({{1, 150}});  // spawned after the hook's enemies
    options.beforePass = [](int pass) {
        if (pass == 1) {
            SpawnEnemy(100, 100, 1, 4, 1);
            SpawnEnemy(200, 100, 1, 4, 1);
            SpawnBullet(10, 100, 5, 1);
            SpawnBullet(20, 100, 5, 1);
        }
    };
    GameRun run = RunGame(options);
    std::vector<std::string> sprites;
    bool digitsSeen = false;
    for (const std::string& line : run.Matching(1, "DrawImage ")) {
        if (line.find("number_s.png") != std::string::npos) {
            digitsSeen = true;
        }
        if (line.find("tresla.png#") != std::string::npos || line.find(" tama.png ") != std::string::npos) {
            EXPECT_FALSE(digitsSeen) << line << " after the digits";
            sprites.push_back(line);
        }
    }
    std::vector<std::string> expected = {
        "DrawImage 150 -47 tresla.png#0 1",
        "DrawImage 200 101 tresla.png#0 1",
        "DrawImage 100 101 tresla.png#0 1",
        BulletDraw(10, 95),
        BulletDraw(20, 95),
    };
    EXPECT_EQ(expected, sprites);
}

}  // namespace
