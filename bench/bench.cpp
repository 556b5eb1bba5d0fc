// The frame benchmark: whole passes of the real game with a pile of enemies
// on the bottom line, and the kit's drawing of one such frame against SDL's
// blitter and against drawing every image in call order.
//
//   bench [--smoke] [--passes N] [--assets DIR]   timings; the figures last
//   bench --verify [FRAMES]                        random frames, kit against the plain blitter
//   --four-column-groups                           paint as machines without AVX2 do
//
// The output ends with these lines, for other tools to read:
//   pass-ms <enemies> <median>          (for 0, 1000, 10000, 50000 enemies)
//   draw-speedup-vs-sdl 10000 <SDL time / kit time>
//   draw-identical 10000 yes|no
#include "draw_calls.h"
#include "game_passes.h"
#include "kit.h"
#include "offscreen.h"
#include "paint_rows.h"
#include "picture.h"
#include "sdl_draw.h"
#include "verify.h"

#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// ParseOptions overrides these defaults. Warmup passes run untimed before the timed passes.
// drawRepeats counts the timed draws of the captured frame, and verifyFrames counts the frames per
// screen size in --verify.
struct Options {
    std::string assets = SHOOTER_ASSETS_DIR;
    int warmup = 5;
    int passes = 120;
    int drawRepeats = 60;
    bool verify = false;
    int verifyFrames = 40;
};

// Sorts a copy. An odd count takes the middle value; an even count averages the two middle ones,
// so {3, 1, 2, 4} gives (2 + 3) / 2 = 2.5. An empty list gives 0.
double Median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Takes the sorted value at index floor(q * n), clamped to n - 1, without interpolation. With 10
// values, q = 0.9 gives index 9, the largest; with 3 values it gives index 2.
double Quantile(std::vector<double> values, double q)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, (size_t)(q * (double)values.size()))];
}

// Milliseconds of each of `repeats` runs of `work`.
std::vector<double> Time(int repeats, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; i++) {
        // steady_clock is monotonic, so a change to the wall clock cannot distort a run; only
        // work() lies between the two readings.
        Clock::time_point start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return times;
}

// Median milliseconds of each way of drawing, whether the pictures matched, and how many draw
// calls the frame has.
struct DrawFigures {
    double kitMs = 0, sdlMs = 0, referenceMs = 0;
    bool identical = false;
    size_t calls = 0;
};

// Draws the game's frame with `enemies` on a fresh kit three ways.
bool CompareDrawing(const Options& options, int enemies, DrawFigures* figures)
{
    // Pass warmup + 1 is the first pass that TimePasses times, with the pile already seeded at
    // pass 1.
    CapturedFrame frame = CaptureFrame(options.assets, enemies, options.warmup + 1);
    if (frame.picture.empty()) {
        fprintf(stderr, "bench: the game showed no frame\n");
        return false;
    }
    std::vector<uint32_t> shown;
    bool keep = false;  // copying the picture is no part of the timing
    OffscreenScript script;
    // INT_MAX sets no pass limit that the repeated presents could reach.
    script.closeAfterPass = INT_MAX;
    script.present = [&shown, &keep](int, const uint32_t* pixels, int width, int height) {
        if (keep) {
            shown.assign(pixels, pixels + (size_t)width * height);
        }
    };
    char previous[4096];
    // The trace names files relative to the assets directory the game ran in, so they are reloaded
    // from there. The previous directory is restored at the end.
    if (getcwd(previous, sizeof previous) == nullptr || chdir(options.assets.c_str()) != 0) {
        fprintf(stderr, "bench: cannot enter %s\n", options.assets.c_str());
        return false;
    }
    UseOffscreenKit(script);
    SetScreenMode(frame.width, frame.height, 32, 60);
    bool ok = StartupSystem() == 0;
    TraceImages images;
    // ok is chained with &&, so after the first failure every later load and parse is skipped. The
    // timed block then does not run.
    ok = ok && images.Load(frame.loads);
    std::vector<DrawCall> calls;
    for (const std::string& line : frame.draws) {
        DrawCall call;
        ok = ok && images.Parse(line, &call);
        calls.push_back(call);
    }
    if (ok) {
        figures->calls = calls.size();
        std::vector<uint32_t> want((size_t)frame.width * frame.height, 0u);
        // The reference is timed a tenth as often, at least once: 60 repeats give 6, and smoke's 3
        // gives 1.
        figures->referenceMs = Median(Time(std::max(1, options.drawRepeats / 10), [&] {
            for (const DrawCall& call : calls) {
                PlayOnReference(call, &want, frame.width, frame.height);
            }
        }));
        // Each timed run includes the present. keep stays false during timing, so the present
        // copies nothing.
        auto play = [&] {
            for (const DrawCall& call : calls) {
                PlayOnKit(call);
            }
            PresentBackScreen();
        };
        figures->kitMs = Median(Time(options.drawRepeats, play));
        // One more untimed run, with keep set, stores the kit's picture in shown.
        keep = true;
        play();
        // Identical needs the kit's replay and the game's own frame both to equal the reference
        // picture.
        figures->identical = shown == want && frame.picture == want;
        if (!figures->identical) {
            fprintf(stderr, "bench: the kit's picture differs from drawing in call order: %s (in the game: %s)\n",
                    FirstDifference(want, shown, frame.width).c_str(),
                    FirstDifference(want, frame.picture, frame.width).c_str());
        }
        // SdlFrame reads the kit's loaded images and draws once in its constructor, so it must be
        // built before ShutdownSystem.
        SdlFrame sdl(calls, frame.width, frame.height);
        ok = sdl.ok();
        if (ok) {
            figures->sdlMs = Median(Time(options.drawRepeats, [&] { sdl.Draw(); }));
        }
    }
    // The kit is shut down, and the window kit restored, even when a step above failed.
    ShutdownSystem();
    UseWindowKit();
    if (chdir(previous) != 0) {
        fprintf(stderr, "bench: cannot go back to %s\n", previous);
    }
    return ok;
}

