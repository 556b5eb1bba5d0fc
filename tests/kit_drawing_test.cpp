// The kit's drawing onto the back screen, on small pictures written for each
// test: clipping, transparency, blend rounding, tiles, parts, mirroring,
// repeated draws, invalid handles.
#include "fixtures.h"
#include "kit.h"
#include "offscreen.h"
#include "offscreen_kit_test.h"
#include "paint_rows.h"

#include <limits.h>
#include <stdio.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int kWidth = 364;
constexpr int kHeight = 363;
constexpr uint32_t kFill = 0x405060;

// An opaque picture whose every pixel differs from its neighbours, with a
// few pure black pixels so that transparent drawing has something to skip.
Picture Pattern(int width, int height)
{
    Picture picture{width, height, {}};
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            uint32_t colour = 0xFF000000u | (0x102030u + (uint32_t)x * 0x010305u + (uint32_t)y * 0x0B0100u);
            if ((x * 7 + y * 3) % 5 == 0) {
                colour = 0xFF000000u;
            } else if ((colour & 0xFFFFFF) == 0) {
                colour |= 1;
            }
            picture.pixels.push_back(colour);
        }
    }
    return picture;
}

// What drawing the w x h rectangle at (sx, sy) of `picture` at (dx, dy) must
// leave on `screen`: target column j shows source column sx + j, or
// sx + w - 1 - j mirrored; only source pixels inside the picture and target
// pixels inside the screen count; transparent skips pure black.
std::vector<uint32_t> Expected(std::vector<uint32_t> screen, const Picture& picture, long long dx,
                               long long dy, long long sx, long long sy, long long w, long long h,
                               bool transparent, bool mirror)
{
    for (long long y = 0; y < kHeight; y++) {
        for (long long x = 0; x < kWidth; x++) {
            long long j = x - dx, i = y - dy;
            if (j < 0 || j >= w || i < 0 || i >= h) {
                continue;
            }
            long long column = mirror ? sx + w - 1 - j : sx + j;
            long long row = sy + i;
            if (column < 0 || column >= picture.width || row < 0 || row >= picture.height) {
                continue;
            }
            uint32_t colour = picture.At((int)column, (int)row) & 0xFFFFFF;
            if (transparent && colour == 0) {
                continue;
            }
            screen[(size_t)y * kWidth + x] = colour;
        }
    }
    return screen;
}

// The first pixel where two screens differ, for a readable failure.
std::string FirstDifference(const std::vector<uint32_t>& want, const std::vector<uint32_t>& got)
{
    return ::FirstDifference(want, got, kWidth);
}

// Runs the offscreen kit for one test and reads the back screen at each present.
class KitDrawing : public OffscreenKitTest {
protected:
    void SetUp() override
    {
        script.closeAfterPass = INT_MAX;
        script.present = [this](int, const uint32_t* pixels, int width, int height) {
            shown.assign(pixels, pixels + (size_t)width * height);
        };
        screenWidth = kWidth;
        screenHeight = kHeight;
        OffscreenKitTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        SelectDrawTarget(DRAW_TARGET_BACK);
    }

    int Load(const std::string& name, const Picture& picture, bool withAlpha)
    {
        WritePng(Path(name), picture.width, picture.height, picture.pixels, withAlpha);
        int handle = LoadImageFile(Path(name).c_str(), 0);
        EXPECT_GT(handle, 0) << name;
        return handle;
    }

    // The whole screen in one opaque colour, drawn as a picture.
    void Fill(uint32_t colour)
    {
        if (fillImage <= 0) {
            Picture fill{kWidth, kHeight, std::vector<uint32_t>((size_t)kWidth * kHeight, 0xFF000000u | colour)};
            fillImage = Load("fill.png", fill, false);
        }
        ClearDrawTarget();
        DrawImage(0, 0, fillImage, 0);
    }

    const std::vector<uint32_t>& Show()
    {
        shown.clear();
        PresentBackScreen();
        EXPECT_EQ((size_t)kWidth * kHeight, shown.size());
        return shown;
    }

