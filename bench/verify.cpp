// Random frames drawn by the kit and by the plain blitter must come out bit
// for bit the same: pictures with alpha runs of every kind, colour-keyed
// pictures, tiles, parts, mirrors, clipping far off every edge, invalid and
// released handles, the same draw many times over (at one place, or with its
// place on the screen, its part of the picture, its size or its blending
// changed), frames with and without a clear, screens whose width is and is
// not a multiple of 64.
#include "verify.h"

#include "draw_calls.h"
#include "kit.h"
#include "kit_internal.h"
#include "offscreen.h"
#include "png_files.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    bool OneIn(int n) { return Between(1, n) == 1; }
    uint32_t Bits() { return engine_(); }

private:
    std::mt19937 engine_;
};

// Rows of alpha runs: empty, opaque and partly transparent, in random
// lengths, so that runs start and end on every bit of a mask word.
std::vector<uint32_t> RandomPixels(Dice& dice, int width, int height, bool withAlpha)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; y++) {
        int x = 0;
        while (x < width) {
            int run = dice.Between(1, 24);
            int kind = dice.Between(0, 2);
            for (int i = 0; i < run && x < width; i++, x++) {
                uint32_t colour = dice.Bits() & 0x00FFFFFFu;
                uint32_t alpha = kind == 0 ? 0u : kind == 1 ? 255u : (uint32_t)dice.Between(1, 254);
                if (!withAlpha) {
                    colour = kind == 0 ? 0u : (colour | 1u);  // black is the key
                    alpha = 255;
                }
                pixels.push_back(alpha << 24 | colour);
            }
        }
    }
    return pixels;
}

int RandomPosition(Dice& dice, int side)
{
    if (dice.OneIn(40)) {
        int far[] = {INT_MIN, INT_MIN + 1, -1000000, 1000000, INT_MAX - 1, INT_MAX};
        return far[dice.Between(0, 5)];
    }
    return dice.Between(-side / 2 - 80, side + 80);
}

struct Session {
    int width, height;
};

class Scene {
public:
    Scene(Dice& dice, const std::string& dir) : dice_(dice), dir_(dir) {}

    // A new picture file and its image (whole, or cut into tiles).
    void AddPicture()
    {
        static const int kSides[] = {1, 2, 5, 31, 48, 63, 64, 65, 100, 129, 200};
        int width = kSides[dice_.Between(0, 10)];
        int height = dice_.Between(1, 70);
        bool withAlpha = !dice_.OneIn(3);
        std::string path = dir_ + "/picture" + std::to_string(files_++) + ".png";
        std::vector<uint32_t> pixels = RandomPixels(dice_, width, height, withAlpha);
        if (!SavePng(path, width, height, pixels.data(), withAlpha)) {
            return;
        }
        if (dice_.OneIn(3) && width >= 2) {
            int columns = dice_.Between(1, 3), rows = dice_.Between(1, 2);
            int tileWidth = std::max(1, width / columns), tileHeight = std::max(1, height / rows);
            std::vector<int> tiles((size_t)columns * rows);
            if (LoadImageTiles(path.c_str(), columns * rows, columns, rows, tileWidth, tileHeight,
                               tiles.data(), 0) == 0) {
                handles_.insert(handles_.end(), tiles.begin(), tiles.end());
            }
        } else {
            int handle = LoadImageFile(path.c_str(), 0);
            if (handle > 0) {
                handles_.push_back(handle);
            }
        }
    }

    int AnyHandle()
    {
        if (handles_.empty() || dice_.OneIn(25)) {
            int invalid[] = {-1, 0, 1 << 20};
            return invalid[dice_.Between(0, 2)];
        }
        return handles_[(size_t)dice_.Between(0, (int)handles_.size() - 1)];
    }

    DrawCall RandomCall(int screenWidth, int screenHeight)
    {
        DrawCall call;
        call.image = AnyHandle();
        call.transparent = dice_.Between(0, 3) != 0 ? 1 : 0;
        call.dx = RandomPosition(dice_, screenWidth);
        call.dy = RandomPosition(dice_, screenHeight);
        const kit::Image* image = kit::FindImage(call.image);
        int width = image != nullptr ? image->width : 10, height = image != nullptr ? image->height : 10;
        if (dice_.OneIn(2)) {
            call.kind = DrawCall::IMAGE;
        } else {
            call.kind = DrawCall::PART;
            call.mirror = dice_.OneIn(2) ? 1 : 0;
            if (dice_.OneIn(2)) {
                // Inside the picture, as a sprite cut from a sheet.
                call.w = dice_.Between(1, width);
                call.h = dice_.Between(1, height);
                call.sx = dice_.Between(0, width - call.w);
                call.sy = dice_.Between(0, height - call.h);
                return call;
            }
            call.sx = dice_.Between(-width / 2 - 3, width + 3);
            call.sy = dice_.Between(-height / 2 - 3, height + 3);
            call.w = dice_.Between(-1, width + 8);
            call.h = dice_.Between(-1, height + 8);
            if (dice_.OneIn(30)) {
                call.sx = dice_.OneIn(2) ? INT_MAX : INT_MIN;
                call.w = INT_MAX;
            }
        }
        return call;
    }

