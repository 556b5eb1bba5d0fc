// What the compositor's files share: a picture's alpha masks and a
// recorded draw.
#ifndef SHOOTER_PLATFORM_DRAW_LIST_H
#define SHOOTER_PLATFORM_DRAW_LIST_H

#include "kit_internal.h"
#include "page_array.h"

namespace kit {

// One bit per pixel, 64 to a word, each row padded with a zero word on
// either side so that a 64-bit window may start up to 63 bits off the row.
struct PictureMasks {
    int stride = 0;
    std::vector<uint64_t> nonzero;  // alpha is not 0: the pixel draws
    std::vector<uint64_t> opaque;   // alpha is 255: the pixel hides what lies below

    const uint64_t* NonzeroRow(int row) const { return nonzero.data() + (size_t)row * stride + 1; }
    const uint64_t* OpaqueRow(int row) const { return opaque.data() + (size_t)row * stride + 1; }
};

// One recorded draw, already clipped to the picture and the screen.
struct DrawCommand {
    const Picture* picture;
    const PictureMasks* masks;
    int x, y;           // screen position of the first drawn pixel
    int columns, rows;  // size drawn
    int column, row;    // the picture pixel that lands on (x, y)
    bool transparent;
    bool mirror;        // draw column j shows picture column `column` - j
};

// The first pass of the resolve: walks the draws from the last to the first
// over `covered` (one bit per screen pixel, zero at the start, rows of
// coverStride words with a spare word at the end) and appends to `visible`,
// for every draw row with pixels that no later opaque pixel hides, those
// pixels as draw-relative bits (one word per 64 columns) followed by a tag:
// draw index << 32 | screen row << 16 | number of words. A draw for which
// memory runs out is left out.
void FindVisibleRows(const PageArray<DrawCommand>& commands, uint64_t* covered, int coverStride,
                     PageArray<uint64_t>* visible);

}  // namespace kit

#endif
