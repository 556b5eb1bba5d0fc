// Whether a bullet strikes an enemy, and what the strike does.
#include "game.h"

#include <stddef.h>

enum {
    BULLET_WIDTH = 4,
    ENEMY_WIDTH = 48,
    ENEMY_HIT_HEIGHT = 28,
    CENTRE_LEFT = 18,
    CENTRE_RIGHT = 30,
    CENTRE_MULTIPLIER = 6,
    CENTRE_KNOCK_BACK = 10,
    EDGE_KNOCK_BACK = 5,
    CENTRE_VALUE_FACTOR = 10,
    HIT_SCORE = 10
};

// The newest enemy that contains the bullet takes the hit and shields any
// older one behind it. 1 when a hit was applied, else 0.
int ResolveBulletHit(const Bullet* bullet)
{
    for (Enemy* enemy = EnemyList; enemy != NULL; enemy = enemy->next) {
        if (!(bullet->x > enemy->x && bullet->x + BULLET_WIDTH < enemy->x + ENEMY_WIDTH &&
              bullet->y > enemy->y && bullet->y < enemy->y + ENEMY_HIT_HEIGHT)) {
            continue;
        }
        int centre = bullet->x > enemy->x + CENTRE_LEFT &&
                     bullet->x + BULLET_WIDTH < enemy->x + CENTRE_RIGHT;
        if (centre) {
            enemy->hitPoints -= bullet->power * CENTRE_MULTIPLIER;
            enemy->y -= CENTRE_KNOCK_BACK;
            // Worth more the fuller the left gauge and the higher the enemy.
            enemy->value += (LeftGauge + BOTTOM_LINE - enemy->y) * CENTRE_VALUE_FACTOR;
        } else {
            enemy->hitPoints -= bullet->power;
            enemy->y -= EDGE_KNOCK_BACK;
            enemy->value += LeftGauge + BOTTOM_LINE - enemy->y;
        }
        enemy->animation = 0;
        Score += HIT_SCORE;
        return 1;
    }
    return 0;
}
