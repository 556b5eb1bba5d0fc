// WinMain: start-up, the frame loop and shut-down.
#include "game.h"
#include "../platform/kit.h"

// Score and HighScore start at 0 for the run; HighScore only ever rises, in UpdateScores, once a
// frame.
int32_t Score = 0;
int32_t HighScore = 0;
int32_t LeftGauge = 0;
int32_t RightGauge = 0;

int WinMain(void* instance, void* previousInstance, char* commandLine, int showCommand)
{
    // The game takes nothing from its command line or the show-window value.
    (void)instance;
    (void)previousInstance;
    (void)commandLine;
    (void)showCommand;

    // Window mode and screen size are set before StartupSystem; if it fails, WinMain returns -1
    // before anything is loaded.
    ChangeWindowMode(1);
    SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, 32, 60);
    if (StartupSystem() == -1) {
        return -1;
    }
    SelectDrawTarget(DRAW_TARGET_BACK);

    int BackgroundImage = LoadImageFile("stage.png", 0);
    int TimeLabelImage = LoadImageFile("time.png", 0);
    int GaugeBarTiles[2];
    // Two 12 x 196 tiles; [0] is the left bar and [1] the right, and 196 equals GAUGE_FULL, so a
    // full gauge shows the whole tile.
    LoadImageTiles("bar.png", 2, 2, 1, 12, 196, GaugeBarTiles, 0);
    int PlayerTiles[2];
    LoadImageTiles("parvi.png", 2, 2, 1, 32, 71, PlayerTiles, 0);
    int MedalImage = LoadImageFile("medaru.png", 0);
    int ShotSound = LoadSoundFile("shot.wav", 3, -1);
    int ReloadStartSound = LoadSoundFile("reload_start.wav", 3, -1);
    int ReloadEndSound = LoadSoundFile("reload_end.wav", 3, -1);

    LeftGauge = GAUGE_FULL;
    RightGauge = GAUGE_FULL;
    // 166 is midway between PLAYER_LEFT_LIMIT 69 and PLAYER_RIGHT_LIMIT 263: (69 + 263) / 2.
    int32_t PlayerX = 166;
    int32_t Ammo = MAGAZINE_FULL;
    int32_t ActionState = STATE_READY;
    int32_t ActionTimer = 0;

    // One pass per displayed frame; the loop ends only here, at its top.
    while (ProcessMessage() != -1) {
        ClearDrawTarget();
        DrawImage(0, 0, BackgroundImage, 0);
        // The action step runs before the clamps, so a shot leaves from the unclamped position.
        MovePlayer(&PlayerX, ActionState);
        UpdateAction(PlayerX, &Ammo, &ActionState, &ActionTimer,
                     ShotSound, ReloadStartSound, ReloadEndSound);
        ClampGauges();
        ClampPlayer(&PlayerX, &Ammo);
        DrawGauges(GaugeBarTiles);
        DrawPlayer(PlayerX, ActionState, ActionTimer, PlayerTiles);
        DrawMagazine(Ammo, MedalImage);
        SpawnStep();
        // Enemies move before bullets test them, so an enemy destroyed this frame is removed and
        // scored in the next frame's pass.
        UpdateEnemies();
        UpdateBullets();
        UpdateScores();
        DrawTimeLabel(TimeLabelImage);
        PresentBackScreen();
        // After the present, so every step of this frame saw the timer the action step set.
        CountDownActionTimer(&ActionTimer);
    }

    ReleaseImage(BackgroundImage, 0);
    ReleaseImage(TimeLabelImage, 0);
    ReleaseImage(GaugeBarTiles[0], 0);
    ReleaseImage(GaugeBarTiles[1], 0);
    ReleaseImage(PlayerTiles[0], 0);
    ReleaseImage(PlayerTiles[1], 0);
    ReleaseImage(MedalImage, 0);
    ReleaseSound(ShotSound, 0);
    ReleaseSound(ReloadStartSound, 0);
    ReleaseSound(ReloadEndSound, 0);
    ShutdownSystem();
    // The bullets, the enemies and the tile arrays still held go with the process.
    return 0;
}
