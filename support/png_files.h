// PNG files read and written through libpng.
#ifndef SHOOTER_SUPPORT_PNG_FILES_H
#define SHOOTER_SUPPORT_PNG_FILES_H

#include <stdint.h>

#include <string>
#include <vector>

#include "bytes.h"
#include "picture.h"

// Any PNG as 8-bit pixels (alpha 255 where the file has none). When
// `fileFormat` is given it receives what the file itself holds, as libpng's
// PNG_FORMAT_ flags. False when the file cannot be read.
bool LoadPng(const std::string& path, Picture* picture, uint32_t* fileFormat = nullptr);

// 0xAARRGGBB pixels as an 8-bit RGBA PNG, or RGB leaving out the alpha.
// False when the file cannot be written.
bool SavePng(const std::string& path, int width, int height, const uint32_t* pixels, bool withAlpha);
inline bool SavePng(const std::string& path, const Picture& picture, bool withAlpha)
{
    return SavePng(path, picture.width, picture.height, picture.pixels.data(), withAlpha);
}

// An 8-bit PNG given row by row, for what SavePng never writes: a palette,
// a transparent colour, the smallest file.
struct PngRows {
    enum Colours { RGB, RGBA, PALETTE };
    int width = 0, height = 0;
    Colours colours = RGB;
    Bytes samples;  // row after row: 3, 4 or 1 (an index) bytes a pixel
    // PALETTE: the entries, 0xAARRGGBB. With paletteAlphas their alphas go
    // into a tRNS chunk, the opaque entries at its end left out as encoders do.
    std::vector<uint32_t> palette;
    bool paletteAlphas = false;
    // RGB: a tRNS chunk naming this colour (0xRRGGBB) transparent.
    bool keyed = false;
    uint32_t key = 0;
    // Deflate at level 9 and every filter tried on each row.
    bool smallest = false;
};
bool SavePngRows(const std::string& path, const PngRows& rows);

#endif
