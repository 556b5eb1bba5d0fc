// The game's records, globals and procedures.
//
// Every value is a signed 32-bit int. The state that lives across frames is
// here (scores, gauges, the two lists, the images loaded on first use) or in
// WinMain's locals (the player's values and the start-up handles).
#ifndef SHOOTER_GAME_GAME_H
#define SHOOTER_GAME_GAME_H

#include <stdint.h>

// One shot in flight. Owned by BulletList, freed only by UpdateBullets.
struct Bullet {
    int32_t x, y;    // top-left corner; the hit test counts 4 columns wide, 1 row high
    int32_t vx, vy;  // pixels per frame, vy negative upwards
    int32_t power;   // hit points an edge hit takes
    Bullet* next;
};

// One enemy. Owned by EnemyList, freed only by UpdateEnemies.
struct Enemy {
    int32_t animation;  // 0..59: tile animation / 20, drains when 0 on the bottom line
    int32_t hitPoints;  // removed by the next enemy pass once 0 or below
    int32_t x, y;       // top-left corner
    int32_t vx, vy;
    int32_t damage;     // taken from LeftGauge by each drain
    int32_t value;      // added to Score when removed
    Enemy* next;        // the next older enemy
};

// Action states of the player.
enum {
    STATE_READY = 0,
    STATE_RELOADING = 1,
    STATE_FIRING = 2
};

// The screen's and the playfield's fixed numbers.
enum {
    SCREEN_WIDTH = 364,
    SCREEN_HEIGHT = 363,
    GAUGE_FULL = 196,
    MAGAZINE_FULL = 48,
    PLAYER_LEFT_LIMIT = 69,
    PLAYER_RIGHT_LIMIT = 263,
    PLAYER_TOP = 280,
    BOTTOM_LINE = 250
};

extern int32_t Score;
extern int32_t HighScore;
extern int32_t LeftGauge;
extern int32_t RightGauge;

// Oldest bullet first; head and tail both null or both set.
extern Bullet* BulletListHead;
extern Bullet* BulletListTail;
// Newest enemy first.
extern Enemy* EnemyList;

// Loaded by their passes on first use and kept for the run.
extern int BulletImage;    // 0 until loaded (no valid handle is 0)
extern int* EnemyTiles;    // 3 handles, null until loaded
extern int* DigitTiles;    // 10 handles, null until loaded

// Player (player.cpp): the steps of a frame that move, fire, reload, clamp
// and draw the player. They work on WinMain's locals.
void MovePlayer(int32_t* playerX, int32_t actionState);
void UpdateAction(int32_t playerX, int32_t* ammo, int32_t* actionState, int32_t* actionTimer,
                  int shotSound, int reloadStartSound, int reloadEndSound);
void ClampPlayer(int32_t* playerX, int32_t* ammo);
void DrawPlayer(int32_t playerX, int32_t actionState, int32_t actionTimer, const int* playerTiles);
void CountDownActionTimer(int32_t* actionTimer);

// Gauges, magazine and time label (hud.cpp).
void ClampGauges(void);
void DrawGauges(const int* gaugeBarTiles);
void DrawMagazine(int32_t ammo, int medalImage);
void DrawTimeLabel(int timeLabelImage);

// Bullets (bullets.cpp) and their hits (hits.cpp).
Bullet* SpawnBullet(int32_t x, int32_t y, int32_t speed, int32_t power);
void UpdateBullets(void);
int ResolveBulletHit(const Bullet* bullet);

// Enemies (enemies.cpp).
Enemy* SpawnEnemy(int32_t x, int32_t y, int32_t vy, int32_t hitPoints, int32_t damage);
void SpawnStep(void);
void UpdateEnemies(void);

// Score and high score (scores.cpp).
void UpdateScores(void);

#endif