    uint32_t ShownAt(int x, int y) const { return shown[(size_t)y * kWidth + x]; }

    std::vector<uint32_t> Filled() const
    {
        return std::vector<uint32_t>((size_t)kWidth * kHeight, kFill);
    }

    int fillImage = 0;
    std::vector<uint32_t> shown;
};

// DrawImage at every edge and far beyond: only the part on the screen is
// drawn, and no position, however large, wraps round onto the screen.
TEST_F(KitDrawing, WholeImagesAreClippedAtEveryEdge)
{
    Picture small = Pattern(5, 4);
    Picture big = Pattern(370, 366);  // larger than the screen both ways
    int smallImage = Load("small.png", small, false);
    int bigImage = Load("big.png", big, false);
    struct Case {
        const char* where;
        bool useBig;
        int x, y;
    };
    const Case cases[] = {
        {"inside", false, 10, 20},
        {"over the left edge", false, -2, 50},
        {"over the right edge", false, 361, 50},
        {"over the top edge", false, 100, -3},
        {"over the bottom edge", false, 100, 361},
        {"only its bottom-right pixel, top-left corner", false, -4, -3},
        {"only its top-left pixel, bottom-right corner", false, 363, 362},
        {"just off the left", false, -5, 50},
        {"just off the right", false, 364, 50},
        {"just off the top", false, 100, -4},
        {"just off the bottom", false, 100, 363},
        {"most negative", false, INT_MIN, INT_MIN},
        {"most negative x", false, INT_MIN, 10},
        {"most negative y", false, 10, INT_MIN},
        {"large negative x", false, -2000000000, 100},
        {"largest", false, INT_MAX, INT_MAX},
        {"largest x less 2", false, INT_MAX - 2, 10},
        {"largest y less 1", false, 10, INT_MAX - 1},
        {"larger than the screen, over all four edges", true, -3, -2},
        {"larger than the screen, at the corner", true, 0, 0},
        {"larger than the screen, only its last pixel", true, -369, -365},
    };
    for (const Case& c : cases) {
        for (int transparent : {0, 1}) {
            SCOPED_TRACE(std::string(c.where) + ", transparent " + std::to_string(transparent));
            const Picture& picture = c.useBig ? big : small;
            Fill(kFill);
            EXPECT_EQ(0, DrawImage(c.x, c.y, c.useBig ? bigImage : smallImage, transparent));
            std::vector<uint32_t> want = Expected(Filled(), picture, c.x, c.y, 0, 0, picture.width,
                                                  picture.height, transparent != 0, false);
            const std::vector<uint32_t>& got = Show();
            EXPECT_TRUE(want == got) << FirstDifference(want, got);
        }
    }
}

