// The gauges, the magazine and their pictures, through the real WinMain.
#include "fixtures.h"
#include "harness.h"

#include "game.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// An opaque committed picture, as 0x00RRGGBB like the back screen.
Picture ReadAsset(const std::string& name)
{
    Picture picture;
    std::string path = std::string(SHOOTER_ASSETS_DIR) + "/" + name;
    if (!LoadPng(path, &picture)) {
        ADD_FAILURE() << "cannot read " << path;
        return Picture();
    }
    for (uint32_t& pixel : picture.pixels) {
        pixel &= 0xFFFFFFu;
    }
    return picture;
}

// Where a gauge's bar goes: the tile's bottom `gauge` rows, from tile row
// `top`, placed at `y` so that the bar ends on row 258.
struct BarPlace {
    int32_t gauge;
    int y, top;
};
const BarPlace kBarPlaces[] = {
    {196, 63, 0}, {195, 64, 1}, {100, 159, 96}, {37, 222, 159}, {2, 257, 194}, {1, 258, 195}, {0, 259, 196},
};

std::string BarLine(int x, int32_t gauge, int tile)
{
    for (const BarPlace& place : kBarPlaces) {
        if (place.gauge == gauge) {
            return "DrawImagePart " + std::to_string(x) + " " + std::to_string(place.y) + " 0 " +
                   std::to_string(place.top) + " 12 " + std::to_string(gauge) + " bar.png#" +
                   std::to_string(tile) + " 0 0";
        }
    }
    ADD_FAILURE() << "no bar place for gauge " << gauge;
    return "";
}

// Whatever a frame begins with, each bar is drawn from the clamped value:
// bottom-anchored at row 258, growing upwards.
TEST(Gauges, ClampedThenDrawnFromTheBottom)
{
    struct Case {
        int32_t left, right;  // set before the frame
        int32_t shownLeft, shownRight;
    };
    const Case cases[] = {
        {196, 196, 196, 196}, {195, 2, 195, 2},       {1, 0, 1, 0},
        {0, 1, 0, 1},         {-2, 197, 0, 196},      {100, 37, 100, 37},
        {INT32_MIN, INT32_MAX, 0, 196},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " / " + std::to_string(c.right));
        int32_t leftAfter = -1, rightAfter = -1;
        GameRunOptions options;
        options.beforePass = [&](int) {
            LeftGauge = c.left;
            RightGauge = c.right;
        };
        options.afterPresent = [&](int, const uint32_t*) {
            leftAfter = LeftGauge;
            rightAfter = RightGauge;
        };
        GameRun run = RunGame(options);
        Lines expected = {BarLine(7, c.shownLeft, 0), BarLine(345, c.shownRight, 1)};
        EXPECT_EQ(expected, run.Matching(1, "DrawImagePart"));
        EXPECT_EQ(c.shownLeft, leftAfter);
        EXPECT_EQ(c.shownRight, rightAfter);
    }
}

// One medal per two rounds, from y 357 upwards, opaque; seen in the frame of
// the last shot, which has already taken its round.
TEST(Magazine, OneMedalPerTwoRounds)
{
    struct Case {
        int shots;
        int medals;
    };
    for (const Case& c : {Case{0, 24}, Case{1, 23}, Case{2, 23}, Case{46, 1}, Case{47, 0}, Case{48, 0}}) {
        SCOPED_TRACE(std::to_string(c.shots) + " shots");
        int pass = c.shots == 0 ? 1 : 4 * (c.shots - 1) + 1;
        GameRunOptions options;
        options.closeAfterPass = pass;
        options.keys = HoldKeys(c.shots == 0 ? 0u : OFFSCREEN_SPACE, 1, pass);
        GameRun run = RunGame(options);
        EXPECT_EQ(c.shots, run.Count("StartSound shot.wav 1 1"));
        Lines expected;
        for (int i = 0; i < c.medals; i++) {
            expected.push_back("DrawImage 4 " + std::to_string(357 - 4 * i) + " medaru.png 0");
        }
        EXPECT_EQ(expected, run.Matching(pass, "DrawImage 4 "));
    }
}

// The pictures: whole bars over rows 63 to 258, a gauge of 1 showing only
// the tile's bottom row at 258, a gauge of 0 leaving the background, and the
// top medal copied whole, its black pixels included (a medal with black
// spots stands in for the committed one, which has none).
TEST(Gauges, BarsAndMedalsOnScreen)
{
    Picture bar = ReadAsset("bar.png");
    Picture stage = ReadAsset("stage.png");
    ASSERT_EQ(24, bar.width);
    ASSERT_EQ(196, bar.height);
    ASSERT_EQ(SCREEN_WIDTH, stage.width);
    GameRunOptions options;
    options.workDir = MakeTempDir();
    CopyAssets(options.workDir);
    std::vector<uint32_t> medal(12 * 6);
    for (int i = 0; i < 12 * 6; i++) {
        medal[i] = i % 3 == 0 ? 0 : 0x103050u + 0x020201u * (uint32_t)i;
    }
    WritePng(options.workDir + "/medaru.png", 12, 6, medal, false);
    options.closeAfterPass = 2;
    options.keepFrames = {1, 2};
    options.beforePass = [](int pass) {
        if (pass == 2) {
            LeftGauge = 1;
            RightGauge = 0;
        }
    };
    GameRun run = RunGame(options);
    std::filesystem::remove_all(options.workDir);
    int wrong = 0;
    auto check = [&](int pass, int x, int y, uint32_t expected) {
        if (run.Pixel(pass, x, y) != expected && ++wrong <= 5) {
            ADD_FAILURE() << "frame " << pass << " at " << x << "," << y;
        }
    };
    for (int y = 62; y <= 258; y++) {
        for (int x = 0; x < 12; x++) {
            bool onBar = y >= 63;
            check(1, 7 + x, y, onBar ? bar.At(x, y - 63) : stage.At(7 + x, y));
            check(1, 345 + x, y, onBar ? bar.At(12 + x, y - 63) : stage.At(345 + x, y));
            check(2, 7 + x, y, y == 258 ? bar.At(x, 195) : stage.At(7 + x, y));
            check(2, 345 + x, y, stage.At(345 + x, y));
        }
    }
    bool blackOverColour = false;
    for (int y = 0; y < 6; y++) {
        for (int x = 0; x < 12; x++) {
            uint32_t pixel = medal[(size_t)y * 12 + x] & 0xFFFFFFu;
            check(1, 4 + x, 265 + y, pixel);
            blackOverColour = blackOverColour || (pixel == 0 && stage.At(4 + x, 265 + y) != 0);
        }
    }
    EXPECT_EQ(0, wrong);
    // Otherwise the medal check could not tell opaque from transparent.
    EXPECT_TRUE(blackOverColour);
}

}  // namespace