// Arguments are read in order, so a --passes after --smoke overrides its count. An unknown
// argument, or --passes or --assets without a value, prints the usage and returns false. Counts
// are kept at 1 or more; a non-number reads as 0 and becomes 1.
bool ParseOptions(int argc, char** argv, Options* options)
{
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--smoke") {
            options->warmup = 1;
            options->passes = 3;
            options->drawRepeats = 3;
            options->verifyFrames = 4;
        } else if (arg == "--passes" && hasValue) {
            options->passes = std::max(1, atoi(argv[++i]));
        } else if (arg == "--assets" && hasValue) {
            options->assets = argv[++i];
        } else if (arg == "--four-column-groups") {
            kit::PaintInGroupsOfFourOnly(true);
        } else if (arg == "--verify") {
            options->verify = true;
            // The next argument is taken as the frame count only when it does not start with '-'.
            if (hasValue && argv[i + 1][0] != '-') {
                options->verifyFrames = std::max(1, atoi(argv[++i]));
            }
        } else {
            fprintf(stderr, "usage: bench [--four-column-groups] [--smoke] [--passes N] [--assets DIR] | --verify [FRAMES]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    // Exit codes: 2 for bad arguments, 1 when a run fails or verify finds a difference, and 0
    // otherwise.
    if (!ParseOptions(argc, argv, &options)) {
        return 2;
    }
    if (options.verify) {
        // The fixed seed makes verify draw the same random frames on every run.
        bool ok = VerifyAgainstReference(options.verifyFrames, 12345u);
        printf("verify %s\n", ok ? "identical" : "DIFFERENT");
        return ok ? 0 : 1;
    }
    // The pass-ms lines at the end print the piles in this order.
    const int kPiles[] = {0, 1000, 10000, 50000};
    std::vector<double> medians;
    for (int enemies : kPiles) {
        std::vector<double> times = TimePasses(options.assets, enemies, options.warmup, options.passes);
        if (times.empty()) {
            fprintf(stderr, "bench: the game ran no pass with %d enemies\n", enemies);
            return 1;
        }
        medians.push_back(Median(times));
        printf("passes %d enemies: %zu timed, min %.3f median %.3f p90 %.3f max %.3f ms\n", enemies,
               times.size(), *std::min_element(times.begin(), times.end()), medians.back(),
               Quantile(times, 0.9), *std::max_element(times.begin(), times.end()));
        // Each pile's line is flushed before the next, longer run starts.
        fflush(stdout);
    }
    DrawFigures draw;
    if (!CompareDrawing(options, 10000, &draw)) {
        return 1;
    }
    printf("drawing one frame of 10000 enemies (%zu calls): kit %.3f ms, SDL %.3f ms, in call order %.3f ms\n",
           draw.calls, draw.kitMs, draw.sdlMs, draw.referenceMs);
    for (size_t i = 0; i < medians.size(); i++) {
        printf("pass-ms %d %.3f\n", kPiles[i], medians[i]);
    }
    // The speedup is SDL's time over the kit's: SDL 3.0 ms against kit 1.5 ms prints 2.00. A kit
    // time of 0 prints 0 instead of dividing.
    printf("draw-speedup-vs-sdl 10000 %.2f\n", draw.kitMs > 0 ? draw.sdlMs / draw.kitMs : 0.0);
    printf("draw-identical 10000 %s\n", draw.identical ? "yes" : "no");
    return 0;
}
