// Whether a bullet strikes an enemy and what the strike does: the hit box,
// the centre, the knock-back, the value gained and the shield of the newest.
#include "harness.h"
#include "replay_script.h"

#include "game.h"

#include <gtest/gtest.h>

namespace {

enum HitKind { NO_HIT, EDGE_HIT, CENTRE_HIT };

const char* KindName(HitKind kind)
{
    return kind == NO_HIT ? "no hit" : kind == EDGE_HIT ? "edge hit" : "centre hit";
}

// Each case starts and ends with empty lists and zeroed globals.
class ResolveBulletHitTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameState(); }
    void TearDown() override { ResetGameState(); }

    // An enemy mid-cycle and already worth something, so that a missed
    // change of each field shows.
    static Enemy* Place(int32_t x, int32_t y, int32_t value = 0)
    {
        Enemy* enemy = SpawnEnemy(x, y, 1, 4, 1);
        enemy->animation = 33;
        enemy->value = value;
        return enemy;
    }

    // A bullet made as the game makes its shots, tested where it stands;
    // the list that keeps it is emptied with the rest.
    static int Fire(int32_t x, int32_t y, int32_t power = 1)
    {
        return ResolveBulletHit(SpawnBullet(x, y, 5, power));
    }
};

// Every pairing of the box's edge offsets: dx picks edge or centre, dy only
// whether the bullet is inside at all.
TEST_F(ResolveBulletHitTest, BoxEdgesDecideMissEdgeOrCentre)
{
    const struct {
        int dx;
        HitKind kind;
    } columns[] = {{0, NO_HIT},      {1, EDGE_HIT},    {18, EDGE_HIT}, {19, CENTRE_HIT},
                   {25, CENTRE_HIT}, {26, EDGE_HIT},   {43, EDGE_HIT}, {44, NO_HIT}};
    const struct {
        int dy;
        bool inside;
    } rows[] = {{0, false}, {1, true}, {27, true}, {28, false}};

    for (const auto& column : columns) {
        for (const auto& row : rows) {
            ResetGameState();
            HitKind kind = row.inside ? column.kind : NO_HIT;
            SCOPED_TRACE("dx " + std::to_string(column.dx) + ", dy " + std::to_string(row.dy) +
                         ": " + KindName(kind));
            LeftGauge = 196;
            Score = 1000;
            Enemy* enemy = Place(100, 100);

            int result = Fire(100 + column.dx, 100 + row.dy);

            switch (kind) {
            case NO_HIT:
                EXPECT_EQ(0, result);
                EXPECT_EQ(4, enemy->hitPoints);
                EXPECT_EQ(100, enemy->y);
                EXPECT_EQ(0, enemy->value);
                EXPECT_EQ(33, enemy->animation);
                EXPECT_EQ(1000, Score);
                break;
            case EDGE_HIT:
                EXPECT_EQ(1, result);
                EXPECT_EQ(3, enemy->hitPoints);
                EXPECT_EQ(95, enemy->y);
                EXPECT_EQ(351, enemy->value);  // gauge 196, 155 above the line
                EXPECT_EQ(0, enemy->animation);
                EXPECT_EQ(1010, Score);
                break;
            case CENTRE_HIT:
                EXPECT_EQ(1, result);
                EXPECT_EQ(-2, enemy->hitPoints);
                EXPECT_EQ(90, enemy->y);
                EXPECT_EQ(3560, enemy->value);  // gauge 196, 160 above the line, ten times
                EXPECT_EQ(0, enemy->animation);
                EXPECT_EQ(1010, Score);
                break;
            }
            // The hit never moves the enemy sideways or touches the rest.
            EXPECT_EQ(100, enemy->x);
            EXPECT_EQ(0, enemy->vx);
            EXPECT_EQ(1, enemy->vy);
            EXPECT_EQ(1, enemy->damage);
            EXPECT_EQ(enemy, EnemyList);
            EXPECT_EQ(nullptr, enemy->next);
        }
    }
}

