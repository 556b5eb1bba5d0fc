// Fuzzes the kit's PNG loader: the decoder itself, then the game's own calls
// (LoadImageFile, LoadImageTiles, DrawImage) on the same bytes as a file.
// Any crash, sanitizer report, leak, hang or oversized allocation is a fault;
// so is a picture that breaks the decoder's promises.
#include "fuzz_support.h"
#include "kit.h"
#include "kit_internal.h"

#include <stddef.h>
#include <stdint.h>

namespace {

// The game's four tile layouts: total, columns, rows, tile width, height.
const int kLayouts[][5] = {{2, 2, 1, 12, 196}, {2, 2, 1, 32, 71}, {3, 3, 1, 48, 48}, {10, 10, 1, 7, 11}};

// The game's largest picture fills the screen.
constexpr size_t kScreenPixels = 364 * 363;

void CheckPicture(const kit::Picture& picture)
{
    Require(picture.width >= 1 && picture.width <= kit::kMaxScreenSide, "width out of range");
    Require(picture.height >= 1 && picture.height <= kit::kMaxScreenSide, "height out of range");
    Require(picture.pixels.size() == (size_t)picture.width * picture.height, "pixel count");
    if (!picture.hasAlpha) {
        // Without alpha, the alpha byte is the black key: 0 or 255 only.
        for (uint32_t pixel : picture.pixels) {
            uint32_t alpha = pixel >> 24;
            Require(alpha == (((pixel & 0xFFFFFFu) == 0) ? 0u : 255u), "colour key");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrepareFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::shared_ptr<kit::Picture> picture = kit::DecodePng(data, size);
    if (picture == nullptr) {
        return 0;
    }
    CheckPicture(*picture);

    // The game's calls decode the file twice more: worth it for pictures of
    // the sizes the game uses, not for larger ones that only cost time.
    if (picture->pixels.size() > kScreenPixels) {
        return 0;
    }
    const char* path = WriteInputFile(data, size);
    int image = LoadImageFile(path, 0);
    Require(image != -1, "LoadImageFile refuses what the decoder takes");
    const int* layout = kLayouts[size % 4];
    int tiles[10];
    int result = LoadImageTiles(path, layout[0], layout[1], layout[2], layout[3], layout[4], tiles, 0);
    Require(result == 0 || result == -1, "tile result");
    for (int i = 0; i < layout[0]; i++) {
        Require(result == 0 ? kit::FindImage(tiles[i]) != nullptr : tiles[i] == -1, "tile handles");
    }
    // Drawn somewhere around the screen, partly off it as often as not, and
    // painted as a present would; that also lets go of the pictures.
    int x = (int)(size % 499) - 100;
    int y = (int)(size % 467) - 100;
    ClearDrawTarget();
    DrawImage(x, y, image, (int)(size & 1));
    DrawImage(-x, y, tiles[0], 1);
    DrawImagePart(x, -y, 3, 2, 40, 30, image, 1, 1);
    kit::ResolveBackScreen();
    kit::ReleaseAllImages();
    return 0;
}
