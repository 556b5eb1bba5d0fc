// A picture as the tests and tools hold it, and how two screens differ.
#ifndef SHOOTER_SUPPORT_PICTURE_H
#define SHOOTER_SUPPORT_PICTURE_H

#include <stdint.h>

#include <string>
#include <vector>

// Pixels 0xAARRGGBB, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
    // The w x h rectangle at (x, y), which must lie inside.
    Picture Crop(int x, int y, int w, int h) const;
    bool operator==(const Picture& other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
    bool operator!=(const Picture& other) const { return !(*this == other); }
};

// Six hex digits, "RRGGBB" (more when alpha is set).
std::string Hex(uint32_t value);

// The first pixel where two screens of `width` columns differ, for a
// readable failure: "at (x, y): want RRGGBB, got RRGGBB", or "none".
std::string FirstDifference(const std::vector<uint32_t>& want, const std::vector<uint32_t>& got, int width);

#endif
