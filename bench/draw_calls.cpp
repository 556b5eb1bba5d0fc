/*
 * Replays a frame's traced draw calls in two ways: PlayOnKit hands each DrawCall to the kit's own
 * drawing functions, while PlayOnReference paints it with a per-pixel Blit into a plain vector of
 * 0x00RRGGBB pixels. TraceImages first replays the trace's image loads in a running kit and checks
 * that each gives the traced result. It keeps a map from trace name to the new handle, so that
 * Parse can turn draw lines into DrawCalls with live handles. Both painters look their images up
 * through kit::FindImage, so Load must run before either plays.
 */
#include "draw_calls.h"

#include "kit.h"

#include <algorithm>
#include <sstream>

namespace {

// The nearest whole number to (source * alpha + target * (255 - alpha)) / 255:
// the quotient plus a half, rounded down. (It is never exactly a half, 255
// being odd.)
uint32_t BlendChannel(uint32_t source, uint32_t target, uint32_t alpha)
{
    // Worked example: source 200, target 100, alpha 128 gives sum 38300; (76600 + 255) / 510 =
    // 150, the nearest whole number to 150.196. At most 255 * 255 = 65025, so the sum never
    // overflows. Alpha 0 returns the target and alpha 255 the source, exactly.
    uint32_t sum = source * alpha + target * (255 - alpha);
    return (2 * sum + 255) / (2 * 255);
}

// A picture without alpha keys out pure black and is opaque elsewhere.
uint32_t AlphaOf(const kit::Picture& picture, uint32_t pixel)
{
    if (picture.hasAlpha) {
        return pixel >> 24;
    }
    return (pixel & 0x00FFFFFFu) == 0 ? 0 : 255;
}

// Draws the w x h rectangle at (sx, sy) of the image with its top-left
// corner at (dx, dy), one screen pixel at a time: screen pixel
// (dx + j, dy + i) shows image pixel (sx + j, sy + i), or (sx + w - 1 - j,
// sy + i) mirrored, when that lies inside the image; only the screen's
// pixels are drawn. Copied, or blended by the pixel's alpha.
void Blit(const kit::Image& image, std::vector<uint32_t>* screen, int screenWidth, int screenHeight,
          int dx, int dy, int sx, int sy, int w, int h, bool transparent, bool mirror)
{
    const kit::Picture& picture = *image.picture;
    // Clipping is done in long long so that positions near INT_MIN or INT_MAX cannot overflow. For
    // example, dx = INT_MAX with w = 10 gives left = INT_MAX and right = screenWidth, so no column
    // is drawn.
    long long left = std::max<long long>(dx, 0), right = std::min<long long>((long long)dx + w, screenWidth);
    long long top = std::max<long long>(dy, 0), bottom = std::min<long long>((long long)dy + h, screenHeight);
    for (long long y = top; y < bottom; y++) {
        for (long long x = left; x < right; x++) {
            long long j = x - dx, i = y - dy;
            // Mirroring maps j = 0 to the part's last column. With sx = 4 and w = 3, screen
            // offsets 0, 1, 2 read columns 6, 5, 4.
            long long column = mirror ? (long long)sx + w - 1 - j : (long long)sx + j;
            long long row = (long long)sy + i;
            // A source pixel outside the image's own width and height leaves the screen pixel as
            // it was, so a part reaching past the image draws only its overlap.
            if (column < 0 || column >= image.width || row < 0 || row >= image.height) {
                continue;
            }
            // The image is a rectangle at (image.x, image.y) inside a possibly shared picture, so
            // rows are indexed by the picture's width, not the image's.
            uint32_t pixel = picture.pixels[(size_t)(image.y + row) * picture.width + (size_t)(image.x + column)];
            uint32_t& target = (*screen)[(size_t)y * screenWidth + (size_t)x];
            if (!transparent) {
                // A copy drops the alpha byte, keeping the screen in 0x00RRGGBB form.
                target = pixel & 0x00FFFFFFu;
                continue;
            }
            uint32_t alpha = AlphaOf(picture, pixel);
            uint32_t blended = 0;
            // Only the three colour channels are blended; the result's top byte stays 0.
            for (int shift = 0; shift < 24; shift += 8) {
                blended |= BlendChannel((pixel >> shift) & 0xFF, (target >> shift) & 0xFF, alpha) << shift;
            }
            target = blended;
        }
    }
}

// Splits on any whitespace; an empty or blank line gives no words.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

}  // namespace