// DrawImagePart: parts inside and partly or wholly outside the picture, zero
// and negative sizes, mirrored, at the screen's edges.
TEST_F(KitDrawing, PartsAreClippedToThePictureAndTheScreen)
{
    Picture picture = Pattern(5, 4);
    int image = Load("part.png", picture, false);
    struct Case {
        const char* what;
        int dx, dy, sx, sy, w, h, mirror;
    };
    const Case cases[] = {
        {"whole", 10, 10, 0, 0, 5, 4, 0},
        {"inner part", 10, 10, 1, 1, 3, 2, 0},
        {"height 0", 10, 10, 0, 0, 5, 0, 0},
        {"width 0", 10, 10, 0, 0, 0, 4, 0},
        {"negative size", 10, 10, 2, 2, -2, -2, 0},
        {"starting left of the picture", 10, 10, -2, 0, 4, 4, 0},
        {"starting above the picture", 10, 10, 0, -3, 5, 5, 0},
        {"running past the right", 10, 10, 3, 0, 5, 4, 0},
        {"running past the bottom", 10, 10, 0, 2, 5, 9, 0},
        {"wholly right of the picture", 10, 10, 5, 0, 3, 4, 0},
        {"wholly left of the picture", 10, 10, -10, 0, 5, 4, 0},
        {"largest size", 10, 10, 0, 0, INT_MAX, INT_MAX, 0},
        {"largest start", 10, 10, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0},
        {"most negative start", 10, 10, INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0},
        {"part over the left edge", -1, 10, 1, 0, 3, 4, 0},
        {"part over the bottom edge", 50, 361, 0, 1, 5, 3, 0},
        {"mirrored whole", 10, 10, 0, 0, 5, 4, 1},
        {"mirrored inner part", 10, 10, 1, 1, 3, 2, 1},
        {"mirrored, starting left of the picture", 10, 10, -2, 0, 4, 4, 1},
        {"mirrored, running past the right", 10, 10, 3, 0, 5, 4, 1},
        {"mirrored over the left edge", -2, 10, 0, 0, 5, 4, 1},
        {"mirrored over the right edge", 361, 10, 0, 0, 5, 4, 1},
        {"mirrored, part off both sides of the picture", -1, 10, -2, 0, 9, 4, 1},
        {"mirrored, height 0", 10, 10, 0, 0, 5, 0, 1},
        {"mirrored, largest size", 0, 0, 0, 0, INT_MAX, 4, 1},
    };
    for (const Case& c : cases) {
        for (int transparent : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + ", transparent " + std::to_string(transparent));
            Fill(kFill);
            DrawImagePart(c.dx, c.dy, c.sx, c.sy, c.w, c.h, image, transparent, c.mirror);
            std::vector<uint32_t> want = Expected(Filled(), picture, c.dx, c.dy, c.sx, c.sy, c.w,
                                                  c.h, transparent != 0, c.mirror != 0);
            const std::vector<uint32_t>& got = Show();
            EXPECT_TRUE(want == got) << FirstDifference(want, got);
        }
    }
}

// Tiles are views into one picture, cut row by row; a part of a tile never
// reaches into its neighbours, even where the picture goes on.
TEST_F(KitDrawing, TilesAreCutRowByRowAndPartsStayInsideTheirTile)
{
    // Tiles 3 wide and 2 high, so that a swapped width and height shows.
    Picture picture = Pattern(6, 4);
    WritePng(Path("grid.png"), picture.width, picture.height, picture.pixels, false);
    int tiles[4] = {0, 0, 0, 0};
    ASSERT_EQ(0, LoadImageTiles(Path("grid.png").c_str(), 4, 2, 2, 3, 2, tiles, 0));
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE("tile " + std::to_string(i));
        Picture tile = picture.Crop((i % 2) * 3, (i / 2) * 2, 3, 2);
        Fill(kFill);
        DrawImage(20, 30, tiles[i], 0);
        std::vector<uint32_t> want = Expected(Filled(), tile, 20, 30, 0, 0, 3, 2, false, false);
        const std::vector<uint32_t>& whole = Show();
        EXPECT_TRUE(want == whole) << FirstDifference(want, whole);

        // A part reaching one pixel beyond the tile on every side.
        for (int mirror : {0, 1}) {
            Fill(kFill);
            DrawImagePart(20, 30, -1, -1, 5, 4, tiles[i], 0, mirror);
            want = Expected(Filled(), tile, 20, 30, -1, -1, 5, 4, false, mirror != 0);
            const std::vector<uint32_t>& part = Show();
            EXPECT_TRUE(want == part) << "mirror " << mirror << ": " << FirstDifference(want, part);
        }
    }
    // Fewer tiles than the grid holds: still row by row.
    int three[3] = {0, 0, 0};
    ASSERT_EQ(0, LoadImageTiles(Path("grid.png").c_str(), 3, 2, 2, 3, 2, three, 0));
    Fill(kFill);
    DrawImage(0, 0, three[2], 0);
    std::vector<uint32_t> want =
        Expected(Filled(), picture.Crop(0, 2, 3, 2), 0, 0, 0, 0, 3, 2, false, false);
    const std::vector<uint32_t>& got = Show();
    EXPECT_TRUE(want == got) << FirstDifference(want, got);
}

