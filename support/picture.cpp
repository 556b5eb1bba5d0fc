/*
 * Copies a rectangle out of a picture and puts into words the first pixel where two screens
 * differ, for readable test failures.
 */
#include "picture.h"

#include <stdio.h>

Picture Picture::Crop(int x, int y, int w, int h) const
{
    Picture part{w, h, {}};
    part.pixels.reserve((size_t)w * h);
    for (int row = 0; row < h; row++) {
        for (int column = 0; column < w; column++) {
            part.pixels.push_back(At(x + column, y + row));
        }
    }
    return part;
}

std::string Hex(uint32_t value)
{
    char text[16];
    snprintf(text, sizeof text, "%06X", value);
    return text;
}

std::string FirstDifference(const std::vector<uint32_t>& want, const std::vector<uint32_t>& got, int width)
{
    for (size_t i = 0; i < want.size() && i < got.size(); i++) {
        if (want[i] != got[i]) {
            // Index to position: on a 320-wide screen i = 650 is (650 % 320, 650 / 320) = (10, 2).
            return "at (" + std::to_string(i % (size_t)width) + ", " + std::to_string(i / (size_t)width) +
                   "): want " + Hex(want[i]) + ", got " + Hex(got[i]);
        }
    }
    // Sizes are compared only once the shared pixels all match, so a pixel difference is reported
    // first.
    if (want.size() != got.size()) {
        return "sizes differ: want " + std::to_string(want.size()) + " pixels, got " +
               std::to_string(got.size());
    }
    return "none";
}
