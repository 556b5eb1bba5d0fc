// The player: movement, the fire/reload state machine, clamps and drawing.
#include "game.h"
#include "../platform/kit.h"

enum {
    SPEED_NORMAL = 4,
    SPEED_SLOW = 2,          // while Shift is held
    RELOAD_TIME = 60,
    RELOAD_END_SOUND_AT = 15,
    SHOT_HOLD_TIME = 3,
    FIRING_POSE_ABOVE = 2,   // the firing pose shows only in the frame of the shot
    MUZZLE_OFFSET = 19,
    MUZZLE_Y = 290,
    BULLET_SPEED = 5,
    BULLET_POWER = 1
};

static int IsHeld(int virtualKey)
{
    return GetKeyState(virtualKey) < 0;
}

void MovePlayer(int32_t* playerX, int32_t actionState)
{
    // A reload pins the player down; no key is read then.
    if (actionState == STATE_RELOADING) {
        return;
    }
    int32_t speed = IsHeld(VK_SHIFT) ? SPEED_SLOW : SPEED_NORMAL;
    if (IsHeld(VK_RIGHT)) {
        *playerX += speed;
    }
    if (IsHeld(VK_LEFT)) {
        *playerX -= speed;
    }
}

void UpdateAction(int32_t playerX, int32_t* ammo, int32_t* actionState, int32_t* actionTimer,
                  int shotSound, int reloadStartSound, int reloadEndSound)
{
    switch (*actionState) {
    case STATE_READY:
        // Z outranks Space, and is read only while a reload would add rounds.
        if (*ammo < MAGAZINE_FULL && IsHeld(VK_Z)) {
            *actionState = STATE_RELOADING;
            *actionTimer = RELOAD_TIME;
            StartSound(reloadStartSound, PLAY_BACKGROUND, 1);
        } else if (*ammo > 0 && IsHeld(VK_SPACE)) {
            *actionState = STATE_FIRING;
            *actionTimer = SHOT_HOLD_TIME;
            *ammo -= 1;
            // From where the player stands this frame, before the walls clamp it.
            SpawnBullet(playerX + MUZZLE_OFFSET, MUZZLE_Y, BULLET_SPEED, BULLET_POWER);
            StartSound(shotSound, PLAY_BACKGROUND, 1);
        }
        break;
    case STATE_RELOADING:
        if (*actionTimer == RELOAD_END_SOUND_AT) {
            StartSound(reloadEndSound, PLAY_BACKGROUND, 1);
        } else if (*actionTimer == 0) {
            *ammo = MAGAZINE_FULL;
            *actionState = STATE_READY;
        }
        break;
    case STATE_FIRING:
        if (*actionTimer == 0) {
            *actionState = STATE_READY;
        }
        break;
    }
}

void ClampPlayer(int32_t* playerX, int32_t* ammo)
{
    if (*playerX < PLAYER_LEFT_LIMIT) {
        *playerX = PLAYER_LEFT_LIMIT;
    } else if (*playerX > PLAYER_RIGHT_LIMIT) {
        *playerX = PLAYER_RIGHT_LIMIT;
    }
    if (*ammo < 0) {
        *ammo = 0;
    } else if (*ammo > MAGAZINE_FULL) {
        *ammo = MAGAZINE_FULL;
    }
}

void DrawPlayer(int32_t playerX, int32_t actionState, int32_t actionTimer, const int* playerTiles)
{
    int firing = actionState == STATE_FIRING && actionTimer > FIRING_POSE_ABOVE;
    DrawImage(playerX, PLAYER_TOP, playerTiles[firing ? 1 : 0], 1);
}

// Last thing of the frame, after the picture is shown, so that every step of
// a frame sees the timer as the action step set it.
void CountDownActionTimer(int32_t* actionTimer)
{
    if (*actionTimer > 0) {
        *actionTimer -= 1;
    }
}
