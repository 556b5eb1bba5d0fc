// The two gauges, the magazine of medals and the time label.
#include "game.h"
#include "../platform/kit.h"

enum {
    GAUGE_BOTTOM = 259,     // one below the bars' lowest row
    LEFT_GAUGE_X = 7,
    RIGHT_GAUGE_X = 345,
    GAUGE_WIDTH = 12,
    MEDAL_X = 4,
    MEDAL_BOTTOM_Y = 357,
    MEDAL_STEP = 4,
    TIME_LABEL_X = 178,
    TIME_LABEL_Y = 2
};

static int32_t ClampGauge(int32_t gauge)
{
    if (gauge < 0) {
        return 0;
    }
    if (gauge > GAUGE_FULL) {
        return GAUGE_FULL;
    }
    return gauge;
}

// Once a frame, before the bars are drawn; the enemy pass may take a gauge
// below 0 again later in the frame.
void ClampGauges(void)
{
    LeftGauge = ClampGauge(LeftGauge);
    RightGauge = ClampGauge(RightGauge);
}

// The bottom G rows of a bar's tile, so the bar shrinks from its top.
static void DrawGauge(int x, int32_t gauge, int tile)
{
    DrawImagePart(x, GAUGE_BOTTOM - gauge, 0, GAUGE_FULL - gauge, GAUGE_WIDTH, gauge, tile, 0, 0);
}

void DrawGauges(const int* gaugeBarTiles)
{
    DrawGauge(LEFT_GAUGE_X, LeftGauge, gaugeBarTiles[0]);
    DrawGauge(RIGHT_GAUGE_X, RightGauge, gaugeBarTiles[1]);
}

// One medal for every two rounds, stacked upwards.
void DrawMagazine(int32_t ammo, int medalImage)
{
    int32_t medals = ammo / 2;
    for (int32_t i = 0; i < medals; i++) {
        DrawImage(MEDAL_X, MEDAL_BOTTOM_Y - MEDAL_STEP * i, medalImage, 0);
    }
}

void DrawTimeLabel(int timeLabelImage)
{
    DrawImage(TIME_LABEL_X, TIME_LABEL_Y, timeLabelImage, 1);
}
