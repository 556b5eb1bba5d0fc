/*
 * Loads the game's asset pictures and reads a screen shot of the game window against them.
 * LoadGamePictures fills a GamePictures and cuts the bar, player and digit sheets into tiles, and
 * the comparison functions then take that struct or its parts. Colours are compared on their low
 * 24 bits only, so the alpha of a screen shot never matters; an image's alpha only decides which
 * of its pixels OpaqueMismatches and ShownAt look at. CountMedals rebuilds the expected magazine
 * one medal at a time over the background, and the shot searches scan the rows above the player
 * with ShownAt.
 */
#include "pictures.h"

#include <png.h>

#include <algorithm>

#include "png_files.h"

namespace {

// Masks a pixel down to its colour, dropping the alpha byte, in every comparison here.
constexpr uint32_t kColour = 0x00FFFFFFu;

// Where the magazine stacks its medals: one every 4 rows upwards from 357.
constexpr int kMedalX = 4;
constexpr int kMedalBottomY = 357;
constexpr int kMedalStep = 4;
// With medals 4 rows apart, the top medal of a full magazine sits at row 357 - 4 * 23 = 265.
constexpr int kFullMagazineMedals = 24;

// The player stands with the top of his picture on this row, and his shots
// start a little above it.
constexpr int kShotStartY = 290;

bool Inside(const Picture& screen, int x, int y)
{
    return x >= 0 && y >= 0 && x < screen.width && y < screen.height;
}

// A PNG file as the game draws it with transparency: a picture without
// alpha leaves out its pure black pixels, so they count as see-through.
bool LoadAsDrawn(const std::string& path, Picture* picture)
{
    uint32_t format = 0;
    if (!LoadPng(path, picture, &format)) {
        return false;
    }
    // A pixel set to 0 gets alpha 0 as well, so OpaqueMismatches and ShownAt skip it, just as they
    // skip a clear pixel of a picture with alpha.
    if ((format & PNG_FORMAT_FLAG_ALPHA) == 0) {
        for (uint32_t& pixel : picture->pixels) {
            if ((pixel & kColour) == 0) {
                pixel = 0;
            }
        }
    }
    return true;
}

}  // namespace

bool LoadGamePictures(const std::string& dir, GamePictures* game, std::string* error)
{
    Picture bar, player, digits;
    struct {
        const char* name;
        Picture* picture;
        int width, height;  // at least
    } files[] = {
        {"stage.png", &game->background, 364, 363},
        {"bar.png", &bar, 24, 196},
        {"parvi.png", &player, 64, 71},
        {"medaru.png", &game->medal, 1, 1},
        {"tama.png", &game->shot, 1, 1},
        {"number_s.png", &digits, 70, 11},
        {"time.png", &game->timeLabel, 1, 1},
    };
    for (auto& file : files) {
        if (!LoadAsDrawn(dir + "/" + file.name, file.picture) || file.picture->width < file.width ||
            file.picture->height < file.height) {
            *error = "cannot use " + dir + "/" + file.name;
            return false;
        }
    }
    // The crops rely on the minimum sizes checked above: bar.png holds two 12-wide tiles,
    // parvi.png two 32-wide poses, and number_s.png a 7 by 11 first digit.
    game->leftBar = bar.Crop(0, 0, 12, 196);
    game->rightBar = bar.Crop(12, 0, 12, 196);
    game->standing = player.Crop(0, 0, 32, 71);
    game->firing = player.Crop(32, 0, 32, 71);
    game->zero = digits.Crop(0, 0, 7, 11);
    return true;
}

int CopyMismatches(const Picture& screen, const Picture& image, int x, int y)
{
    int mismatches = 0;
    for (int row = 0; row < image.height; row++) {
        for (int column = 0; column < image.width; column++) {
            // A pixel that falls off the screen counts as a mismatch, so an image hanging over an
            // edge never matches in full.
            if (!Inside(screen, x + column, y + row) ||
                (screen.At(x + column, y + row) & kColour) != (image.At(column, row) & kColour)) {
                mismatches++;
            }
        }
    }
    return mismatches;
}