// Within a frame the kit remembers which rows of a draw still show, for the
// next draw of the same picture rectangle at the same place. A draw of it
// elsewhere, or of another rectangle, size or kind at that place, must not
// take those rows over: in each scene the later draw loses rows that the
// earlier one still shows, to a cover or to rows of its own that are wholly
// transparent. Draws at the very same place share what they hide.
TEST_F(KitDrawing, RepeatedDrawsOfOnePictureShowTheirOwnRows)
{
    enum Which { SPRITE, GAPPY, COVER };
    Picture pictures[3] = {Pattern(5, 4), Pattern(5, 4), Pattern(9, 2)};
    // Keyed out wholly: row 2, and columns 3 and 4 of row 0.
    for (int x = 0; x < 5; x++) {
        pictures[GAPPY].pixels[2 * 5 + x] = 0xFF000000u;
    }
    pictures[GAPPY].pixels[3] = pictures[GAPPY].pixels[4] = 0xFF000000u;
    int images[3] = {Load("sprite.png", pictures[SPRITE], false), Load("gappy.png", pictures[GAPPY], false),
                     Load("cover.png", pictures[COVER], false)};
    struct Draw {
        Which which;
        int dx, dy, sx, sy, w, h, transparent, mirror;
    };
    struct Scene {
        const char* what;
        std::vector<Draw> draws;
    };
    const Scene scenes[] = {
        {"at the same x, the cover over the middle rows of the lower draw",
         {{SPRITE, 20, 30, 0, 0, 5, 4, 0, 0},
          {SPRITE, 20, 40, 0, 0, 5, 4, 0, 0},
          {COVER, 18, 41, 0, 0, 9, 2, 0, 0}}},
        {"at the same x, the cover over the middle rows of the upper draw, drawn last",
         {{SPRITE, 20, 40, 0, 0, 5, 4, 0, 0},
          {SPRITE, 20, 30, 0, 0, 5, 4, 0, 0},
          {COVER, 18, 31, 0, 0, 9, 2, 0, 0}}},
        {"at the same x, overlapping by two rows",
         {{SPRITE, 20, 30, 0, 0, 5, 4, 0, 0},
          {SPRITE, 20, 32, 0, 0, 5, 4, 0, 0},
          {COVER, 18, 33, 0, 0, 9, 2, 0, 0}}},
        {"at the same x, transparent",
         {{SPRITE, 20, 30, 0, 0, 5, 4, 1, 0},
          {SPRITE, 20, 40, 0, 0, 5, 4, 1, 0},
          {COVER, 18, 41, 0, 0, 9, 2, 0, 0}}},
        {"at the same x, mirrored transparent parts",
         {{SPRITE, 20, 30, 1, 0, 4, 4, 1, 1},
          {SPRITE, 20, 40, 1, 0, 4, 4, 1, 1},
          {COVER, 18, 41, 0, 0, 9, 2, 0, 0}}},
        {"at the same x, once cut by the top of the screen",
         {{SPRITE, 20, -1, 0, 0, 5, 4, 0, 0},
          {SPRITE, 20, 40, 0, 1, 5, 3, 0, 0},
          {COVER, 18, 40, 0, 0, 9, 2, 0, 0}}},
        {"at the same y",
         {{SPRITE, 20, 30, 0, 0, 5, 4, 0, 0},
          {SPRITE, 40, 30, 0, 0, 5, 4, 0, 0},
          {COVER, 38, 31, 0, 0, 9, 2, 0, 0}}},
        {"other rows of the picture at the same place",
         {{GAPPY, 20, 30, 0, 0, 5, 2, 1, 0},
          {GAPPY, 20, 30, 0, 2, 5, 2, 1, 0}}},
        {"other columns of the picture at the same place",
         {{GAPPY, 20, 30, 0, 0, 2, 4, 1, 0},
          {GAPPY, 20, 30, 3, 0, 2, 4, 1, 0}}},
        {"a narrower part at the same place",
         {{SPRITE, 20, 30, 0, 0, 5, 4, 0, 0},
          {SPRITE, 20, 30, 0, 0, 2, 4, 0, 0},
          {COVER, 20, 31, 0, 0, 2, 2, 0, 0}}},
        {"copied, then transparent at the same place",
         {{GAPPY, 20, 30, 0, 0, 5, 4, 0, 0},
          {GAPPY, 20, 30, 0, 0, 5, 4, 1, 0}}},
        {"the same place twice, the cover in between",
         {{SPRITE, 20, 30, 0, 0, 5, 4, 1, 0},
          {COVER, 18, 31, 0, 0, 9, 2, 0, 0},
          {SPRITE, 20, 30, 0, 0, 5, 4, 1, 0}}},
        {"the same place twice, the cover after both",
         {{SPRITE, 20, 30, 0, 0, 5, 4, 0, 0},
          {SPRITE, 20, 30, 0, 0, 5, 4, 0, 0},
          {COVER, 18, 31, 0, 0, 9, 2, 0, 0}}},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.what);
        Fill(kFill);
        std::vector<uint32_t> want = Filled();
        for (const Draw& d : scene.draws) {
            DrawImagePart(d.dx, d.dy, d.sx, d.sy, d.w, d.h, images[d.which], d.transparent, d.mirror);
            want = Expected(want, pictures[d.which], d.dx, d.dy, d.sx, d.sy, d.w, d.h, d.transparent != 0,
                            d.mirror != 0);
        }
        const std::vector<uint32_t>& got = Show();
        EXPECT_TRUE(want == got) << FirstDifference(want, got);
    }
}

