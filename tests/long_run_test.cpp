// Half an hour of play at 60 Hz on the offscreen kit, with random keys and
// random spawns: the heap may grow only by the enemies that stay, bullets
// never pile up, and the images loaded on first use are loaded once.
#include "harness.h"

#include "game.h"

#include <malloc.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <string>

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHOOTER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SHOOTER_ASAN 1
#endif
#ifdef SHOOTER_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

constexpr int kFrames = 108000;      // 30 minutes at 60 Hz
constexpr int kCheckEvery = 1000;    // frames between heap checks
constexpr int kSettledFrame = 100;   // first-use loads are done by then
constexpr int kMostBullets = 15;     // one shot per 4 frames, 60 frames each at most
// Leeway for glibc's per-thread cache of freed blocks, which it counts as
// in use (a few hundred bytes are seen); one record lost every 500 frames
// exceeds it. The sanitizers' allocator counts exactly.
constexpr long long kHeapSlack = 4 << 10;

// splitmix64 with a fixed seed: every run plays the same game.
class Dice {
public:
    explicit Dice(uint64_t seed) : state_(seed) {}
    uint64_t Next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0..n inclusive; the tiny bias of a 64-bit modulo does not matter here.
    int UpTo(int n) { return n <= 0 ? 0 : (int)(Next() % (uint64_t)(n + 1)); }
    bool OneIn(int n) { return UpTo(n - 1) == 0; }

private:
    uint64_t state_;
};

// Bytes the heap has handed out and not yet taken back.
long long HeapInUse()
{
#ifdef SHOOTER_ASAN
    return (long long)__sanitizer_get_current_allocated_bytes();
#else
    return (long long)mallinfo2().uordblks;
#endif
}

// What one live block costs in HeapInUse's count.
long long BlockCost(void* block)
{
#ifdef SHOOTER_ASAN
    return (long long)malloc_usable_size(block);
#else
    return (long long)(malloc_usable_size(block) + sizeof(size_t));  // glibc's chunk header
#endif
}

// What the player sees of the last frame, read off its kit calls.
struct PlayerView {
    int x = 166;        // where the player was drawn
    int medals = 0;     // rounds left / 2
    int medalsSoFar = 0;
    void See(const std::string& line)
    {
        if (line.rfind("DrawImage ", 0) != 0) {
            return;
        }
        if (line.find(" medaru.png") != std::string::npos) {
            medalsSoFar++;
        } else if (line.find(" 280 parvi.png#") != std::string::npos) {
            x = atoi(line.c_str() + 10);
            medals = medalsSoFar;  // the magazine is drawn after the player
            medalsSoFar = 0;
        }
    }
};

// A player who now wanders with random keys and now hunts a random enemy
// low on the screen, firing at its centre; each for a random stretch of
// frames. Reloads when the magazine is empty, and at random.
class RandomPlayer {
public:
    RandomPlayer(Dice* dice, const PlayerView* view) : dice_(dice), view_(view) {}
    unsigned Keys(int pass)
    {
        if (pass >= changeAt_) {
            Change(pass);
        }
        if (!hunting_) {
            return keys_;
        }
        unsigned keys = OFFSCREEN_SPACE;
        int off = targetX_ - view_->x;
        if (off != 0) {
            keys |= off > 0 ? OFFSCREEN_RIGHT : OFFSCREEN_LEFT;
            keys |= std::abs(off) < 4 ? OFFSCREEN_SHIFT : 0u;
        }
        return keys | (view_->medals == 0 ? OFFSCREEN_Z : 0u);
    }

private:
    void Change(int pass)
    {
        changeAt_ = pass + 1 + dice_->UpTo(89);
        hunting_ = dice_->OneIn(2) && PickTarget();
        int direction = dice_->UpTo(2);
        keys_ = direction == 1 ? OFFSCREEN_LEFT : direction == 2 ? OFFSCREEN_RIGHT : 0u;
        keys_ |= dice_->OneIn(4) ? OFFSCREEN_SHIFT : 0u;
        keys_ |= dice_->OneIn(4) ? 0u : OFFSCREEN_SPACE;
        keys_ |= dice_->OneIn(6) ? OFFSCREEN_Z : 0u;
    }
    // An enemy in the lower half; the player stands so that its shots
    // strike the enemy's centre.
    bool PickTarget()
    {
        int low = 0;
        for (Enemy* enemy = EnemyList; enemy != NULL; enemy = enemy->next) {
            low += enemy->y >= 150 ? 1 : 0;
        }
        if (low == 0) {
            return false;
        }
        int pick = dice_->UpTo(low - 1);
        for (Enemy* enemy = EnemyList; enemy != NULL; enemy = enemy->next) {
            if (enemy->y >= 150 && pick-- == 0) {
                targetX_ = std::min(std::max(enemy->x + 3, (int)PLAYER_LEFT_LIMIT),
                                    (int)PLAYER_RIGHT_LIMIT);
            }
        }
        return true;
    }

