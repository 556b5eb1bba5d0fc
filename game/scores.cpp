// The high score and the score, drawn as nine digits each.
#include "game.h"
#include "../platform/kit.h"

#include <stdlib.h>

int* DigitTiles = NULL;

enum {
    DIGIT_COUNT = 10,
    DIGIT_WIDTH = 7,
    DIGIT_HEIGHT = 11,
    DIGITS_SHOWN = 9,
    UNITS_X = 140,
    DIGIT_STEP = 8,
    FIRST_ROW_Y = 2,
    ROW_STEP = 13
};

static void DrawNumber(int32_t value, int row)
{
    int y = FIRST_ROW_Y + ROW_STEP * row;
    for (int j = 0; j < DIGITS_SHOWN; j++) {
        int32_t digit = value % 10;
        // A negative score has negative remainders, which name no digit.
        if (digit >= 0) {
            DrawImage(UNITS_X - DIGIT_STEP * j, y, DigitTiles[digit], 1);
        }
        value /= 10;
    }
}

void UpdateScores(void)
{
    if (DigitTiles == NULL) {
        DigitTiles = (int*)malloc(DIGIT_COUNT * sizeof(int));
        if (DigitTiles != NULL) {
            LoadImageTiles("number_s.png", DIGIT_COUNT, DIGIT_COUNT, 1, DIGIT_WIDTH, DIGIT_HEIGHT,
                           DigitTiles, 0);
        }
    }
    // Once a frame: a score that rises and falls again within a frame is not kept.
    if (Score > HighScore) {
        HighScore = Score;
    }
    if (DigitTiles == NULL) {
        return;  // no room for the digits this frame
    }
    DrawNumber(HighScore, 0);
    DrawNumber(Score, 1);
}