TEST_F(KitDrawing, AFailedTileLoadLeavesMinusOneInEveryEntry)
{
    Picture picture = Pattern(6, 4);
    WritePng(Path("grid.png"), picture.width, picture.height, picture.pixels, false);
    WriteBytes(Path("broken.png"), {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0});
    struct Case {
        const char* what;
        const char* file;
        int total, columns, rows, tileWidth, tileHeight;
    };
    const Case cases[] = {
        {"missing file", "missing.png", 4, 2, 2, 3, 2},
        {"undecodable file", "broken.png", 4, 2, 2, 3, 2},
        {"tiles wider than the picture", "grid.png", 4, 2, 2, 4, 2},
        {"tiles taller than the picture", "grid.png", 4, 2, 2, 3, 3},
        {"more tiles than rows", "grid.png", 6, 2, 2, 3, 2},
        {"no columns", "grid.png", 4, 0, 2, 3, 2},
        {"no rows", "grid.png", 4, 2, 0, 3, 2},
        {"zero tile width", "grid.png", 4, 2, 2, 0, 2},
        {"negative tile height", "grid.png", 4, 2, 2, 3, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> handles(8, 777);
        EXPECT_EQ(-1, LoadImageTiles(Path(c.file).c_str(), c.total, c.columns, c.rows, c.tileWidth,
                                     c.tileHeight, handles.data(), 0));
        for (int i = 0; i < c.total; i++) {
            EXPECT_EQ(-1, handles[i]) << "entry " << i;
        }
        // And -1 draws nothing.
        Fill(kFill);
        DrawImage(0, 0, handles[0], 0);
        EXPECT_TRUE(Filled() == Show());
    }
}

// Four pixels of each kind of picture, drawn at (0, 0) over the fill colour
// with transparent 0 and with transparent 1.
TEST_F(KitDrawing, TransparencyFollowsAlphaTransparencyChunksOrTheBlackKey)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> write;
        uint32_t opaque[4], transparent[4];
    };
    const Case cases[] = {
        {"alpha channel",
         [](const std::string& path) {
             WritePng(path, 4, 1, {0x00123456, 0x80ABCDEF, 0xFF000000, 0xFF00FF00}, true);
         },
         // transparent 0 keeps the colour of even a wholly transparent pixel
         {0x123456, 0xABCDEF, 0x000000, 0x00FF00},
         // an opaque black pixel of a picture with alpha is drawn; 0xABCDEF
         // at alpha 128 over 0x405060: round((0xAB * 128 + 0x40 * 127) / 255)
         // = round(117.7) = 0x76, round(142.7) = 0x8F, round(167.8) = 0xA8
         {kFill, 0x768FA8, 0x000000, 0x00FF00}},
        {"palette with a transparency chunk",
         [](const std::string& path) {
             WritePalettePng(path, 4, 1, {0x00FF0000, 0xFF000000, 0x800000FF, 0xFF00FF00},
                             {0, 1, 2, 3}, true);
         },
         {0xFF0000, 0x000000, 0x0000FF, 0x00FF00},
         // 0x0000FF at alpha 128 over 0x405060: round(31.9) = 0x20,
         // round(39.8) = 0x28, round(175.8) = 0xB0
         {kFill, 0x000000, 0x2028B0, 0x00FF00}},
        {"RGB with a transparent colour",
         [](const std::string& path) {
             WriteKeyedRgbPng(path, 4, 1, {0x102030, 0x000000, 0x102031, 0xFFFFFF}, 0x102030);
         },
         {0x102030, 0x000000, 0x102031, 0xFFFFFF},
         {kFill, 0x000000, 0x102031, 0xFFFFFF}},
        {"opaque RGB",
         [](const std::string& path) {
             WritePng(path, 4, 1, {0xFF000000, 0xFF000001, 0xFF010000, 0xFFFFFFFF}, false);
         },
         {0x000000, 0x000001, 0x010000, 0xFFFFFF},
         // only pure black is skipped
         {kFill, 0x000001, 0x010000, 0xFFFFFF}},
        {"opaque palette",
         [](const std::string& path) {
             WritePalettePng(path, 4, 1, {0xFF000000, 0xFF000100, 0xFFFF0000, 0xFF00FF00},
                             {0, 1, 2, 3}, false);
         },
         {0x000000, 0x000100, 0xFF0000, 0x00FF00},
         {kFill, 0x000100, 0xFF0000, 0x00FF00}},
    };
    int index = 0;
    for (const Case& c : cases) {
        std::string path = Path("transparency-" + std::to_string(index++) + ".png");
        c.write(path);
        int image = LoadImageFile(path.c_str(), 0);
        ASSERT_GT(image, 0) << c.what;
        for (int transparent : {0, 1}) {
            for (int mirror : {0, 1}) {
                SCOPED_TRACE(std::string(c.what) + ", transparent " + std::to_string(transparent) +
                             ", mirror " + std::to_string(mirror));
                Fill(kFill);
                if (mirror) {
                    DrawImagePart(0, 0, 0, 0, 4, 1, image, transparent, 1);
                } else {
                    DrawImage(0, 0, image, transparent);
                }
                Show();
                const uint32_t* want = transparent ? c.transparent : c.opaque;
                for (int x = 0; x < 4; x++) {
                    EXPECT_EQ(Hex(want[mirror ? 3 - x : x]), Hex(ShownAt(x, 0))) << "pixel " << x;
                }
                EXPECT_EQ(Hex(kFill), Hex(ShownAt(4, 0))) << "nothing beyond the picture";
            }
        }
    }
}

