// The frame's drawing, kept as a list and painted onto the back screen in one
// go when something reads it.
//
// Drawing into the back screen call by call costs every pixel of every image,
// even where later images cover it. Instead each draw is clipped and recorded;
// resolving walks the list from the last draw to the first with a mask of
// pixels that later opaque pixels already cover, drops what is hidden, and
// then paints what is left from the first draw to the last. The result is
// bit for bit what drawing every image in call order gives.
#ifndef SHOOTER_PLATFORM_COMPOSITOR_H
#define SHOOTER_PLATFORM_COMPOSITOR_H

#include "kit_internal.h"

namespace kit {

// Everything drawn so far is forgotten: the back screen is black.
void RecordClear();

// The w x h rectangle at (sx, sy) of the image's own area, drawn with its
// top-left corner at (dx, dy); with a mirror, target column j shows source
// column sx + w - 1 - j. Any argument may lie partly or wholly off the image
// or the screen.
void RecordDraw(const Image& image, int dx, int dy, int sx, int sy, int w, int h,
                bool transparent, bool mirror);

}  // namespace kit

#endif
