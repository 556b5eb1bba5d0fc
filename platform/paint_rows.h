// Painting one row of a recorded draw onto the back screen.
#ifndef SHOOTER_PLATFORM_PAINT_ROWS_H
#define SHOOTER_PLATFORM_PAINT_ROWS_H

#include <stdint.h>

namespace kit {

// round((source * alpha + target * (255 - alpha)) / 255) for one channel.
// Exact for alpha 0 (target) and 255 (source) as well.
inline uint32_t BlendChannel(uint32_t source, uint32_t target, uint32_t alpha)
{
    uint32_t sum = source * alpha + target * (255 - alpha) + 128;
    return (sum + (sum >> 8)) >> 8;
}

// Paints the columns of one draw row that `shows` marks. `source` is the
// picture row; draw column j shows picture column `column` + j, or
// `column` - j with a mirror. `target` is the screen row at the draw's first
// column. `shows` holds one bit per draw column, 64 to a word.
//
// Columns go in groups of four from the draw's first one, and a group is
// painted whole when any of its columns shows. That leaves the picture as
// if only the marked columns were painted: an unmarked column either has
// alpha 0, which blends to the target unchanged, or lies under an opaque
// pixel of a later draw, which is painted after this one and overwrites it.
void PaintDrawRow(const uint32_t* source, int column, bool mirror, bool transparent, uint32_t* target,
                  int columns, const uint64_t* shows);

}  // namespace kit

#endif