    Dice* dice_;
    const PlayerView* view_;
    unsigned keys_ = 0;
    int changeAt_ = 0;
    bool hunting_ = false;
    int targetX_ = 0;
};

struct ListCensus {
    int enemies = 0;
    int bullets = 0;
    long long bytes = 0;  // what the records cost the heap
    bool bulletTailIsLast = true;
};

ListCensus TakeCensus()
{
    ListCensus census;
    for (Enemy* enemy = EnemyList; enemy != NULL; enemy = enemy->next) {
        census.enemies++;
        census.bytes += BlockCost(enemy);
    }
    Bullet* last = NULL;
    for (Bullet* bullet = BulletListHead; bullet != NULL; bullet = bullet->next) {
        census.bullets++;
        census.bytes += BlockCost(bullet);
        last = bullet;
    }
    census.bulletTailIsLast = last == BulletListTail;
    return census;
}

TEST(LongRun, HalfAnHourOfRandomPlayKeepsTheHeapToTheEnemiesThatStay)
{
    Dice dice(0x5EEDF00Dull);
    PlayerView view;
    RandomPlayer player(&dice, &view);
    int spawns = 0;
    int mostBullets = 0;
    int brokenBulletLists = 0;
    int largestArmy = 0;
    long long settledHeap = -1;  // heap less the records, once settled
    long long worstDrift = 0;
    int worstDriftFrame = 0;
    // Counted, not kept: a full trace of this run would run to gigabytes.
    std::map<std::string, int> loads;
    long long presents = 0;

    GameRunOptions options;
    options.closeAfterPass = kFrames;
    options.keys = [&player](int pass) { return player.Keys(pass); };
    // The game's own spawn rule, on our dice.
    options.random = [&dice, &spawns](int, int n) {
        int value = dice.UpTo(n);
        if (n == 25 && value == 0) {
            spawns++;
        }
        return value;
    };
    options.beforePass = [&](int pass) {
        ListCensus census = TakeCensus();
        mostBullets = std::max(mostBullets, census.bullets);
        brokenBulletLists += census.bulletTailIsLast ? 0 : 1;
        largestArmy = std::max(largestArmy, census.enemies);
        if (pass < kSettledFrame || pass % kCheckEvery != 0) {
            return;
        }
        long long rest = HeapInUse() - census.bytes;
        if (settledHeap < 0) {
            settledHeap = rest;
        } else if (std::llabs(rest - settledHeap) > std::llabs(worstDrift)) {
            worstDrift = rest - settledHeap;
            worstDriftFrame = pass;
        }
    };
    options.trace = [&loads, &presents, &view](const std::string& line) {
        view.See(line);
        if (line.rfind("Load", 0) == 0) {
            loads[line]++;
        } else if (line == "PresentBackScreen") {
            presents++;
        }
    };

    GameRun run = RunGame(options);
    ListCensus end = TakeCensus();

    EXPECT_EQ(0, run.exitCode);
    EXPECT_EQ(kFrames, presents);
    EXPECT_LE(mostBullets, kMostBullets);
    EXPECT_EQ(0, brokenBulletLists);
    EXPECT_LE(std::llabs(worstDrift), kHeapSlack)
        << "the heap less the live records moved by " << worstDrift << " bytes by frame "
        << worstDriftFrame;
    // Every file is loaded exactly once, the passes' own three included.
    auto loaded = [&loads](const std::string& line) {
        auto found = loads.find(line);
        return found == loads.end() ? 0 : found->second;
    };
    EXPECT_EQ(1, loaded("LoadImageTiles tresla.png 3 3 1 48 48 0 -> 0"));
    EXPECT_EQ(1, loaded("LoadImageTiles number_s.png 10 10 1 7 11 0 -> 0"));
    EXPECT_EQ(1, loaded("LoadImageFile tama.png 0 -> tama.png"));
    EXPECT_EQ(11u, loads.size());
    for (const auto& load : loads) {
        EXPECT_EQ(1, load.second) << load.first;
    }
    // The run must have shot down many enemies and let many stand, or the
    // heap check proved little.
    int removed = spawns - end.enemies;
    EXPECT_GT(removed, spawns / 2) << spawns << " spawned";
    EXPECT_GE(largestArmy, 20);
    printf("spawned %d, removed %d, left %d, at most %d at once, at most %d bullets, heap drift %lld\n",
           spawns, removed, end.enemies, largestArmy, mostBullets, worstDrift);
}

}  // namespace
