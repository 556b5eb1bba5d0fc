// The second pass of the resolve: painting the rows that show.
#ifndef SHOOTER_PLATFORM_PAINT_ROWS_H
#define SHOOTER_PLATFORM_PAINT_ROWS_H

#include <stdint.h>

#include "draw_list.h"

namespace kit {

// round((source * alpha + target * (255 - alpha)) / 255) for one channel.
// Exact for alpha 0 (target) and 255 (source) as well.
inline uint32_t BlendChannel(uint32_t source, uint32_t target, uint32_t alpha)
{
    uint32_t sum = source * alpha + target * (255 - alpha) + 128;
    return (sum + (sum >> 8)) >> 8;
}

// Paints the rows that the first pass found (FindVisibleRows) onto the
// screen, from the first draw to the last: in each row the columns that
// its bits mark, copied or blended by alpha.
//
// Columns go in groups of four or eight from the draw's first one, and a
// group is painted whole when any of its columns shows. That leaves the
// picture as if only the marked columns were painted: an unmarked column
// either has alpha 0, which blends to the target unchanged, or lies under an
// opaque pixel of a later draw, which is painted after this one and
// overwrites it.
void PaintVisibleRows(const PageArray<DrawCommand>& commands, const PageArray<uint64_t>& visible,
                      Screen* screen);

// Keeps to groups of four even where AVX2 allows eight, so that a check can
// try the painting of machines without AVX2 on one that has it.
void PaintInGroupsOfFourOnly(bool onlyFour);

}  // namespace kit

#endif
