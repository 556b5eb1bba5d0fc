// The shots in flight.
#include "game.h"
#include "../platform/kit.h"

#include <stdlib.h>

Bullet* BulletListHead = NULL;
Bullet* BulletListTail = NULL;
int BulletImage = 0;

Bullet* SpawnBullet(int32_t x, int32_t y, int32_t speed, int32_t power)
{
    Bullet* bullet = (Bullet*)malloc(sizeof(Bullet));
    if (bullet == NULL) {
        return NULL;  // no room: the round is spent without a shot
    }
    bullet->x = x;
    bullet->y = y;
    bullet->vx = 0;
    bullet->vy = -speed;
    bullet->power = power;
    bullet->next = NULL;
    if (BulletListTail == NULL) {
        BulletListHead = bullet;
    } else {
        BulletListTail->next = bullet;
    }
    BulletListTail = bullet;
    return bullet;
}

void UpdateBullets(void)
{
    if (BulletImage == 0) {
        BulletImage = LoadImageFile("tama.png", 0);
    }
    Bullet* previous = NULL;  // the last bullet kept in this pass
    Bullet* bullet = BulletListHead;
    while (bullet != NULL) {
        Bullet* next = bullet->next;
        // Only the top edge is tested; a bullet at y 0 still gets its hit test.
        if (bullet->y < 0 || ResolveBulletHit(bullet)) {
            if (previous == NULL) {
                BulletListHead = next;
            } else {
                previous->next = next;
            }
            if (bullet == BulletListTail) {
                BulletListTail = previous;
            }
            free(bullet);
            bullet = next;
            continue;
        }
        bullet->x += bullet->vx;
        bullet->y += bullet->vy;
        DrawImage(bullet->x, bullet->y, BulletImage, 1);
        previous = bullet;
        bullet = next;
    }
}
