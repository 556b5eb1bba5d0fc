// The recorded frame and its painting onto the back screen.
//
// Resolving runs in two passes over the frame's draws. The first
// (visible_rows.cpp) goes from the last draw to the first and keeps one bit
// per screen pixel, set once a later draw has put an opaque pixel there, so
// that nothing drawn before can show through. For every row of every draw
// it notes which of its pixels still show; rows with none are dropped. The
// second (paint_rows.cpp) paints the noted pixels from the first draw to
// the last with the usual rules (copy, or blend by alpha), so every pixel
// gets exactly the operations that drawing in call order would give it from
// its topmost opaque pixel up.
#include "compositor.h"

#include "draw_list.h"
#include "paint_rows.h"

#include <string.h>

#include <algorithm>
#include <unordered_set>

namespace kit {

namespace {

struct Frame {
    PageArray<DrawCommand> commands;
    bool cleared = false;
    // The pictures the commands point into, kept alive until painted even
    // if their images are released in between.
    std::vector<std::shared_ptr<const Picture>> held;
    std::unordered_set<const Picture*> heldSet;
    const Picture* lastHeld = nullptr;
    // Scratch of the resolve, kept to reuse its memory: the screen's
    // coverage bits, and the rows that show.
    PageArray<uint64_t> covered;
    PageArray<uint64_t> visible;
};
Frame frame;

const PictureMasks* MasksOf(const Picture& picture)
{
    if (picture.masks == nullptr) {
        auto masks = std::make_shared<PictureMasks>();
        masks->stride = (picture.width + 63) / 64 + 2;
        size_t size = (size_t)picture.height * masks->stride;
        masks->nonzero.assign(size, 0);
        masks->opaque.assign(size, 0);
        for (int y = 0; y < picture.height; y++) {
            uint64_t* nonzero = masks->nonzero.data() + (size_t)y * masks->stride + 1;
            uint64_t* opaque = masks->opaque.data() + (size_t)y * masks->stride + 1;
            const uint32_t* pixels = picture.pixels.data() + (size_t)y * picture.width;
            for (int x = 0; x < picture.width; x++) {
                uint32_t alpha = pixels[x] >> 24;
                uint64_t bit = 1ull << (x & 63);
                if (alpha != 0) {
                    nonzero[x >> 6] |= bit;
                }
                if (alpha == 255) {
                    opaque[x >> 6] |= bit;
                }
            }
        }
        picture.masks = std::move(masks);
    }
    return picture.masks.get();
}

void Hold(const std::shared_ptr<const Picture>& picture)
{
    if (picture.get() == frame.lastHeld) {
        return;
    }
    frame.lastHeld = picture.get();
    if (frame.heldSet.insert(picture.get()).second) {
        frame.held.push_back(picture);
    }
}

void Forget()
{
    frame.commands.clear();
    frame.cleared = false;
    frame.held.clear();
    frame.heldSet.clear();
    frame.lastHeld = nullptr;
}

// Black where no draw of the frame puts an opaque pixel, after a clear.
void FillUncoveredRows(const uint64_t* covered, int coverStride)
{
    int width = backScreen.width;
    int words = (width + 63) / 64;
    uint64_t lastRange = width % 64 != 0 ? (1ull << (width % 64)) - 1 : ~0ull;
    for (int y = 0; y < backScreen.height; y++) {
        const uint64_t* cover = covered + (size_t)y * coverStride;
        bool whole = true;
        for (int word = 0; word < words && whole; word++) {
            uint64_t range = word == words - 1 ? lastRange : ~0ull;
            whole = (cover[word] & range) == range;
        }
        if (!whole) {
            memset(backScreen.pixels.data() + (size_t)y * width, 0, (size_t)width * sizeof(uint32_t));
        }
    }
}

}  // namespace

void RecordClear()
{
    Forget();
    frame.cleared = true;
}

void RecordDraw(const Image& image, int dx, int dy, int sx, int sy, int w, int h,
                bool transparent, bool mirror)
{
    if (w <= 0 || h <= 0 || image.picture == nullptr) {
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
    if (!frame.commands.Reserve(1)) {
        return;  // no memory: the draw is lost
    }
    DrawCommand command;
    command.picture = image.picture.get();
    command.masks = MasksOf(*image.picture);
    command.x = (int)(targetLeft + clipLeft);
    command.y = (int)(targetTop + clipTop);
    command.columns = (int)(width - clipLeft - clipRight);
    command.rows = (int)(height - clipTop - clipBottom);
    command.row = (int)(image.y + top + clipTop);
    command.column = (int)(mirror ? image.x + right - 1 - clipLeft : image.x + left + clipLeft);
    command.transparent = transparent;
    command.mirror = mirror;
    Hold(image.picture);
    frame.commands.Append(command);
}

void ResolveBackScreen()
{
    if (frame.commands.size() == 0 && !frame.cleared) {
        return;
    }
    Screen& screen = backScreen;
    // Draws recorded before the kit started, or for a screen of another
    // size, have nothing to land on.
    if (screen.width <= 0 || screen.height <= 0 ||
        screen.pixels.size() != (size_t)screen.width * screen.height) {
        Forget();
        return;
    }
    // One padding word per row for the windows that reach past its end.
    int coverStride = (screen.width + 63) / 64 + 1;
    if (!frame.covered.AssignZeros((size_t)coverStride * screen.height)) {
        Forget();
        return;
    }
    frame.visible.clear();
    FindVisibleRows(frame.commands, frame.covered.data(), coverStride, &frame.visible);
    if (frame.cleared) {
        FillUncoveredRows(frame.covered.data(), coverStride);
    }
    PaintVisibleRows(frame.commands, frame.visible, &backScreen);
    Forget();
}

}  // namespace kit