int OpaqueMismatches(const Picture& screen, const Picture& image, int x, int y)
{
    int mismatches = 0;
    for (int row = 0; row < image.height; row++) {
        for (int column = 0; column < image.width; column++) {
            uint32_t pixel = image.At(column, row);
            // Partly transparent pixels are skipped along with clear ones; only alpha 255 is
            // checked, since only there is the colour on screen fixed whatever lay below.
            if (pixel >> 24 != 255) {
                continue;
            }
            if (!Inside(screen, x + column, y + row) ||
                (screen.At(x + column, y + row) & kColour) != (pixel & kColour)) {
                mismatches++;
            }
        }
    }
    return mismatches;
}

bool ShownAt(const Picture& screen, const Picture& background, const Picture& image, int x, int y)
{
    if (OpaqueMismatches(screen, image, x, y) != 0) {
        return false;
    }
    // Shown, not merely matched by a background of the same colours.
    for (int row = 0; row < image.height; row++) {
        for (int column = 0; column < image.width; column++) {
            uint32_t pixel = image.At(column, row);
            if (pixel >> 24 == 255 &&
                (background.At(x + column, y + row) & kColour) != (pixel & kColour)) {
                return true;
            }
        }
    }
    return false;
}

int CountMedals(const Picture& screen, const GamePictures& game)
{
    // The stack's whole area, from the top of a full magazine to the bottom.
    const Picture& medal = game.medal;
    // For 24 medals top is 357 - 4 * 23 = 265; bottom and right are clipped to the screen.
    int top = kMedalBottomY - kMedalStep * (kFullMagazineMedals - 1);
    int bottom = std::min(screen.height, kMedalBottomY + medal.height);
    int right = std::min(screen.width, kMedalX + medal.width);
    Picture expected = game.background;
    // expected accumulates across the loop: count n is tested with medals 1 to n drawn, the nth at
    // row 357 - 4 * (n - 1) (the 2nd at 353), and the first count whose whole area matches the
    // screen wins.
    for (int medals = 0; medals <= kFullMagazineMedals; medals++) {
        if (medals > 0) {
            // Each medal is copied whole over the ones below it.
            int y = kMedalBottomY - kMedalStep * (medals - 1);
            for (int row = 0; row < medal.height && y + row < bottom; row++) {
                for (int column = 0; kMedalX + column < right; column++) {
                    expected.pixels[(size_t)(y + row) * expected.width + kMedalX + column] =
                        medal.At(column, row);
                }
            }
        }
        bool same = true;
        for (int y = top; y < bottom && same; y++) {
            for (int x = kMedalX; x < right; x++) {
                if ((screen.At(x, y) & kColour) != (expected.At(x, y) & kColour)) {
                    same = false;
                    break;
                }
            }
        }
        if (same) {
            return medals;
        }
    }
    return -1;
}

bool ShotInColumn(const Picture& screen, const GamePictures& game, int x)
{
    // y stops at 290, the row the shots start from, or earlier when the shot would run past the
    // bottom of the screen.
    for (int y = 0; y <= kShotStartY && y + game.shot.height <= screen.height; y++) {
        if (ShownAt(screen, game.background, game.shot, x, y)) {
            return true;
        }
    }
    return false;
}

std::vector<std::pair<int, int>> ShotsShown(const Picture& screen, const GamePictures& game)
{
    std::vector<std::pair<int, int>> shots;
    for (int y = 0; y <= kShotStartY && y + game.shot.height <= screen.height; y++) {
        for (int x = 0; x + game.shot.width <= screen.width; x++) {
            // Rows are the outer loop, so the corners come out ordered by y, then by x.
            if (ShownAt(screen, game.background, game.shot, x, y)) {
                shots.push_back({x, y});
            }
        }
    }
    return shots;
}
