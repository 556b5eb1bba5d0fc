// The game's pictures as it draws them, and what a screen shot of the game
// window is compared with.
#ifndef SHOOTER_TESTS_E2E_PICTURES_H
#define SHOOTER_TESTS_E2E_PICTURES_H

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "picture.h"

// The pictures the game draws, from the committed asset files.
struct GamePictures {
    Picture background;  // stage.png
    Picture leftBar, rightBar;  // the two tiles of bar.png
    Picture standing, firing;   // the two poses of parvi.png
    Picture medal;
    Picture shot;
    Picture zero;  // the first digit of number_s.png
    Picture timeLabel;
};
bool LoadGamePictures(const std::string& dir, GamePictures* pictures, std::string* error);

// Pixels where `screen` at (x, y) differs from `image` copied there whole.
int CopyMismatches(const Picture& screen, const Picture& image, int x, int y);
// Pixels of `image` with alpha 255 that `screen` at (x, y) does not show:
// where the image is fully opaque its colour is on screen whatever lay below.
int OpaqueMismatches(const Picture& screen, const Picture& image, int x, int y);
// Whether `image` with its opaque pixels is shown at (x, y) and differs from
// `background` there, so that the match is not the background's alone.
bool ShownAt(const Picture& screen, const Picture& background, const Picture& image, int x, int y);

// How many medals the magazine shows (0 to 24), or -1 when the stack at the
// left edge is no stack of whole medals over the background.
int CountMedals(const Picture& screen, const GamePictures& game);
// Whether a shot of the given left edge is seen anywhere above the player.
bool ShotInColumn(const Picture& screen, const GamePictures& game, int x);
// The top-left corners (x, y) of every shot seen above the player, row by row.
std::vector<std::pair<int, int>> ShotsShown(const Picture& screen, const GamePictures& game);

#endif
