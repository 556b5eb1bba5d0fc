// Drawing onto the back screen: the calls are recorded and painted when the
// back screen is read (compositor.h).
#include "kit.h"
#include "compositor.h"

namespace kit {

// Public drawing calls: each writes a trace line when tracing is on, then records a clear or a
// draw through RecordClear or RecordDraw instead of painting, so backScreen's pixels change only
// when ResolveBackScreen runs. An image handle that FindImage rejects (0, -1 from a failed load,
// or a released one) returns -1 and records nothing, though its trace line, naming it "-1", is
// still written.
Screen backScreen;

}  // namespace kit

using namespace kit;

int ClearDrawTarget(void)
{
    if (Tracing()) {
        Trace("ClearDrawTarget");
    }
    RecordClear();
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
    // The whole image: source corner 0, 0 and its full size, never mirrored.
    RecordDraw(*found, x, y, 0, 0, found->width, found->height, transparent != 0, false);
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
    RecordDraw(*found, dx, dy, sx, sy, w, h, transparent != 0, mirror != 0);
    return 0;
}