// A blended channel is round((source * alpha + target * (255 - alpha)) / 255)
// exactly, never a step off. Each case is a grey row of nine pixels, so that
// it is painted both in a group of columns and alone at the row's end, with
// eight columns to a group and with four, as machines without AVX2 paint.
TEST_F(KitDrawing, BlendingRoundsToTheNearestValue)
{
    struct Case {
        uint32_t source, target, alpha, blended;
    };
    // The exact quotient is noted where it lies nearest a half, either way.
    const Case cases[] = {
        // alpha 0 leaves the target; 255 gives the source
        {255, 0, 0, 0},
        {200, 37, 0, 37},
        {200, 37, 255, 200},
        {0, 255, 255, 0},
        // alpha 1
        {255, 0, 1, 1},
        {128, 0, 1, 1},        // 0.502
        {127, 0, 1, 0},        // 0.498
        {0, 255, 1, 254},
        {0, 128, 1, 127},      // 127.498
        {0, 127, 1, 127},      // 126.502
        {255, 255, 1, 255},
        // about half and half
        {255, 0, 127, 127},
        {0, 255, 127, 128},
        {255, 0, 128, 128},
        {0, 255, 128, 127},
        {1, 0, 128, 1},        // 0.502
        {0, 1, 128, 0},        // 0.498
        {100, 200, 128, 150},  // 149.804
        {255, 255, 128, 255},
        // alpha 254
        {255, 0, 254, 254},
        {0, 255, 254, 1},
        {0, 128, 254, 1},      // 0.502
        {0, 127, 254, 0},      // 0.498
        {10, 20, 254, 10},     // 10.039
    };
    constexpr int kRow = 9;
    const int rows = (int)(sizeof cases / sizeof cases[0]);
    Picture over{kRow, rows, {}}, under{kRow, rows, {}};
    for (const Case& c : cases) {
        for (int x = 0; x < kRow; x++) {
            over.pixels.push_back(c.alpha << 24 | c.source * 0x010101u);
            under.pixels.push_back(0xFF000000u | c.target * 0x010101u);
        }
    }
    int overImage = Load("over.png", over, true);
    int underImage = Load("under.png", under, false);
    for (bool four : {false, true}) {
        kit::PaintInGroupsOfFourOnly(four);
        Fill(kFill);
        DrawImage(10, 20, underImage, 0);
        DrawImage(10, 20, overImage, 1);
        Show();
        for (int k = 0; k < rows; k++) {
            const Case& c = cases[k];
            std::string want, got;
            for (int x = 0; x < kRow; x++) {
                want += Hex(c.blended * 0x010101u) + " ";
                got += Hex(ShownAt(10 + x, 20 + k)) + " ";
            }
            EXPECT_EQ(want, got) << c.source << " at alpha " << c.alpha << " over " << c.target
                                 << (four ? ", four" : ", eight") << " columns to a group";
        }
    }
    kit::PaintInGroupsOfFourOnly(false);
}

