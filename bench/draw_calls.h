// A frame's drawing as a list of kit calls, and three ways to paint it: the
// kit itself, a plain per-pixel blitter that draws every image in call order
// (the picture the kit must give), and SDL's blitter (for timing only).
#ifndef SHOOTER_BENCH_DRAW_CALLS_H
#define SHOOTER_BENCH_DRAW_CALLS_H

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

#include "kit_internal.h"

struct DrawCall {
    enum Kind { CLEAR, IMAGE, PART } kind = CLEAR;
    int dx = 0, dy = 0, sx = 0, sy = 0, w = 0, h = 0;
    int image = -1;
    int transparent = 0, mirror = 0;
};

// Makes the kit call.
void PlayOnKit(const DrawCall& call);

// The plain blitter: draws straight into `screen` (width x height,
// 0x00RRGGBB) pixel by pixel, from the rules of drawing rather than from
// the kit's code, blending by round((s * a + d * (255 - a)) / 255).
void PlayOnReference(const DrawCall& call, std::vector<uint32_t>* screen, int width, int height);

// The kit's images named in a call trace, loaded again into a running kit.
class TraceImages {
public:
    // Replays a trace's "LoadImageFile" and "LoadImageTiles" lines. False
    // when one of them gives another result than in the trace.
    bool Load(const std::vector<std::string>& loadLines);
    // A "ClearDrawTarget", "DrawImage ..." or "DrawImagePart ..." line; false
    // for any other line.
    bool Parse(const std::string& line, DrawCall* call) const;

private:
    std::map<std::string, int> handles_;  // image name in the trace -> handle
};

#endif