void PlayOnKit(const DrawCall& call)
{
    switch (call.kind) {
    case DrawCall::CLEAR: ClearDrawTarget(); break;
    case DrawCall::IMAGE: DrawImage(call.dx, call.dy, call.image, call.transparent); break;
    case DrawCall::PART:
        DrawImagePart(call.dx, call.dy, call.sx, call.sy, call.w, call.h, call.image, call.transparent,
                      call.mirror);
        break;
    }
}

void PlayOnReference(const DrawCall& call, std::vector<uint32_t>* screen, int width, int height)
{
    if (call.kind == DrawCall::CLEAR) {
        // A clear paints every pixel black (0).
        std::fill(screen->begin(), screen->end(), 0u);
        return;
    }
    const kit::Image* image = kit::FindImage(call.image);
    // A handle the kit cannot find draws nothing here.
    if (image == nullptr) {
        return;
    }
    if (call.kind == DrawCall::IMAGE) {
        // A whole image is drawn as an unmirrored part from (0, 0) of the image's full size.
        Blit(*image, screen, width, height, call.dx, call.dy, 0, 0, image->width, image->height,
             call.transparent != 0, false);
    } else {
        Blit(*image, screen, width, height, call.dx, call.dy, call.sx, call.sy, call.w, call.h,
             call.transparent != 0, call.mirror != 0);
    }
}

bool TraceImages::Load(const std::vector<std::string>& loadLines)
{
    for (const std::string& line : loadLines) {
        std::vector<std::string> words = Words(line);
        // A load line must have exactly five words. The traced result in words[4] is the image's
        // name, or "-1" when the handle was not positive, and it is compared with what this kit
        // gives. Lines of any other shape are skipped.
        if (words.size() == 5 && words[0] == "LoadImageFile") {
            int handle = LoadImageFile(words[1].c_str(), std::stoi(words[2]));
            if ((handle > 0 ? kit::ImageName(handle) : std::string("-1")) != words[4]) {
                return false;
            }
            // Loading the same path again overwrites its handle with the newer one.
            handles_[words[1]] = handle;
        } else if (words.size() == 10 && words[0] == "LoadImageTiles") {
            int total = std::stoi(words[2]);
            // A negative count gives an empty tile array.
            std::vector<int> tiles((size_t)std::max(total, 0));
            int result = LoadImageTiles(words[1].c_str(), total, std::stoi(words[3]), std::stoi(words[4]),
                                        std::stoi(words[5]), std::stoi(words[6]), tiles.data(),
                                        std::stoi(words[7]));
            if (std::to_string(result) != words[9]) {
                return false;
            }
            // Each tile is recorded under "path#index", and only when the load returned 0.
            for (int i = 0; i < total && result == 0; i++) {
                handles_[words[1] + "#" + std::to_string(i)] = tiles[(size_t)i];
            }
        }
    }
    return true;
}

bool TraceImages::Parse(const std::string& line, DrawCall* call) const
{
    std::vector<std::string> words = Words(line);
    // A name the trace never loaded maps to -1.
    auto handle = [this](const std::string& name) {
        auto found = handles_.find(name);
        return found == handles_.end() ? -1 : found->second;
    };
    *call = DrawCall();
    if (words.size() == 1 && words[0] == "ClearDrawTarget") {
        call->kind = DrawCall::CLEAR;
        return true;
    }
    // A malformed number throws from std::stoi rather than making Parse return false.
    if (words.size() == 5 && words[0] == "DrawImage") {
        call->kind = DrawCall::IMAGE;
        call->dx = std::stoi(words[1]);
        call->dy = std::stoi(words[2]);
        call->image = handle(words[3]);
        call->transparent = std::stoi(words[4]);
        return true;
    }
    if (words.size() == 10 && words[0] == "DrawImagePart") {
        call->kind = DrawCall::PART;
        call->dx = std::stoi(words[1]);
        call->dy = std::stoi(words[2]);
        call->sx = std::stoi(words[3]);
        call->sy = std::stoi(words[4]);
        call->w = std::stoi(words[5]);
        call->h = std::stoi(words[6]);
        call->image = handle(words[7]);
        call->transparent = std::stoi(words[8]);
        call->mirror = std::stoi(words[9]);
        return true;
    }
    // Any other line, or a known word with the wrong number of fields, is rejected.
    return false;
}
