// The same frame drawn by SDL's own blitter at its best: one surface per
// tile, run-length encoded, blended by alpha (or keyed on black for pictures
// without alpha). Its rounding differs from the kit's; it is timed, not compared.
#ifndef SHOOTER_BENCH_SDL_DRAW_H
#define SHOOTER_BENCH_SDL_DRAW_H

#include <map>
#include <utility>
#include <vector>

#include "draw_calls.h"

struct SDL_Surface;

class SdlFrame {
public:
    // Surfaces for every image the calls draw, from the running kit's images.
    SdlFrame(const std::vector<DrawCall>& calls, int width, int height);
    ~SdlFrame();
    SdlFrame(const SdlFrame&) = delete;
    SdlFrame& operator=(const SdlFrame&) = delete;

    bool ok() const { return screen_ != nullptr; }
    void Draw();

private:
    const std::vector<DrawCall>& calls_;
    SDL_Surface* screen_ = nullptr;
    std::map<std::pair<int, int>, SDL_Surface*> tiles_;  // (image, transparent) -> surface
};

#endif