// -1, 0, handles never issued and released ones draw nothing; a released
// tile takes nothing from the other tiles of its picture.
TEST_F(KitDrawing, InvalidHandlesDrawNothing)
{
    Picture picture = Pattern(6, 4);
    WritePng(Path("grid.png"), picture.width, picture.height, picture.pixels, false);
    int tiles[2] = {0, 0};
    ASSERT_EQ(0, LoadImageTiles(Path("grid.png").c_str(), 2, 2, 1, 3, 4, tiles, 0));
    int whole = Load("whole.png", picture, false);
    int released = Load("released.png", picture, false);
    EXPECT_EQ(0, ReleaseImage(released, 0));
    EXPECT_EQ(0, ReleaseImage(tiles[0], 0));
    EXPECT_EQ(-1, ReleaseImage(tiles[0], 0)) << "a second release does nothing";
    Fill(kFill);  // loads the fill picture: the newest handle

    int newest = std::max({whole, released, tiles[1], fillImage});
    const int invalid[] = {-1, 0, tiles[0], released, newest + 1, newest + 1000, INT_MIN, INT_MAX};
    for (int handle : invalid) {
        SCOPED_TRACE("handle " + std::to_string(handle));
        Fill(kFill);
        EXPECT_EQ(-1, DrawImage(0, 0, handle, 0));
        EXPECT_EQ(-1, DrawImage(10, 10, handle, 1));
        EXPECT_EQ(-1, DrawImagePart(0, 0, 0, 0, 3, 4, handle, 0, 0));
        EXPECT_EQ(-1, DrawImagePart(10, 10, 0, 0, 3, 4, handle, 1, 1));
        const std::vector<uint32_t>& got = Show();
        EXPECT_TRUE(Filled() == got) << FirstDifference(Filled(), got);
        EXPECT_EQ(-1, ReleaseImage(handle, 0));
    }

    // The picture lives on in its other tile and in the other whole image.
    Fill(kFill);
    DrawImage(0, 0, tiles[1], 0);
    DrawImage(10, 0, whole, 0);
    std::vector<uint32_t> want = Expected(Filled(), picture.Crop(3, 0, 3, 4), 0, 0, 0, 0, 3, 4, false, false);
    want = Expected(want, picture, 10, 0, 0, 0, 6, 4, false, false);
    const std::vector<uint32_t>& got = Show();
    EXPECT_TRUE(want == got) << FirstDifference(want, got);
}

}  // namespace