// List order is newest first: the newest enemy that holds the bullet takes
// the hit and shields every older one; enemies that miss are walked past.
TEST_F(ResolveBulletHitTest, NewestEnemyHoldingTheBulletShieldsOlderOnes)
{
    struct Spot {
        int32_t x, y;
    };
    const struct {
        const char* name;
        std::vector<Spot> oldestFirst;
        int32_t bulletX, bulletY;
        int hit;                   // index in spawn order, -1 for none
        int32_t hitY, hitPoints;   // of the one hit, after the hit
    } cases[] = {
        {"both hold it, newer on the right: edge", {{100, 100}, {110, 105}}, 125, 115, 1, 100, 3},
        {"both hold it, newer on the left: centre", {{110, 105}, {100, 100}}, 125, 115, 1, 90, -2},
        {"three on one spot", {{100, 100}, {100, 100}, {100, 100}}, 110, 110, 2, 95, 3},
        {"only the oldest holds it", {{100, 100}, {200, 100}, {100, 200}}, 110, 110, 0, 95, 3},
        {"only the middle holds it", {{200, 100}, {100, 100}, {100, 200}}, 110, 110, 1, 95, 3},
        {"none holds it", {{200, 100}, {100, 200}}, 110, 110, -1, 0, 0},
        {"no enemies", {}, 120, 120, -1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameState();
        std::vector<Enemy*> enemies;
        for (const Spot& place : c.oldestFirst) {
            enemies.push_back(Place(place.x, place.y));
        }

        EXPECT_EQ(c.hit >= 0 ? 1 : 0, Fire(c.bulletX, c.bulletY));

        EXPECT_EQ(c.hit >= 0 ? 10 : 0, Score);
        for (size_t i = 0; i < enemies.size(); i++) {
            SCOPED_TRACE("enemy spawned " + std::to_string(i + 1) + "th");
            bool hit = (int)i == c.hit;
            EXPECT_EQ(hit ? 0 : 33, enemies[i]->animation);
            EXPECT_EQ(hit ? c.hitY : c.oldestFirst[i].y, enemies[i]->y);
            EXPECT_EQ(hit ? c.hitPoints : 4, enemies[i]->hitPoints);
            EXPECT_EQ(hit, enemies[i]->value != 0);
        }
    }
}

// The gain is the gauge plus the height above the bottom line, measured
// after the knock-back, ten times over for a centre hit; the gauge is taken
// as it stands, below 0 included.
TEST_F(ResolveBulletHitTest, ValueGainFollowsGaugeAndHeight)
{
    const struct {
        const char* name;
        int32_t enemyY, leftGauge;
        int32_t bulletDx, bulletY, power;
        int32_t hitPoints, y, gain;
    } cases[] = {
        {"resting, full gauge, edge", 250, 196, 1, 260, 1, 3, 245, 201},
        {"resting, full gauge, centre", 250, 196, 20, 260, 1, -2, 240, 2060},
        {"highest, full gauge, edge", -27, 196, 1, 0, 1, 3, -32, 478},
        {"highest, full gauge, centre", -27, 196, 20, 0, 1, -2, -37, 4830},
        {"resting, gauge -5, edge", 250, -5, 43, 277, 1, 3, 245, 0},
        {"resting, gauge -6, edge", 250, -6, 43, 277, 1, 3, 245, -1},
        {"resting, gauge -10, centre", 250, -10, 25, 251, 1, -2, 240, 0},
        {"resting, gauge -11, centre", 250, -11, 25, 251, 1, -2, 240, -10},
        {"power 2, edge", 100, 0, 18, 110, 2, 2, 95, 155},
        {"power 2, centre", 100, 0, 19, 110, 2, -8, 90, 1600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameState();
        LeftGauge = c.leftGauge;
        Score = 500;
        Enemy* enemy = Place(150, c.enemyY, 1000);

        EXPECT_EQ(1, Fire(150 + c.bulletDx, c.bulletY, c.power));

        EXPECT_EQ(c.hitPoints, enemy->hitPoints);
        EXPECT_EQ(c.y, enemy->y);
        EXPECT_EQ(1000 + c.gain, enemy->value);
        EXPECT_EQ(0, enemy->animation);
        EXPECT_EQ(510, Score);
        EXPECT_EQ(c.leftGauge, LeftGauge);  // read, never changed
    }
}

// In the real game: a resting enemy drains the left gauge below 0 in the
// enemy pass, after the bar is drawn, and a bullet strikes it in the same
// frame's bullet pass, so the hit reads the drained gauge, not a clamped one.
// The overdraft lasts to the next frame's clamp, which shows an empty bar;
// nothing of it is carried on. The enemy, brought to 0 or below, cashes its
// (maybe negative) gain in the next frame.
TEST(BulletHitInGame, AnOverdraftIsReadByTheHitAndLastsUntilTheNextClamp)
{
    const struct {
        const char* name;
        int32_t gauge, damage, hitPoints, bulletDx;
        const char* firstBar;  // the left bar of frame 1, before the drain
        int32_t drained;       // the gauge as frame 1 is shown
        int32_t gain;          // the drained gauge plus the height above the line after the knock-back
    } cases[] = {
        {"gauge 1, damage 3, edge hit", 1, 3, 1, 2, "DrawImagePart 7 258 0 195 12 1 bar.png#0 0 0", -2, 3},
        {"edge hit, gauge -6", 196, 202, 1, 1, "DrawImagePart 7 63 0 0 12 196 bar.png#0 0 0", -6, -1},
        {"centre hit, gauge -11", 196, 207, 4, 20, "DrawImagePart 7 63 0 0 12 196 bar.png#0 0 0", -11, -10},
        {"centre hit, gauge -10", 196, 206, 4, 20, "DrawImagePart 7 63 0 0 12 196 bar.png#0 0 0", -10, 0},
    };
    const std::string emptyBar = "DrawImagePart 7 259 0 196 12 0 bar.png#0 0 0";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameRunOptions options;
        options.closeAfterPass = 3;
        options.beforePass = [&](int pass) {
            if (pass == 1) {
                LeftGauge = c.gauge;
                // Moves to 251 in this frame: held at 250, and its counter is 0.
                SpawnEnemy(100, 250, 1, c.hitPoints, c.damage);
                // Tested after the enemy pass has landed it.
                SpawnBullet(100 + c.bulletDx, 260, 5, 1);
            }
        };
        ShownGlobals shown;
        shown.Watch(options);
        GameRun run = RunGame(options);

        EXPECT_EQ(std::vector<std::string>{c.firstBar}, run.Matching(1, "DrawImagePart 7 "));
        EXPECT_EQ((std::vector<int32_t>{c.drained, 0, 0}), shown.leftGauge);
        EXPECT_EQ(std::vector<std::string>{emptyBar}, run.Matching(2, "DrawImagePart 7 "));
        EXPECT_EQ(std::vector<std::string>{emptyBar}, run.Matching(3, "DrawImagePart 7 "));
        EXPECT_EQ((std::vector<int32_t>{10, 10 + c.gain, 10 + c.gain}), shown.score);
        EXPECT_EQ((std::vector<int32_t>{196, 195, 195}), shown.rightGauge);
        EXPECT_EQ(std::vector<std::string>{"DrawImage 100 250 tresla.png#0 1"},
                  run.Draws(1, "tresla.png"));
        EXPECT_TRUE(run.Draws(2, "tresla.png").empty());
        EXPECT_EQ(nullptr, EnemyList);
        EXPECT_EQ(nullptr, BulletListHead);
    }
    ResetGameState();
}

}  // namespace