    // A draw made before, again: at the same place, as a pile of sprites
    // draws, or with one thing changed that the kit's memory of the rows a
    // draw showed must tell apart: the screen row or column, the part's
    // rows or columns of the picture (the same size, inside the picture
    // when it was), its size, or copying against blending.
    DrawCall Again(DrawCall call, int screenWidth, int screenHeight)
    {
        if (call.kind == DrawCall::CLEAR || dice_.OneIn(2)) {
            return call;
        }
        const kit::Image* image = kit::FindImage(call.image);
        int width = image != nullptr ? image->width : 10, height = image != nullptr ? image->height : 10;
        bool part = call.kind == DrawCall::PART;
        switch (dice_.Between(0, 5)) {
        case 0: call.dy = RandomPosition(dice_, screenHeight); break;
        case 1: call.dx = RandomPosition(dice_, screenWidth); break;
        case 2:
            if (part) {
                call.sy = call.h > 0 && call.h <= height ? dice_.Between(0, height - call.h)
                                                         : dice_.Between(-2, height);
            }
            break;
        case 3:
            if (part) {
                call.sx = call.w > 0 && call.w <= width ? dice_.Between(0, width - call.w)
                                                        : dice_.Between(-2, width);
            }
            break;
        case 4:
            if (!part) {
                call.kind = DrawCall::PART;
                call.sx = call.sy = 0;
                call.mirror = 0;
            }
            call.w = dice_.Between(1, width);
            call.h = dice_.Between(1, height);
            break;
        default: call.transparent = !call.transparent; break;
        }
        return call;
    }

    // Releases one image after it may have been drawn in this frame.
    void ReleaseOne()
    {
        if (handles_.empty()) {
            return;
        }
        size_t index = (size_t)dice_.Between(0, (int)handles_.size() - 1);
        ReleaseImage(handles_[index], 0);
        handles_.erase(handles_.begin() + (long)index);
    }

private:
    Dice& dice_;
    std::string dir_;
    int files_ = 0;
    std::vector<int> handles_;
};

// One kit start with a screen of the given size and `frames` random frames.
bool RunSession(Dice& dice, const std::string& dir, int width, int height, int frames)
{
    std::vector<uint32_t> shown;
    OffscreenScript script;
    script.closeAfterPass = INT_MAX;
    script.present = [&shown](int, const uint32_t* pixels, int w, int h) {
        shown.assign(pixels, pixels + (size_t)w * h);
    };
    UseOffscreenKit(script);
    SetScreenMode(width, height, 32, 60);
    bool ok = StartupSystem() == 0;
    SelectDrawTarget(DRAW_TARGET_BACK);
    std::vector<uint32_t> want((size_t)width * height, 0u);
    Scene scene(dice, dir);
    for (int i = 0; i < 6; i++) {
        scene.AddPicture();
    }
    for (int frame = 0; frame < frames && ok; frame++) {
        int draws = dice.Between(0, dice.OneIn(4) ? 400 : 40);
        bool clear = !dice.OneIn(3);
        std::vector<DrawCall> calls;
        for (int i = 0; i < draws; i++) {
            DrawCall call;
            if (clear && (i == 0 || dice.OneIn(60))) {
                call.kind = DrawCall::CLEAR;
            } else if (!calls.empty() && dice.OneIn(3)) {
                call = scene.Again(calls[(size_t)dice.Between(0, (int)calls.size() - 1)], width, height);
            } else {
                call = scene.RandomCall(width, height);
            }
            calls.push_back(call);
            PlayOnKit(call);
            PlayOnReference(call, &want, width, height);
            if (dice.OneIn(150)) {
                scene.ReleaseOne();
                scene.AddPicture();
            }
        }
        PresentBackScreen();
        if (shown != want) {
            fprintf(stderr, "verify: %dx%d screen, frame %d of %d draws: first difference %s\n", width,
                    height, frame, draws, FirstDifference(want, shown, width).c_str());
            ok = false;
        }
    }
    ShutdownSystem();
    UseWindowKit();
    return ok;
}

}  // namespace

bool VerifyAgainstReference(int framesPerScreen, uint32_t seed)
{
    char pattern[] = "/tmp/shooter-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        fprintf(stderr, "verify: no temporary folder\n");
        return false;
    }
    std::string dir = pattern;
    // Some random tile layouts do not fit their pictures on purpose; the
    // kit's line for each would only hide the check's own report.
    kit::SilenceKitLog(true);
    Dice dice(seed);
    static const Session kScreens[] = {{364, 363}, {64, 64}, {65, 3}, {1, 1}, {130, 70}, {200, 129}};
    bool ok = true;
    for (const Session& screen : kScreens) {
        ok = RunSession(dice, dir, screen.width, screen.height, framesPerScreen) && ok;
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return ok;
}
