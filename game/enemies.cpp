// The enemies: spawning, the enemy pass, the drain of the left gauge.
#include "game.h"
#include "../platform/kit.h"

#include <stdlib.h>

Enemy* EnemyList = NULL;
int* EnemyTiles = NULL;

enum {
    ENEMY_SIZE = 48,
    ENEMY_FRAMES = 3,
    ANIMATION_CYCLE = 60,
    FRAME_LENGTH = 20,       // passes per animation tile
    SPAWN_CHANCE_UP_TO = 25, // 1 in 26 per frame
    SPAWN_X_RANGE = 196,
    SPAWN_X_MIN = 69,
    SPAWN_Y = -48,           // one tile above the top edge
    SPAWN_SPEED = 1,
    SPAWN_HIT_POINTS = 4,
    SPAWN_DAMAGE = 1
};

Enemy* SpawnEnemy(int32_t x, int32_t y, int32_t vy, int32_t hitPoints, int32_t damage)
{
    Enemy* enemy = (Enemy*)malloc(sizeof(Enemy));
    if (enemy == NULL) {
        return NULL;  // no room: this enemy never comes
    }
    enemy->animation = 0;
    enemy->hitPoints = hitPoints;
    enemy->x = x;
    enemy->y = y;
    enemy->vx = 0;
    enemy->vy = vy;
    enemy->damage = damage;
    enemy->value = 0;
    enemy->next = EnemyList;
    EnemyList = enemy;
    return enemy;
}

void SpawnStep(void)
{
    // The second draw is made only in frames that spawn.
    if (GetRandomUpTo(SPAWN_CHANCE_UP_TO) == 0) {
        int32_t x = GetRandomUpTo(SPAWN_X_RANGE) + SPAWN_X_MIN;
        SpawnEnemy(x, SPAWN_Y, SPAWN_SPEED, SPAWN_HIT_POINTS, SPAWN_DAMAGE);
    }
}

static void LoadEnemyTiles(void)
{
    EnemyTiles = (int*)malloc(ENEMY_FRAMES * sizeof(int));
    if (EnemyTiles == NULL) {
        return;  // tried again next frame
    }
    LoadImageTiles("tresla.png", ENEMY_FRAMES, ENEMY_FRAMES, 1, ENEMY_SIZE, ENEMY_SIZE, EnemyTiles, 0);
}

void UpdateEnemies(void)
{
    if (EnemyTiles == NULL) {
        LoadEnemyTiles();
    }
    Enemy* previous = NULL;
    Enemy* enemy = EnemyList;
    while (enemy != NULL) {
        Enemy* next = enemy->next;
        if (enemy->hitPoints <= 0) {
            // Destroyed by last frame's bullets: cashed in, never drawn again.
            if (previous == NULL) {
                EnemyList = next;
            } else {
                previous->next = next;
            }
            Score += enemy->value;
            free(enemy);
            RightGauge -= 1;
            enemy = next;
            continue;
        }
        enemy->x += enemy->vx;
        enemy->y += enemy->vy;
        if (enemy->y > BOTTOM_LINE) {
            enemy->y = BOTTOM_LINE;
            if (enemy->animation == 0) {
                LeftGauge -= enemy->damage;
            }
        }
        int tile = EnemyTiles != NULL ? EnemyTiles[enemy->animation / FRAME_LENGTH] : -1;
        DrawImage(enemy->x, enemy->y, tile, 1);
        enemy->animation = (enemy->animation + 1) % ANIMATION_CYCLE;
        previous = enemy;
        enemy = next;
    }
}
