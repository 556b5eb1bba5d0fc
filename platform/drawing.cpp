// Drawing onto the back screen.
#include "kit.h"
#include "kit_internal.h"

#include <algorithm>

namespace kit {

Screen backScreen;

namespace {

// round((source * alpha + target * (255 - alpha)) / 255) for one channel.
inline uint32_t BlendChannel(uint32_t source, uint32_t target, uint32_t alpha)
{
    uint32_t sum = source * alpha + target * (255 - alpha) + 128;
    return (sum + (sum >> 8)) >> 8;
}

inline uint32_t Blend(uint32_t source, uint32_t target)
{
    uint32_t alpha = source >> 24;
    if (alpha == 255) {
        return source & 0x00FFFFFFu;
    }
    if (alpha == 0) {
        return target;
    }
    uint32_t red = BlendChannel((source >> 16) & 0xFF, (target >> 16) & 0xFF, alpha);
    uint32_t green = BlendChannel((source >> 8) & 0xFF, (target >> 8) & 0xFF, alpha);
    uint32_t blue = BlendChannel(source & 0xFF, target & 0xFF, alpha);
    return (red << 16) | (green << 8) | blue;
}

// Draws the w x h rectangle at (sx, sy) of the image's own area at (dx, dy).
// Every argument may lie partly or wholly off the image or the screen.
void Blit(const Image& image, int dx, int dy, int sx, int sy, int w, int h, bool transparent,
          bool mirror)
{
    if (w <= 0 || h <= 0) {
        return;
    }
    // Clip the source rectangle to the image's area, moving the target along.
    // With a mirror the source columns run backwards across the target.
    long long left = sx, top = sy, right = (long long)sx + w, bottom = (long long)sy + h;
    long long targetLeft = dx, targetTop = dy;
    if (top < 0) {
        targetTop -= top;
        top = 0;
    }
    bottom = std::min<long long>(bottom, image.height);
    if (!mirror) {
        if (left < 0) {
            targetLeft -= left;
            left = 0;
        }
        right = std::min<long long>(right, image.width);
    } else {
        if (right > image.width) {
            targetLeft += right - image.width;
            right = image.width;
        }
        left = std::max<long long>(left, 0);
    }
    // Then clip the target to the screen.
    long long width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0) {
        return;
    }
    long long clipLeft = std::max<long long>(0, -targetLeft);
    long long clipTop = std::max<long long>(0, -targetTop);
    long long clipRight = std::max<long long>(0, targetLeft + width - backScreen.width);
    long long clipBottom = std::max<long long>(0, targetTop + height - backScreen.height);
    if (clipLeft + clipRight >= width || clipTop + clipBottom >= height) {
        return;
    }
    int columns = (int)(width - clipLeft - clipRight);
    int rowsDrawn = (int)(height - clipTop - clipBottom);
    const Picture& picture = *image.picture;
    for (int row = 0; row < rowsDrawn; row++) {
        const uint32_t* source = picture.pixels.data() +
                                 (size_t)(image.y + top + clipTop + row) * picture.width + image.x;
        uint32_t* target = backScreen.pixels.data() +
                           (size_t)(targetTop + clipTop + row) * backScreen.width + targetLeft + clipLeft;
        if (!mirror) {
            source += left + clipLeft;
            if (transparent) {
                for (int i = 0; i < columns; i++) {
                    target[i] = Blend(source[i], target[i]);
                }
            } else {
                for (int i = 0; i < columns; i++) {
                    target[i] = source[i] & 0x00FFFFFFu;
                }
            }
        } else {
            // Target column i shows source column right - 1 - (clipLeft + i).
            source += right - 1 - clipLeft;
            for (int i = 0; i < columns; i++) {
                uint32_t pixel = *(source - i);
                target[i] = transparent ? Blend(pixel, target[i]) : (pixel & 0x00FFFFFFu);
            }
        }
    }
}

}  // namespace

}  // namespace kit

using namespace kit;

int ClearDrawTarget(void)
{
    if (Tracing()) {
        Trace("ClearDrawTarget");
    }
    std::fill(backScreen.pixels.begin(), backScreen.pixels.end(), 0u);
    return 0;
}

int DrawImage(int x, int y, int image, int transparent)
{
    if (Tracing()) {
        Trace("DrawImage " + std::to_string(x) + " " + std::to_string(y) + " " + ImageName(image) +
              " " + std::to_string(transparent));
    }
    const Image* found = FindImage(image);
    if (found == nullptr) {
        return -1;
    }
    Blit(*found, x, y, 0, 0, found->width, found->height, transparent != 0, false);
    return 0;
}

int DrawImagePart(int dx, int dy, int sx, int sy, int w, int h, int image, int transparent,
                  int mirror)
{
    if (Tracing()) {
        Trace("DrawImagePart " + std::to_string(dx) + " " + std::to_string(dy) + " " +
              std::to_string(sx) + " " + std::to_string(sy) + " " + std::to_string(w) + " " +
              std::to_string(h) + " " + ImageName(image) + " " + std::to_string(transparent) + " " +
              std::to_string(mirror));
    }
    const Image* found = FindImage(image);
    if (found == nullptr) {
        return -1;
    }
    Blit(*found, dx, dy, sx, sy, w, h, transparent != 0, mirror != 0);
    return 0;
}
