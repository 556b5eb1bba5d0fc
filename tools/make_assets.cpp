// Builds every picture and sound the game loads, from code alone.
//
//   make_assets <output-dir>
//
// Output must be byte-identical from run to run: no clock, all noise from a
// fixed-seed generator, PNGs written with fixed settings and no time chunk.
// Built on its own by scripts/make-assets, with the support library's files.

#include "png_files.h"
#include "wav_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------
// Small helpers

struct Col {
    // Channels are on a 0..255 scale held as doubles and are never clamped during arithmetic. They
    // are rounded and clipped only when stored through To8.
    double r, g, b;
};

Col operator*(Col c, double k) { return {c.r * k, c.g * k, c.b * k}; }
Col operator+(Col a, Col b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

// Linear blend: t 0 gives a and t 1 gives b. t is not clamped, so callers keep it in range.
Col Mix(Col a, Col b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// Hermite ease between two edges. e0 may exceed e1 for a falling ramp: SmoothStep(310, 200, 255)
// gives t 0.5 and returns 0.5.
double SmoothStep(double e0, double e1, double x)
{
    double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

uint8_t To8(double v)
{
    // lround rounds halves away from zero before clipping, so 127.5 becomes 128, 300 becomes 255
    // and -4 becomes 0.
    long i = std::lround(v);
    return (uint8_t)(i < 0 ? 0 : (i > 255 ? 255 : i));
}

struct Px {
    // Alpha defaults to 0, so every pixel of a new Image is transparent black until it is drawn.
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Image {
    int w = 0, h = 0;
    std::vector<Px> p;

    // Row-major, with index y * w + x. At does no bounds check, while Set and Blend drop points
    // outside the picture, so shapes may overhang an edge.
    Image(int width, int height) : w(width), h(height), p((size_t)width * height) {}

    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Px& At(int x, int y) { return p[(size_t)y * w + x]; }
    const Px& At(int x, int y) const { return p[(size_t)y * w + x]; }

    void Set(int x, int y, Col c, double alpha = 1.0)
    {
        if (!In(x, y)) return;
        // Colour and alpha are replaced, not composited, and alpha 1.0 stores 255.
        At(x, y) = {To8(c.r), To8(c.g), To8(c.b), To8(alpha * 255.0)};
    }
    Col Get(int x, int y) const
    {
        const Px& q = At(x, y);
        return {(double)q.r, (double)q.g, (double)q.b};
    }
    // Paints over an opaque picture, keeping it opaque.
    void Blend(int x, int y, Col c, double k)
    {
        if (!In(x, y)) return;
        // Mixes with the stored colour and forces alpha to 255. On a pixel that was never drawn,
        // the stored colour is black. Every caller here blends onto opaque stage pixels.
        Set(x, y, Mix(Get(x, y), c, Clamp01(k)), 1.0);
    }
    void Fill(int x0, int y0, int x1, int y1, Col c)
    {
        // Both corners are inclusive: Fill(49, 60, 54, 63) covers a block 6 wide and 4 tall.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) Set(x, y, c);
    }
};

// xorshift32 with a fixed seed per use, so every run draws the same noise.
struct Rng {
    uint32_t s;
    // Under xorshift a zero state stays zero forever, so seed 0 is swapped for a fixed nonzero
    // value.
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    uint32_t Next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // The top 24 bits are scaled by 2^-24, giving a value in [0, 1).
    double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }
    double Signed() { return Unit() * 2.0 - 1.0; }
    // Inclusive on both ends: Range(9, 22) is 9 plus the next value modulo 14.
    int Range(int lo, int hi) { return lo + (int)(Next() % (uint32_t)(hi - lo + 1)); }
};

// Stateless hash of a grid point and a seed. Noise at a point does not depend on how many draws
// came before it, unlike with Rng.
uint32_t Hash(int x, int y, uint32_t seed)
{
    uint32_t h = (uint32_t)x * 0x8DA6B343u ^ (uint32_t)y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// A value in [0, 1), fixed for each lattice point and seed.
double Lattice(int x, int y, uint32_t seed) { return (Hash(x, y, seed) >> 8) * (1.0 / 16777216.0); }

double ValueNoise(double x, double y, uint32_t seed)
{
    int xi = (int)std::floor(x), yi = (int)std::floor(y);
    double fx = x - xi, fy = y - yi;
    // The fractional parts are eased so the surface has no creases along lattice lines. At integer
    // x and y the result equals that corner's Lattice value.
    fx = fx * fx * (3.0 - 2.0 * fx);
    fy = fy * fy * (3.0 - 2.0 * fy);
    double a = Lattice(xi, yi, seed), b = Lattice(xi + 1, yi, seed);
    double c = Lattice(xi, yi + 1, seed), d = Lattice(xi + 1, yi + 1, seed);
    // Interpolates along x on the top and bottom edges, then between those two results along y.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

double Fbm(double x, double y, uint32_t seed, int octaves)
{
    double sum = 0.0, amp = 0.5, norm = 0.0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave shifts the seed by 101, scales the coordinates by 2.03 and halves the
        // weight.
        sum += ValueNoise(x, y, seed + (uint32_t)i * 101u) * amp;
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    // Dividing by the summed weights keeps the result in [0, 1). With 3 octaves the weights are
    // 0.5, 0.25 and 0.125, so norm is 0.875.
    return sum / norm;
}

// Draws a pattern of '#' cells at (x, y), scaled by `scale`.
void Glyph(Image& img, const std::vector<std::string>& rows, int x, int y, int scale, Col c)
{
    // Each '#' at row r, column k becomes a scale-by-scale block at (x + k*scale, y + r*scale). An
    // empty pattern draws nothing.
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t k = 0; k < rows[r].size(); ++k)
            if (rows[r][k] == '#')
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx)
                        img.Set(x + (int)k * scale + sx, y + (int)r * scale + sy, c);
}

// ---------------------------------------------------------------------------
// Output

bool WritePng(const std::string& path, const Image& img, bool alpha)
{
    PngRows rows;
    rows.width = img.w;
    rows.height = img.h;
    // Opaque pictures are written as RGB and the others as RGBA, with the bytes of each pixel in
    // that order.
    rows.colours = alpha ? PngRows::RGBA : PngRows::RGB;
    rows.smallest = true;
    for (Px q : img.p) {
        if (alpha && q.a == 0) q = Px{};  // keep hidden pixels clean
        rows.samples.insert(rows.samples.end(), {q.r, q.g, q.b});
        if (alpha) rows.samples.push_back(q.a);
    }
    return SavePngRows(path, rows);
}

constexpr int kRate = 44100;

// Scales to a -3 dBFS peak, softens both ends, writes 16-bit mono PCM.
bool WriteWav(const std::string& path, std::vector<double> s, double fadeIn, double fadeOut)
{
    double peak = 0.0;
    for (double v : s) peak = std::max(peak, std::fabs(v));
    // -3 dBFS is 10^(-3/20), about 0.708 of full scale. The loudest sample is scaled to that
    // level, so a peak of 2.0 gives a gain of 0.354. All-silent input gets gain 0 instead of a
    // division by zero.
    const double gain = peak > 0.0 ? std::pow(10.0, -3.0 / 20.0) / peak : 0.0;
    const size_t n = s.size();
    // Fade lengths are whole samples, truncated: 0.012 s at 44100 Hz is 529 samples.
    const size_t in = (size_t)(fadeIn * kRate), outLen = (size_t)(fadeOut * kRate);
    for (size_t i = 0; i < n; ++i) {
        double k = gain;
        // A raised-cosine ramp starting from 0 at the first sample. When in is 0 this branch never
        // runs, so there is no division by zero.
        if (i < in) k *= 0.5 - 0.5 * std::cos(kPi * (double)i / (double)in);
        // The last outLen + 1 samples ramp down to exactly 0 at the final one. A sound shorter
        // than both fades gets both multipliers.
        if (i + outLen >= n) k *= 0.5 - 0.5 * std::cos(kPi * (double)(n - 1 - i) / (double)outLen);
        s[i] *= k;
    }

    std::vector<int16_t> samples;
    for (double v : s) {
        long q = std::lround(v * 32767.0);
        // The clip guards the int16 range. After the gain, no sample exceeds about 23197 in size.
        samples.push_back((int16_t)std::max(-32768L, std::min(32767L, q)));
    }
    // Written as 16-bit mono at kRate by the support library's MakeWav.
    return SaveBytes(path, MakeWav(kRate, 1, samples));
}

// ---------------------------------------------------------------------------
// Fonts

const std::vector<std::string>& TinyLetter(char ch)
{
    // Letters three wide and five tall for the HI and SC marks. Any other character gets an empty
    // pattern, which draws nothing but still takes its advance in DrawTinyText.
    static const std::vector<std::string> H = {"#.#", "#.#", "###", "#.#", "#.#"};
    static const std::vector<std::string> I = {"###", ".#.", ".#.", ".#.", "###"};
    static const std::vector<std::string> S = {"###", "#..", "###", "..#", "###"};
    static const std::vector<std::string> C = {"###", "#..", "#..", "#..", "###"};
    static const std::vector<std::string> none = {};
    switch (ch) {
        case 'H': return H;
        case 'I': return I;
        case 'S': return S;
        case 'C': return C;
        default: return none;
    }
}

const std::vector<std::string>& LabelLetter(char ch)
{
    // Letters five wide and seven tall for the TIME label, drawn there at double size.
    static const std::vector<std::string> T = {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."};
    static const std::vector<std::string> I = {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"};
    static const std::vector<std::string> M = {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"};
    static const std::vector<std::string> E = {"#####", "#....", "#....", "####.", "#....", "#....", "#####"};
    static const std::vector<std::string> none = {};
    switch (ch) {
        case 'T': return T;
        case 'I': return I;
        case 'M': return M;
        case 'E': return E;
        default: return none;
    }
}

// Chunky 5x9 digits; two-pixel strokes stay readable at a glance.
const std::vector<std::string> kDigits[10] = {
    {".###.", "##.##", "##.##", "##.##", "##.##", "##.##", "##.##", "##.##", ".###."},
    {"..##.", ".###.", "####.", "..##.", "..##.", "..##.", "..##.", "..##.", "#####"},
    {".###.", "##.##", "...##", "...##", "..##.", ".##..", "##...", "##...", "#####"},
    {"####.", "...##", "...##", "...##", ".###.", "...##", "...##", "...##", "####."},
    {"...##", "..###", ".####", "##.##", "##.##", "#####", "...##", "...##", "...##"},
    {"#####", "##...", "##...", "####.", "...##", "...##", "...##", "##.##", ".###."},
    {".###.", "##...", "##...", "####.", "##.##", "##.##", "##.##", "##.##", ".###."},
    {"#####", "...##", "...##", "..##.", "..##.", ".##..", ".##..", ".##..", ".##.."},
    {".###.", "##.##", "##.##", "##.##", ".###.", "##.##", "##.##", "##.##", ".###."},
    {".###.", "##.##", "##.##", "##.##", "##.##", ".####", "...##", "...##", ".###."},
};

// ---------------------------------------------------------------------------
// Shared colours

const Col kPanel = {44, 48, 62};
const Col kPanelDark = {22, 24, 32};
const Col kPanelLight = {92, 100, 120};
const Col kSlot = {16, 18, 27};
const Col kMedalBed = {30, 26, 34};  // floor of the magazine, also the medal's backdrop
const Col kOutline = {14, 10, 24};

// ---------------------------------------------------------------------------
// stage.png

constexpr int kScreenW = 364, kScreenH = 363;
// Playfield columns are 69..313 inclusive, 245 pixels, and everything outside them is panel. The
// ground starts at row 351, leaving 12 rows down to the bottom of the 363-row screen.
constexpr int kFieldX0 = 69, kFieldX1 = 313;
constexpr int kGroundY = 351;

Col SkyAt(int x, int y)
{
    // Night sky: near black overhead, a violet-teal glow toward the horizon.
    const double t = y / 340.0;
    Col top = {4, 5, 16}, mid = {12, 16, 46}, low = {40, 30, 84}, glow = {52, 58, 104};
    // t runs from 0 at the top to 1 at row 340. The colour goes from top to mid by t 0.55, mid to
    // low by 0.88, then low to the horizon glow.
    Col c = t < 0.55 ? Mix(top, mid, SmoothStep(0.0, 0.55, t))
                     : (t < 0.88 ? Mix(mid, low, SmoothStep(0.55, 0.88, t)) : Mix(low, glow, SmoothStep(0.88, 1.0, t)));
    // A faint band of haze across the sky.
    double band = std::exp(-std::pow((y - 0.45 * (x - kFieldX0) - 70.0) / 60.0, 2.0));
    double haze = Fbm(x / 38.0, y / 30.0, 7, 4);
    // The band is a Gaussian 60 pixels wide around the sloped line y = 0.45(x - 69) + 70. Haze
    // outside the band still shows at 35 percent.
    double cloud = SmoothStep(0.45, 0.8, haze) * (0.35 + 0.65 * band);
    c = c + Col{16, 10, 30} * cloud;
    // The second, teal noise layer appears only inside the band.
    c = c + Col{4, 12, 16} * (SmoothStep(0.5, 0.9, Fbm(x / 20.0, y / 55.0, 31, 3)) * band);
    return c;
}

void DrawRivet(Image& img, int x, int y)
{
    // A 2 by 2 stud lit from the top left: a bright corner, two mid pixels and a dark corner.
    img.Set(x, y, {120, 128, 148});
    img.Set(x + 1, y, {78, 84, 100});
    img.Set(x, y + 1, {78, 84, 100});
    img.Set(x + 1, y + 1, {26, 28, 36});
}

// A frame sunk into the panel: dark rim, bright bevel, dark inner lip.
void DrawSlotFrame(Image& img, int ix0, int iy0, int ix1, int iy1, bool openBottom)
{
    // Walks a ring 3 pixels wide around the inner rectangle. d counts in from the ring's outer
    // edge: 0 is the dark rim, 1 the bevel and 2 the inner lip. Pixels with d of 3 or more are
    // inside and left alone.
    for (int y = iy0 - 3; y <= iy1 + 3; ++y) {
        for (int x = ix0 - 3; x <= ix1 + 3; ++x) {
            // Rows past the bottom of the screen are skipped.
            if (y > kScreenH - 1) continue;
            int dx = std::min(x - (ix0 - 3), (ix1 + 3) - x);
            int dy = std::min(y - (iy0 - 3), (iy1 + 3) - y);
            // With an open bottom only the distance from the top counts, so the ring has no bottom
            // side, as with the magazine bed's frame.
            if (openBottom) dy = y - (iy0 - 3);
            int d = std::min(dx, dy);
            if (d >= 3) continue;
            Col c = d == 0 ? Col{12, 13, 18} : (d == 1 ? Col{104, 112, 132} : Col{8, 9, 14});
            // Light from the top left: the far side of the bevel is darker.
            if (d == 1 && (x > ix1 || (!openBottom && y > iy1))) c = {64, 70, 86};
            img.Set(x, y, c);
        }
    }
}

void DrawGaugeSlot(Image& img, int x0, int x1, Col lamp, bool ticksRight)
{
    // The track spans rows 63..258, which is 196 rows, the height of bar.png.
    const int y0 = 63, y1 = 258;
    DrawSlotFrame(img, x0, y0, x1, y1, false);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Col c = kSlot;
            if (x == x0) c = {10, 11, 17};
            // A faint line every 14 rows, counted up from the bottom: rows 245, 231 and so on.
            if ((y1 - y) % 14 == 13) c = {24, 27, 38};  // faint scale lines on the empty track
            img.Set(x, y, c);
        }
    }
    // Scale ticks beside the frame.
    for (int i = 0; i <= 14; ++i) {
        // Fifteen ticks from row 258 up to row 62, 14 rows apart. Even ticks are 4 pixels long and
        // odd ones 2, each with a dark row under it.
        int y = y1 - i * 14;
        int len = i % 2 == 0 ? 4 : 2;
        for (int k = 0; k < len; ++k) {
            int x = ticksRight ? x1 + 5 + k : x0 - 5 - k;
            img.Set(x, y, {120, 128, 150});
            img.Set(x, y + 1, {20, 22, 30});
        }
    }
    // Status lamp above the gauge.
    const double cx = (x0 + x1 + 1) / 2.0, cy = 53.0;
    // The lamp is a disc of radius 4.6, centred between the track's columns at row 53, with a
    // white highlight 1.2 pixels up and left. A dark ring runs out to 5.6, and a faint glow is
    // blended out to 9.
    for (int y = 45; y <= 61; ++y) {
        for (int x = x0 - 4; x <= x1 + 4; ++x) {
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d < 4.6) {
                Col c = Mix(lamp, Col{255, 255, 255}, SmoothStep(2.5, 0.0, std::hypot(x + 0.5 - cx + 1.2, y + 0.5 - cy + 1.2)) * 0.7);
                c = Mix(c, lamp * 0.5, SmoothStep(2.8, 4.6, d));
                img.Set(x, y, c);
            } else if (d < 5.6) {
                img.Set(x, y, {12, 13, 18});
            } else if (d < 9.0) {
                img.Blend(x, y, lamp, 0.18 * SmoothStep(9.0, 5.6, d));
            }
        }
    }
}

void DrawPipe(Image& img, int x0, int w, int y0, int y1, Col tint)
{
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            // u is -1 at the left edge and 1 at the right. The square-root term shades the pipe as
            // a cylinder, and -0.25u darkens its right side.
            double u = (x - x0 + 0.5) / w * 2.0 - 1.0;  // -1..1 across the pipe
            double shade = 0.35 + 0.65 * std::sqrt(std::max(0.0, 1.0 - u * u)) - 0.25 * u;
            Col c = Mix(Col{18, 20, 28}, tint, Clamp01(shade));
            // A brighter stripe on the left flank, for u between -0.75 and -0.35.
            if (u < -0.35 && u > -0.75) c = c + Col{20, 22, 26};
            img.Set(x, y, c);
        }
        // A clamp 5 rows tall every 62 rows from y0, one pixel wider than the pipe on each side.
        // Its top row is lit and its bottom row dark.
        if (((y - y0) % 62) < 5) {  // clamps
            for (int x = x0 - 1; x <= x0 + w; ++x) {
                int k = (y - y0) % 62;
                Col c = k == 0 ? Col{120, 126, 144} : (k == 4 ? Col{16, 17, 24} : Col{70, 76, 92});
                img.Set(x, y, c);
            }
        }
    }
}

void DrawVents(Image& img, int x0, int x1, int y0, int count)
{
    for (int i = 0; i < count; ++i) {
        // Slots are 5 rows apart and 3 rows tall: two dark rows, then a lit lower lip.
        int y = y0 + i * 5;
        for (int x = x0; x <= x1; ++x) {
            img.Set(x, y, {10, 11, 16});
            img.Set(x, y + 1, {16, 18, 26});
            img.Set(x, y + 2, {78, 84, 102});
        }
        img.Set(x0 - 1, y, {30, 32, 42});
        img.Set(x1 + 1, y + 2, {30, 32, 42});
    }
}

template <typename Pred>
void DrawPanelBase(Image& img, Pred inPanel)
{
    for (int y = 0; y < kScreenH; ++y) {
        for (int x = 0; x < kScreenW; ++x) {
            // The predicate chooses the panel pixels; the same test later decides where the trim
            // goes.
            if (!inPanel(x, y)) continue;
            // Lattice(x, 0) is the same in every row, so this term makes vertical streaks. grain
            // changes per pixel, and broad is low-frequency noise centred on 0.
            double streak = Lattice(x, 0, 91) * 2.0 - 1.0;
            double grain = Lattice(x, y, 92) * 2.0 - 1.0;
            double broad = Fbm(x / 30.0, y / 90.0, 93, 2) - 0.5;
            double k = 1.0 + 0.05 * streak + 0.025 * grain + 0.18 * broad;
            // Gentle vertical falloff keeps the corners moody.
            k *= 0.86 + 0.14 * std::sin(kPi * (y + 30.0) / (kScreenH + 60.0));
            img.Set(x, y, kPanel * k);
        }
    }
}

void DrawSeam(Image& img, int x0, int x1, int y)
{
    for (int x = x0; x <= x1; ++x) {
        // A dark line with a lighter line under it, so the seam reads as a groove.
        img.Set(x, y, kPanelDark);
        img.Set(x, y + 1, kPanelLight * 0.8);
    }
}

void DrawTinyText(Image& img, const std::string& text, int x, int y, Col c)
{
    for (char ch : text) {
        // A dark copy one pixel right and down is drawn first as a shadow. Letters advance 4
        // pixels: three wide plus one gap.
        Glyph(img, TinyLetter(ch), x + 1, y + 1, 1, {8, 8, 14});
        Glyph(img, TinyLetter(ch), x, y, 1, c);
        x += 4;
    }
}

// Layers are painted back to front, and later steps overwrite earlier ones. Sky and scenery fill
// the field columns, then the panel covers everything outside them and the top-left tab. Fittings,
// gauges and the trim line go on top.
Image MakeStage()
{
    Image img(kScreenW, kScreenH);

    // Sky.
    for (int y = 0; y < kScreenH; ++y)
        for (int x = kFieldX0; x <= kFieldX1; ++x) img.Set(x, y, SkyAt(x, y));

    // Stars: mostly faint specks, a few with glints.
    Rng stars(20240611u);
    // Each star takes four values from a fixed-seed Rng in a fixed order, so adding or removing a
    // draw moves every later star.
    for (int i = 0; i < 260; ++i) {
        int x = stars.Range(kFieldX0 + 2, kFieldX1 - 2);
        int y = stars.Range(0, 300);
        // The power of 2.2 skews brightness toward faint: a draw of 0.5 gives about 0.22.
        double bright = std::pow(stars.Unit(), 2.2);
        // Full strength down to row 200, falling to nothing by row 310.
        double fade = SmoothStep(310.0, 200.0, y);  // horizon haze swallows low stars
        Col tint = stars.Unit() < 0.5 ? Col{200, 210, 255} : Col{255, 236, 210};
        double k = (0.18 + 0.6 * bright) * fade;
        img.Blend(x, y, tint, k);
        // Only bright stars well above the haze get a cross of glints, 1 and 2 pixels out, at 55
        // and 22 percent of the star's strength.
        if (bright > 0.8 && fade > 0.5) {
            for (int d = 1; d <= 2; ++d) {
                double g = k * (d == 1 ? 0.55 : 0.22);
                img.Blend(x + d, y, tint, g);
                img.Blend(x - d, y, tint, g);
                img.Blend(x, y + d, tint, g);
                img.Blend(x, y - d, tint, g);
            }
        }
    }

    // A pale moon with soft glow, up and to the right.
    {
        // A disc of radius 15 centred at (268.5, 78.5), shaded by a sphere normal lit from the
        // upper left.
        const double mx = 268.5, my = 78.5, mr = 15.0;
        for (int y = 40; y < 120; ++y) {
            for (int x = 220; x <= kFieldX1; ++x) {
                double d = std::hypot(x + 0.5 - mx, y + 0.5 - my);
                if (d < mr + 0.5) {
                    double u = (x + 0.5 - mx) / mr, v = (y + 0.5 - my) / mr;
                    double lit = Clamp01(0.55 + 0.45 * (-0.5 * u - 0.45 * v + 0.6 * std::sqrt(std::max(0.0, 1 - u * u - v * v))));
                    Col c = Mix(Col{120, 124, 150}, Col{236, 234, 214}, lit);
                    double crater = Fbm(x / 4.0, y / 4.0, 55, 3);
                    c = c * (0.86 + 0.2 * crater);
                    // Coverage is 1 inside radius 14.5 and falls to 0 at 15.5, which antialiases
                    // the edge.
                    img.Blend(x, y, c, Clamp01(mr + 0.5 - d));
                } else {
                    // Outside the disc, a glow falls off exponentially with distance from the rim,
                    // starting at 22 percent.
                    img.Blend(x, y, Col{150, 160, 210}, 0.22 * std::exp(-(d - mr) / 9.0));
                }
            }
        }
    }

    // Far hills, then a dark town skyline in front.
    for (int x = kFieldX0; x <= kFieldX1; ++x) {
        // The hill top h comes from noise plus a slow sine and lies roughly between rows 290 and
        // 324. Rows from h down to the ground are blended over the sky: half strength on the first
        // row, full strength within two rows.
        double h = 318.0 - 22.0 * Fbm(x / 40.0, 0.5, 71, 3) - 6.0 * std::sin(x / 23.0);
        for (int y = (int)h; y < kGroundY; ++y) {
            double edge = Clamp01(h + 1.0 - y);
            img.Blend(x, y, Col{26, 24, 58} + Col{6, 10, 16} * SmoothStep(h + 14, h, y), 1.0 - edge * 0.5);
        }
    }
    {
        Rng town(77u);
        // Buildings start 4 pixels left of the field, so the first one is cut by the edge, and
        // columns outside the field are not painted. All draws come from one fixed-seed Rng in a
        // fixed order.
        int x = kFieldX0 - 4;
        while (x <= kFieldX1) {
            int w = town.Range(9, 22);
            int h = town.Range(8, 34);
            // A quarter of the buildings are low, 4 to 8 rows tall.
            if (town.Unit() < 0.25) h = town.Range(4, 8);
            int top = kGroundY - h;
            // The Unit draw happens before the height test, so the same number of draws is used
            // whatever the height. Only buildings taller than 20 rows can get a spire.
            bool spire = town.Unit() < 0.2 && h > 20;
            for (int y = top; y < kGroundY; ++y)
                for (int xx = x; xx < x + w; ++xx)
                    if (xx >= kFieldX0 && xx <= kFieldX1) img.Set(xx, y, (xx == x ? Col{20, 20, 44} : Col{13, 13, 30}));
            if (spire)
                for (int y = top - 7; y < top; ++y) img.Set(x + w / 2, y, {16, 16, 36});
            // Windows sit every 4 rows and 3 columns, inside a 2-pixel margin. Each takes one draw
            // to decide whether it is lit, which happens 16 percent of the time. A lit window
            // takes two more draws, for tint and brightness.
            for (int wy = top + 3; wy < kGroundY - 3; wy += 4) {
                for (int wx = x + 2; wx < x + w - 2; wx += 3) {
                    if (wx < kFieldX0 || wx > kFieldX1) continue;
                    if (town.Unit() < 0.16) {
                        Col lit = town.Unit() < 0.7 ? Col{150, 120, 60} : Col{80, 130, 150};
                        img.Set(wx, wy, lit * (0.5 + 0.4 * town.Unit()));
                    }
                }
            }
            // A gap of 0 to 3 pixels comes before the next building.
            x += w + town.Range(0, 3);
        }
    }

    // Ground: a stone ledge with a lit lip for the player to stand on.
    for (int y = kGroundY; y < kScreenH; ++y) {
        for (int x = kFieldX0; x <= kFieldX1; ++x) {
            // Ground row 0 is a bright lip and row 1 a mid tone. Below that are courses 5 rows
            // tall, shifted 11 columns on alternate courses, with a joint every 22 columns and on
            // each course's last row.
            int row = y - kGroundY;
            Col c;
            if (row == 0) {
                c = {118, 128, 150};
            } else if (row == 1) {
                c = {74, 80, 100};
            } else {
                int course = (row - 2) / 5;
                int off = course % 2 ? 11 : 0;
                bool joint = (row - 2) % 5 == 4 || (x - kFieldX0 + off) % 22 == 0;
                double n = Lattice(x / 2, y / 2, 88) * 0.18 + Fbm(x / 6.0, y / 3.0, 89, 2) * 0.2;
                c = joint ? Col{18, 18, 28} : Col{46, 46, 64} * (0.85 + n) * (1.0 - 0.035 * (row - 2));
                // The stone darkens by 3.5 percent per row going down, and each course's top row
                // is lifted slightly.
                if (!joint && (row - 2) % 5 == 0) c = c + Col{14, 14, 18};
            }
            img.Set(x, y, c);
        }
    }

    // Side panels. The left one reaches out at the top to hold the HI/SC marks.
    const int tabX1 = 75, tabY1 = 28;
    // Panel is everything outside the field, plus a tab over columns up to 75 and rows up to 28
    // whose bottom-right corner is cut diagonally. (75, 28) stays field, and (70, 24) is panel.
    auto inPanel = [&](int x, int y) {
        if (x < kFieldX0 || x > kFieldX1) return true;
        return x <= tabX1 && y <= tabY1 && (tabX1 - x) + (tabY1 - y) >= 5;
    };
    DrawPanelBase(img, inPanel);

    // Plate seams and rivets on the free panel areas.
    DrawSeam(img, 24, 62, 34);
    // Seams, rivets, pipes and vents sit at fixed spots on the panel, clear of the gauges and the
    // magazine bed.
    DrawSeam(img, 24, 62, 150);
    DrawSeam(img, 24, 62, 268);
    DrawSeam(img, 320, 338, 34);
    DrawSeam(img, 320, 363, 268);
    for (int y : {38, 146, 154, 264, 272, 356}) {
        DrawRivet(img, 27, y);
        DrawRivet(img, 58, y);
    }
    for (int y : {38, 264, 272, 356}) DrawRivet(img, 323, y);
    for (int y : {4, 24}) DrawRivet(img, 4, y);

    DrawPipe(img, 34, 7, 42, 142, {104, 112, 134});
    DrawPipe(img, 34, 7, 160, 260, {104, 112, 134});
    DrawPipe(img, 326, 6, 42, 260, {104, 112, 134});
    // Status lights running down the left panel.
    for (int i = 0; i < 6; ++i) {
        // Six lights 14 rows apart from row 60: four green, then two red. Their strength
        // alternates between bright and dim.
        int y = 60 + i * 14;
        Col on = i < 4 ? Col{60, 200, 150} : Col{200, 80, 60};
        img.Fill(49, y, 54, y + 3, {12, 13, 18});
        img.Fill(50, y + 1, 53, y + 2, on * (i % 2 ? 0.55 : 0.9));
    }
    DrawVents(img, 24, 60, 282, 13);
    DrawVents(img, 322, 338, 282, 13);

    // Gauge slots and the magazine bed.
    DrawGaugeSlot(img, 7, 18, {230, 70, 50}, true);
    // The left gauge is red with ticks on its right, and the right gauge blue with ticks on its
    // left. Both tracks are 12 columns wide, the width of one bar.png tile.
    DrawGaugeSlot(img, 345, 356, {60, 190, 255}, false);
    // The magazine bed runs from row 265 to the bottom. It has an open-bottomed frame and is
    // filled with the medal's backdrop colour.
    DrawSlotFrame(img, 4, 265, 15, kScreenH - 1, true);
    img.Fill(4, 265, 15, kScreenH - 1, kMedalBed);

    // Trim wherever panel meets playfield: a thin cyan light line set in a dark groove.
    const Col trim[5] = {{8, 8, 14}, {24, 64, 84}, {40, 120, 150}, {26, 28, 38}, {96, 104, 124}};
    // Trim colours are indexed by distance minus one: the groove's dark edge touches the field,
    // then comes the cyan light, then a dark line and a light one back on the panel.
    for (int y = 0; y < kScreenH; ++y) {
        // Only columns within 8 of the field can lie within 5 pixels of it, so the scan stops
        // there.
        for (int x = kFieldX0 - 8; x <= kFieldX1 + 8; ++x) {
            if (!inPanel(x, y)) continue;
            int d = 99;
            // d is the largest-axis distance to the nearest non-panel pixel in an 11 by 11 window,
            // or 99 if there is none. Rows off the screen are ignored.
            for (int ny = y - 5; ny <= y + 5; ++ny)
                for (int nx = x - 5; nx <= x + 5; ++nx)
                    if (ny >= 0 && ny < kScreenH && !inPanel(nx, ny))
                        d = std::min(d, std::max(std::abs(nx - x), std::abs(ny - y)));
            // Panel pixels 1 to 5 away get the matching trim colour, over whatever was drawn
            // before.
            if (d <= 5) img.Set(x, y, trim[d - 1]);
        }
    }
    // The marks sit on the tab and are drawn after the trim, so nothing paints over them.
    DrawTinyText(img, "HI", 62, 5, {230, 200, 110});
    DrawTinyText(img, "SC", 62, 18, {140, 210, 240});

    return img;
}

// ---------------------------------------------------------------------------
// bar.png

Image MakeBar()
{
    // Two tiles 12 columns wide, side by side, each 196 rows tall: red rising to yellow, then blue
    // rising to cyan.
    Image img(24, 196);
    const Col lows[2] = {{190, 24, 18}, {24, 50, 200}};
    const Col highs[2] = {{255, 226, 60}, {90, 240, 255}};
    for (int tile = 0; tile < 2; ++tile) {
        for (int y = 0; y < 196; ++y) {
            // t is 0 on the bottom row and 1 on the top, so the bright colour sits at the top.
            double t = 1.0 - y / 195.0;  // 0 at the bottom, 1 at the top
            Col base = Mix(lows[tile], highs[tile], SmoothStep(0.0, 1.0, t));
            for (int x = 0; x < 12; ++x) {
                Col c = base;
                double across = (x + 0.5) / 12.0;
                c = c * (1.05 - 0.35 * std::pow(across, 1.5));   // rounded look
                if (x == 2 || x == 3) c = Mix(c, Col{255, 255, 255}, x == 2 ? 0.55 : 0.3);
                // Every seventh row (y 6, 13, and so on) is darkened into a gap between segments,
                // and the border on the next line overrides both.
                if (y % 7 == 6) c = c * 0.72;                    // segment gaps
                if (x == 0 || x == 11 || y == 0 || y == 195) c = base * 0.42;
                // No channel drops below 12.
                c = {std::max(c.r, 12.0), std::max(c.g, 12.0), std::max(c.b, 12.0)};
                img.Set(tile * 12 + x, y, c);
            }
        }
    }
    return img;
}

// ---------------------------------------------------------------------------
// parvi.png: the player, drawn as pixel-art layers.

struct Layer {
    // The position of the layer's top-left cell in the 32 by 71 pose grid.
    int ox, oy;
    bool outlineOver;  // trace a dark line where this layer covers another
    std::vector<std::string> rows;
};

// Any letter not listed here comes out magenta.
Col PlayerColour(char ch)
{
    switch (ch) {
        case 'k': return kOutline;
        case 'h': return {238, 124, 44};
        case 'H': return {176, 72, 34};
        case 'j': return {255, 196, 110};
        case 's': return {255, 214, 178};
        case 'S': return {226, 160, 128};
        case 'p': return {250, 150, 150};
        case 'm': return {190, 70, 80};
        case 'e': return {40, 70, 160};
        case 'w': return {248, 248, 255};
        case 'W': return {176, 186, 214};
        case 'u': return {64, 116, 228};
        case 'U': return {36, 64, 150};
        case 'v': return {132, 182, 255};
        case 'r': return {226, 44, 64};
        case 'R': return {140, 24, 48};
        case 'y': return {255, 214, 64};
        case 't': return {46, 44, 82};
        case 'T': return {74, 70, 120};
        case 'b': return {230, 236, 248};
        case 'B': return {130, 140, 170};
        case 'g': return {156, 166, 184};
        case 'G': return {84, 92, 112};
        case 'l': return {226, 232, 244};
        case 'c': return {80, 236, 255};
        case 'C': return {210, 255, 255};
        default: return {255, 0, 255};
    }
}

// Stops the tool with status 1 if any row of a layer differs in length from the first row. An
// empty layer passes.
void CheckRows(const Layer& layer, const char* what)
{
    if (layer.rows.empty()) return;
    size_t w = layer.rows[0].size();
    for (const auto& r : layer.rows) {
        if (r.size() != w) {
            std::fprintf(stderr, "make_assets: ragged rows in %s\n", what);
            std::exit(1);
        }
    }
}

// Draws one 32 by 71 pose with its left edge at column left. When firing, the eyes and the gun's
// sight change and a muzzle flash is added.
void DrawPlayerPose(Image& img, int left, bool firing)
{
    // Hair and face.
    Layer head = {3, 13, true, {
        "....jjhhhhh....",
        "..jjhhhhhhhhh..",
        ".jhhhhhhhhhhhh.",
        "jhhhhhhhhhhhhhh",
        "hhhhhhhhhhhhhhh",
        "hhhHhhhhhhhHhhh",
        "hhHssHhhhHssHhh",
        "hHsssssssssssHh",
        "hHsskkssskkssHh",
        "hHsswessswessHh",
        "hHsseessseessHh",
        "hHspssssssspsHh",
        "hHsssssmsssssHh",
        "hhHsssssssssHhh",
        "hhh.SsssssS.hhh",
        "hhh..SSSSS..hh.",
        "hhH...SSS....h.",
        "hHH...SSS......",
        "HH....SSS......",
        "H..............",
    }};
    if (firing) {  // squints along the sights
        head.rows[8] = "hHsskksssssssHh";
        head.rows[9] = "hHsswessskkksHh";
        head.rows[10] = "hHsseesssssssHh";
    }
    Layer torso = {5, 31, false, {
        "...uuuuuuuu...",
        ".uuuuuwwwuuuu.",
        "uuuuuuwrwuuuuv",
        "Uuuuuuurruuuuv",
        "Uuuuuuurruuuuv",
        "Uuuuuuuuuuuuuv",
        "UUuuuuuuuuuuvv",
        ".Uuuuuuuuuuuv.",
        ".Uuuuuuuuuuuv.",
        ".UUuuuuuuuuvv.",
        "..Uuuuuuuuuv..",
        "..Uuuuuuuuuv..",
        "..Uuuuuuuuuv..",
        "..UUuuuuuuvv..",
        "..Uuuuuuuuuv..",
        "..rrrryyrrrr..",
        "..RRRRyyRRRR..",
    }};
    Layer skirt = {5, 48, false, {
        "..rrrrrrrrrr..",
        ".rrrrrrrrrrrr.",
        ".rRrrrRrrrRrr.",
        "rrRrrrRrrrrRrr",
        "rRrrrRrrrrRrrr",
        "RRRRRRRRRRRRRR",
    }};
    Layer legs = {6, 54, false, {
        ".tTTt..tTTt.",
        ".tTTt..tTTt.",
        ".tTtt..tTtt.",
        ".tTtt..tTtt.",
        ".tTtt..tTtt.",
        ".tTtt..tTtt.",
        ".tTtt..tTtt.",
        ".tTtt..tTtt.",
    }};
    Layer boots = {5, 62, true, {
        "..bbbb..bbbb..",
        "..rrrr..rrrr..",
        "..bbbb..bbbb..",
        "..bbbb..bbbb..",
        "..bbbB..bbbB..",
        ".bbbbB..bbbbB.",
        "bbbbbB..bbbbbB",
        "BBBBBB..BBBBBB",
    }};
    // Right arm folds up to the grip; left arm crosses the chest.
    Layer armR = {16, 31, true, {
        "uuuu.....",
        "uuuuu....",
        "uuuuuu...",
        ".uuuuuuu.",
        "..uuuuuuv",
        "...uuuuuv",
        "....uuuuv",
        "....UuuUv",
        ".....UUU.",
    }};
    Layer armL = {5, 32, true, {
        "uuu..........",
        "uuuu.......uu",
        "uuuu.....uuuu",
        "Uuuu...uuuuu.",
        "Uuuu.uuuuu...",
        "UUuuuuuu.....",
        ".UUuuuu......",
        "..UUUu.......",
    }};
    Layer gun = {17, 11, true, {
        "gggggggg",
        "GlCccClG",
        ".GGGGGG.",
        ".lgggGG.",
        ".lgggGG.",
        ".lgggGG.",
        ".lgggGG.",
        ".GGGGGG.",
        ".lgggGG.",
        ".lgggGG.",
        ".lgggGG.",
        ".lgggGG.",
        ".lgggGG.",
        ".GGGGGG.",
        "gggggggGG",
        "lggggggGG",
        "lggcccgGG",
        "lggcCcgGG",
        "lggcccgGG",
        "lgggggGGG",
        "GGGGGGGG.",
        "...GGG...",
        "...GGG...",
    }};
    // The gun's rows are 8 or 9 letters long. Padding them to 9 lets CheckRows accept the layer,
    // and lets the firing row be 9 long.
    for (auto& r : gun.rows) r.resize(9, '.');
    if (firing) gun.rows[1] = "GlCCCClG.";
    Layer gloveL = {14, 27, true, {
        ".ww.",
        "wwwW",
        "wwwW",
        "WwwW",
        ".WW.",
    }};
    Layer gloveR = {19, 30, true, {
        ".wwwww",
        "wwwwwW",
        "wwwwwW",
        "WwwwWW",
        ".WWWW.",
    }};

    // Paint layers back to front into a grid of palette letters.
    const int W = 32, H = 71;
    // The pose is first painted as palette letters, with '.' meaning empty, so outlines can be
    // worked out from which cells are filled.
    std::vector<char> cell((size_t)W * H, '.');
    auto paint = [&](const Layer& layer, const char* what) {
        CheckRows(layer, what);
        // mask marks the cells this layer fills, clipped to the grid. Spaces count as empty, like
        // '.'.
        std::vector<char> mask((size_t)W * H, 0);
        for (size_t r = 0; r < layer.rows.size(); ++r) {
            for (size_t k = 0; k < layer.rows[r].size(); ++k) {
                char ch = layer.rows[r][k];
                int x = layer.ox + (int)k, y = layer.oy + (int)r;
                if (ch == '.' || ch == ' ' || x < 0 || y < 0 || x >= W || y >= H) continue;
                mask[(size_t)y * W + x] = 1;
            }
        }
        // With outlineOver, filled cells from earlier layers that this layer touches edge-on but
        // does not cover become outline 'k'. This gives a dark line where the layer overlaps what
        // is behind it.
        if (layer.outlineOver) {
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    if (mask[(size_t)y * W + x] || cell[(size_t)y * W + x] == '.') continue;
                    bool near = false;
                    const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                    for (int i = 0; i < 4; ++i) {
                        int nx = x + dx[i], ny = y + dy[i];
                        if (nx >= 0 && ny >= 0 && nx < W && ny < H && mask[(size_t)ny * W + nx]) near = true;
                    }
                    if (near) cell[(size_t)y * W + x] = 'k';
                }
            }
        }
        // Then the layer's own letters overwrite the grid.
        for (size_t r = 0; r < layer.rows.size(); ++r) {
            for (size_t k = 0; k < layer.rows[r].size(); ++k) {
                char ch = layer.rows[r][k];
                int x = layer.ox + (int)k, y = layer.oy + (int)r;
                if (ch == '.' || ch == ' ' || x < 0 || y < 0 || x >= W || y >= H) continue;
                cell[(size_t)y * W + x] = ch;
            }
        }
    };
    // The order is back to front: each layer covers the earlier ones, and its outline is traced
    // only against what is already painted.
    paint(legs, "legs");
    paint(boots, "boots");
    paint(torso, "torso");
    paint(skirt, "skirt");
    paint(armL, "left arm");
    paint(head, "head");
    paint(armR, "right arm");
    paint(gun, "gun");
    paint(gloveL, "left glove");
    paint(gloveR, "right glove");

    // Silhouette outline.
    std::vector<char> out = cell;
    // Empty cells next to a filled cell that is not outline become outline. Reading from cell and
    // writing to out stops new outline cells from spreading in the same pass.
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (cell[(size_t)y * W + x] != '.') continue;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int i = 0; i < 4; ++i) {
                int nx = x + dx[i], ny = y + dy[i];
                if (nx >= 0 && ny >= 0 && nx < W && ny < H && cell[(size_t)ny * W + nx] != '.' &&
                    cell[(size_t)ny * W + nx] != 'k')
                    out[(size_t)y * W + x] = 'k';
            }
        }
    }
    // Only filled cells are set, so empty cells keep alpha 0.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (out[(size_t)y * W + x] != '.') img.Set(left + x, y, PlayerColour(out[(size_t)y * W + x]));

    if (firing) {
        // Muzzle flash: a hot core with a star of spikes, sitting on the barrel.
        const double cx = 21.0, cy = 5.5;
        // The flash covers columns 16..25 and rows 0..10 of the pose. Its strength e is the
        // largest of a soft core, vertical and horizontal spikes, and diagonal spikes. Below 0.14
        // nothing is drawn. Alpha ramps from 0 at e 0.14 to 1 at 0.32, replacing the body's pixels
        // where the flash is strong.
        for (int y = 0; y <= 10; ++y) {
            for (int x = 16; x <= 25; ++x) {
                double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                double core = std::exp(-(dx * dx / 6.5 + dy * dy / 7.0));
                double up = std::exp(-dx * dx / 0.9) * std::exp(-std::fabs(dy) / 4.5);
                double side = std::exp(-dy * dy / 0.8) * std::exp(-std::fabs(dx) / 3.4);
                double diag = std::exp(-std::pow(std::fabs(dx) - std::fabs(dy), 2.0) / 0.45) * std::exp(-std::hypot(dx, dy) / 3.2);
                double e = std::max({core, up, side * 0.95, diag * 0.9});
                if (y >= 9 && std::fabs(dx) < 3.0) e = std::max(e, 0.7);  // joins the muzzle
                if (e < 0.14) continue;
                // Orange to yellow up to e 0.7, then yellow to near white.
                Col c = e > 0.7 ? Mix(Col{255, 240, 130}, Col{255, 255, 248}, SmoothStep(0.7, 0.92, e))
                                : Mix(Col{255, 96, 24}, Col{255, 240, 130}, SmoothStep(0.14, 0.7, e));
                img.Set(left + x, y, c, SmoothStep(0.14, 0.32, e));
            }
        }
    }
}

Image MakePlayer()
{
    // Two poses 32 pixels wide, side by side: standing on the left, firing on the right.
    Image img(64, 71);
    DrawPlayerPose(img, 0, false);
    DrawPlayerPose(img, 32, true);
    return img;
}

// ---------------------------------------------------------------------------
// medaru.png

Image MakeMedal()
{
    // A coin seen slightly from above: a lit face over a ridged rim.
    static const char* rows[6] = {
        "..oooooooo..",
        ".oLWLLLLLLo.",
        "oLLLLLLLLLMo",
        "oMLLLLLLLMMo",
        "oDMDMDMDMDMo",
        ".oooooooooo.",
    };
    // An opaque 12 by 6 picture. Cells outside the coin keep kMedalBed, the same colour as the
    // magazine bed.
    Image img(12, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x) {
            Col c = kMedalBed;
            switch (rows[y][x]) {
                case 'o': c = {70, 40, 8}; break;
                case 'W': c = {255, 252, 220}; break;
                // The lit face shades from yellow at the left to amber at the right.
                case 'L': c = Mix(Col{255, 226, 90}, Col{236, 170, 40}, x / 11.0); break;
                case 'M': c = {200, 136, 30}; break;
                case 'D': c = {140, 86, 18}; break;
                default: break;
            }
            img.Set(x, y, c);
        }
    }
    return img;
}

// ---------------------------------------------------------------------------
// tama.png

Image MakeShot()
{
    // 4 by 8: a core two columns wide, white at the top fading to blue, with a glow column on each
    // side. Alpha falls toward the bottom row, and the top glow pixels are halved to round the
    // tip.
    Image img(4, 8);
    for (int y = 0; y < 8; ++y) {
        double t = y / 7.0;
        Col core = t < 0.4 ? Mix(Col{255, 255, 255}, Col{170, 245, 255}, t / 0.4)
                           : Mix(Col{170, 245, 255}, Col{50, 140, 255}, (t - 0.4) / 0.6);
        double coreA = 1.0 - 0.55 * SmoothStep(0.3, 1.0, t);
        img.Set(1, y, core, coreA);
        img.Set(2, y, core * 0.94, coreA);
        // Cyan glow on both sides, rounded off at the tip.
        Col glow = Mix(Col{120, 226, 255}, Col{30, 80, 210}, t);
        double glowA = (0.9 - 0.8 * t) * (y == 0 ? 0.55 : 1.0);
        img.Set(0, y, glow, glowA);
        img.Set(3, y, glow * 0.9, glowA);
    }
    return img;
}

// ---------------------------------------------------------------------------
// tresla.png: the drifting jelly. Rendered with 4x4 supersampling.

struct Sample {
    // hit means the point lies in the jelly. body means it lies in the bell rather than a
    // tentacle.
    bool hit = false;
    Col c{0, 0, 0};
    double a = 0.0;  // sub-sample opacity for thin translucent tentacle tips
    bool body = false;
};

// The colour at one sub-sample point in a 48 by 48 tile, for frame 0, 1 or 2. The phase steps a
// third of a turn per frame, so a frame 3 would match frame 0 and the animation loops.
Sample JellyAt(double x, double y, int frame)
{
    Sample s;
    const double phase = frame * 2.0 * kPi / 3.0;
    const double cx = 24.0;

    // Bell: half an ellipse above a short frilled skirt.
    const double bellCy = 21.0, rx = 23.0, ry = 20.0;
    bool inBell = false;
    double u = (x - cx) / rx, v = (y - bellCy) / ry;
    // The rim is seen a little from below, so it bows downward in the middle.
    const double crease = bellCy - 1.5 + 3.0 * (1.0 - std::min(1.0, u * u));
    // The scallops repeat every 7.6 pixels and sway sideways with the frame's phase.
    const double lobe = std::fabs(std::cos((x - cx) * kPi / 7.6 + 0.4 * std::sin(phase)));
    if (y <= bellCy) {
        // Above row 21 the bell is the upper half of a 23 by 20 ellipse centred at (24, 21), cut
        // at row 1. Below that, a skirt narrows with depth and ends 3 to 5 rows under the rim,
        // lower under each lobe.
        inBell = u * u + v * v <= 1.0 && y >= 1.0;
    } else {
        double halfW = rx - std::pow(y - bellCy, 1.5) * 0.28;
        inBell = std::fabs(x - cx) <= halfW && y <= crease + 3.0 + 2.0 * lobe;
    }
    if (inBell) {
        s.hit = true;
        s.body = true;
        s.a = 1.0;
        // v is clamped at 0, so the lower bell is lit like the equator instead of curving away.
        double vv = std::min(v, 0.0);
        double nz = std::sqrt(std::max(0.0, 1.0 - u * u - vv * vv));
        double light = Clamp01(0.42 + 0.6 * (0.5 * nz - 0.4 * u - 0.6 * vv));
        // Three-stop ramp: deep violet, body pink, pale highlight.
        Col c = light < 0.55 ? Mix(Col{92, 20, 108}, Col{220, 86, 200}, light / 0.55)
                             : Mix(Col{220, 86, 200}, Col{255, 170, 234}, (light - 0.55) / 0.45);
        // The inside of the bell shows through as a darker band above the rim.
        c = Mix(c, Col{110, 28, 120}, 0.5 * SmoothStep(crease - 6.0, crease, y) * (1.0 - 0.5 * SmoothStep(0.7, 1.0, std::fabs(u))));
        // Faint canals radiating from the core.
        double ang = std::atan2(y - 14.0, x - cx);
        double canal = std::pow(std::max(0.0, std::cos(ang * 7.0)), 16.0) * SmoothStep(6.5, 10.0, std::hypot(x - cx, y - 14.0));
        c = Mix(c, Col{130, 34, 140}, canal * 0.55 * (y < crease ? 1.0 : 0.0));
        // Speckles of light on the dome.
        double spot = Fbm(x / 2.7, y / 2.7, 404, 2);
        if (y < crease - 3.0) c = Mix(c, Col{255, 214, 250}, SmoothStep(0.66, 0.8, spot) * 0.55);
        // Specular shine, upper left.
        double sh = std::hypot((x - 13.5) / 5.0, (y - 7.0) / 2.6);
        c = Mix(c, Col{255, 246, 255}, SmoothStep(1.0, 0.25, sh) * 0.9);
        // Cool rim light on the shadow side from the night sky.
        c = Mix(c, Col{150, 120, 255}, 0.35 * SmoothStep(0.82, 1.0, std::hypot(u, vv)) * SmoothStep(-0.2, 0.6, u));
        // Skirt: scalloped lobes under a dark crease.
        if (y > crease) {
            double k = SmoothStep(crease, crease + 5.0, y);
            c = Mix(Col{180, 64, 176}, Col{255, 196, 242}, std::sqrt(lobe) * (0.5 + 0.5 * k));
            if (y < crease + 1.2) c = Col{116, 28, 122};
        }
        // Glow around the core.
        double ex = x - cx, ey = y - 14.0;
        double er = std::hypot(ex, ey);
        if (er < 7.5 && y < crease) c = Mix(c, Col{255, 190, 170}, 0.45 * SmoothStep(7.5, 5.0, er));
        // Core eye: the glowing weak spot.
        if (er < 5.0) {
            // A dark ring between radius 4.2 and 5 around (24, 14). Inside it is the glowing eye,
            // with a dark slit pupil and a white glint up and to the left.
            if (er > 4.2) {
                c = {70, 14, 70};
            } else {
                // The brightness factor is 1, 0.9856 and 0.9712 for frames 0, 1 and 2.
                double pulse = 1.0 - 0.12 * frame;
                c = Mix(Col{255, 252, 210}, Col{255, 130, 24}, SmoothStep(0.4, 3.8, er)) * (0.88 + 0.12 * pulse);
                if (std::hypot(ex / 1.1, ey / 2.8) < 1.0) c = {50, 8, 40};
                if (std::hypot(ex + 1.9, ey + 1.9) < 0.95) c = {255, 255, 255};
            }
        }
        s.c = c;
        // The bell returns before any tentacle is tested, so it covers tentacles behind it.
        return s;
    }

    // Tentacles below the bell; each wave travels down by a third per frame.
    struct Tent {
        double x0, len, w0, amp, ph;
        bool oral;
    };
    // Six thin tentacles and two wider oral arms, each x0 being the root's column. The first entry
    // in this order that contains the point supplies its colour.
    static const Tent tents[] = {
        {4.5, 19.5, 1.8, 2.2, 0.0, false},  {10.5, 20.5, 1.9, 2.4, 1.7, false}, {16.0, 19.0, 1.9, 2.0, 3.1, false},
        {32.0, 19.0, 1.9, 2.0, 4.4, false}, {37.5, 20.5, 1.9, 2.4, 0.9, false}, {43.5, 19.5, 1.8, 2.2, 2.6, false},
        {20.5, 15.5, 2.8, 1.7, 5.2, true},  {27.5, 16.5, 2.8, 1.7, 2.0, true},
    };
    const double top = 24.0;
    for (const Tent& t : tents) {
        if (y < top || y > top + t.len) continue;
        double k = (y - top) / t.len;
        // Subtracting the phase moves each wave down the tentacle as the frames advance. The sway
        // grows from 25 percent of amp at the root.
        double wob = t.amp * (0.25 + k) * std::sin(2.0 * kPi * k * 1.15 + t.ph - phase);
        // The width shrinks to 35 percent at the tip, and oral arms also ripple in width.
        double half = t.w0 * (1.0 - 0.65 * k);
        if (t.oral) half *= 1.0 + 0.35 * std::sin(y * 1.6 + t.ph - phase);
        double d = std::fabs(x - (t.x0 + wob)) / half;
        if (d > 1.0) continue;
        s.hit = true;
        Col c = t.oral ? Mix(Col{255, 200, 244}, Col{214, 110, 214}, k) : Mix(Col{250, 146, 232}, Col{176, 92, 214}, k);
        if (t.oral && d < 0.25) c = c * 0.8;  // seam down the frilled arm
        else c = Mix(c, Col{255, 236, 255}, SmoothStep(0.7, 0.0, d) * 0.35 * (1.0 - k));
        s.c = c * (1.0 - 0.25 * SmoothStep(0.6, 1.0, k));
        // Tips fade to half opacity over the last 40 percent of the length.
        s.a = 1.0 - 0.5 * SmoothStep(0.6, 1.0, k);
        return s;
    }
    return s;
}

Image MakeEnemy()
{
    // Three 48 by 48 frames, side by side.
    Image img(144, 48);
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<double> cover(48 * 48, 0.0), bodyCover(48 * 48, 0.0);
        std::vector<Col> colour(48 * 48, Col{0, 0, 0});
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                Col sum{0, 0, 0};
                double a = 0.0, weight = 0.0, body = 0.0;
                // Sixteen samples per pixel, at the centres of a 4 by 4 sub-grid. Coverage is the
                // summed sample opacity over 16. Colour is the opacity-weighted average, so empty
                // samples do not darken it.
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        Sample s = JellyAt(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0, frame);
                        if (!s.hit) continue;
                        sum = sum + s.c * s.a;
                        weight += s.a;
                        a += s.a;
                        if (s.body) body += 1.0;
                    }
                }
                size_t i = (size_t)y * 48 + x;
                cover[i] = a / 16.0;
                bodyCover[i] = body / 16.0;
                colour[i] = weight > 0 ? sum * (1.0 / weight) : Col{0, 0, 0};
            }
        }
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                size_t i = (size_t)y * 48 + x;
                double a = cover[i];
                // Pixels with 2 percent coverage or less stay transparent.
                if (a <= 0.02) continue;
                Col c = colour[i];
                // Dark inner rim where the shape meets empty space keeps it crisp on the night sky.
                bool edge = false;
                const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
                for (int n = 0; n < 4; ++n) {
                    int nx = x + dx[n], ny = y + dy[n];
                    // A pixel is on an edge if any side neighbour lies outside the tile or is less
                    // than 35 percent covered.
                    if (nx < 0 || ny < 0 || nx >= 48 || ny >= 48 || cover[(size_t)ny * 48 + nx] < 0.35) edge = true;
                }
                bool body = bodyCover[i] >= 0.5;
                // Solid edge pixels are pulled toward dark violet, more on the bell than on
                // tentacles. Thin fringe pixels are also mixed with that violet, the bell's more
                // strongly.
                if (a >= 0.5 && edge) c = Mix(c, Col{72, 16, 80}, body ? 0.6 : 0.3);
                if (a < 0.5) c = Mix(Col{72, 16, 80}, c, body ? 0.4 : 0.7);  // soft fringe
                // Nearly full pixels, and those mostly inside the bell, become fully opaque.
                double alpha = a >= 0.9 ? 1.0 : a;
                if (bodyCover[i] > 0.85) alpha = 1.0;
                img.Set(frame * 48 + x, y, c, alpha);
            }
        }
    }
    return img;
}

// ---------------------------------------------------------------------------
// number_s.png

Image MakeDigits()
{
    // Ten cells of 7 by 11. Each 5 by 9 glyph sits one pixel in from its cell's corner, leaving a
    // one-pixel border for the outline.
    Image img(70, 11);
    for (int d = 0; d < 10; ++d) {
        const auto& g = kDigits[d];
        auto on = [&](int gx, int gy) {
            return gx >= 0 && gy >= 0 && gx < 5 && gy < 9 && g[(size_t)gy][(size_t)gx] == '#';
        };
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 7; ++x) {
                int gx = x - 1, gy = y - 1;
                if (on(gx, gy)) {
                    double t = gy / 8.0;
                    Col c = Mix(Col{255, 255, 250}, Col{255, 206, 70}, SmoothStep(0.15, 1.0, t));
                    // A cell with no stroke above it gets a white top highlight. A cell that ends
                    // a horizontal run on its right is darkened.
                    if (!on(gx, gy - 1)) c = Mix(c, Col{255, 255, 255}, 0.5);
                    if (!on(gx + 1, gy) && on(gx - 1, gy)) c = c * 0.86;
                    img.Set(d * 7 + x, y, c);
                    continue;
                }
                // Empty pixels touching a stroke, diagonals included, get the dark outline; all
                // other empty pixels stay transparent.
                bool near = false;
                for (int ny = -1; ny <= 1; ++ny)
                    for (int nx = -1; nx <= 1; ++nx)
                        if (on(gx + nx, gy + ny)) near = true;
                if (near) img.Set(d * 7 + x, y, {20, 12, 36});
            }
        }
    }
    return img;
}

// ---------------------------------------------------------------------------
// time.png

Image MakeLabel()
{
    const std::string word = "TIME";
    // Letters are drawn at twice size with a 4-pixel gap, so the text is 4 x 10 + 3 x 4 = 52 wide
    // and the plate 70 by 22.
    const int scale = 2, letterW = 5 * scale, gap = 2 * scale;
    const int textW = (int)word.size() * letterW + ((int)word.size() - 1) * gap;
    const int W = textW + 18, H = 22;
    Image img(W, H);

    // Plate with clipped corners.
    auto inside = [&](int x, int y, int inset) {
        // Inset from the picture's edge by inset, corners are cut where dx + dy < 4. This gives
        // nested plates: inset 0 minus inset 1 is the bright rim, 1 minus 2 a dark ring, and the
        // rest the fill.
        int c = 4 + inset;
        if (x < inset || y < inset || x >= W - inset || y >= H - inset) return false;
        int dx = std::min(x - inset, W - 1 - inset - x), dy = std::min(y - inset, H - 1 - inset - y);
        return dx + dy >= c - inset;
    };
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (!inside(x, y, 0)) continue;
            if (!inside(x, y, 1)) {
                img.Set(x, y, Mix(Col{120, 240, 255}, Col{30, 110, 170}, y / (H - 1.0)));
            } else if (!inside(x, y, 2)) {
                img.Set(x, y, {10, 14, 34});
            } else {
                Col c = Mix(Col{26, 34, 82}, Col{10, 12, 36}, y / (H - 1.0));
                // Alpha 0.82 on the fill lets the background show through the plate.
                img.Set(x, y, c, 0.82);
            }
        }
    }
    // Little studs at both ends.
    for (int side = 0; side < 2; ++side) {
        // Studs 4 pixels in from each end, at x 4 and at W - 6 = 64.
        int x = side == 0 ? 4 : W - 6;
        img.Set(x, 9, {255, 210, 90});
        img.Set(x + 1, 9, {255, 170, 50});
        img.Set(x, 10, {255, 170, 50});
        img.Set(x + 1, 10, {150, 80, 20});
        img.Set(x, 11, {10, 14, 34});
        img.Set(x + 1, 11, {10, 14, 34});
    }

    // Letters: outline first, then the face with a vertical sheen.
    const int tx = 9, ty = 4;
    // The letters go into a mask first, so the outline can be drawn around all of them before
    // their faces go on top.
    std::vector<char> mask((size_t)W * H, 0);
    int x = tx;
    for (char ch : word) {
        const auto& g = LabelLetter(ch);
        for (size_t r = 0; r < g.size(); ++r)
            for (size_t k = 0; k < g[r].size(); ++k)
                if (g[r][k] == '#')
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx)
                            mask[(size_t)(ty + (int)r * scale + sy) * W + x + (int)k * scale + sx] = 1;
        // Each letter advances 14 pixels: 10 wide plus the gap.
        x += letterW + gap;
    }
    for (int y = 0; y < H; ++y) {
        for (int xx = 0; xx < W; ++xx) {
            if (mask[(size_t)y * W + xx]) continue;
            bool near = false;
            for (int ny = -1; ny <= 1; ++ny)
                for (int nx = -1; nx <= 1; ++nx) {
                    int px = xx + nx, py = y + ny;
                    if (px >= 0 && py >= 0 && px < W && py < H && mask[(size_t)py * W + px]) near = true;
                }
            // Any non-letter pixel with a letter among its 8 neighbours becomes outline.
            if (near) img.Set(xx, y, {6, 8, 24});
        }
    }
    for (int y = 0; y < H; ++y) {
        for (int xx = 0; xx < W; ++xx) {
            if (!mask[(size_t)y * W + xx]) continue;
            // Rows 4 to 17 map t from 0 to 1. The face runs from white to pale cyan over the top
            // 45 percent, then along a separate blue ramp that starts brighter.
            double t = (y - ty) / 13.0;
            Col c = t < 0.45 ? Mix(Col{255, 255, 255}, Col{170, 240, 255}, t / 0.45)
                             : Mix(Col{80, 200, 255}, Col{40, 120, 230}, (t - 0.45) / 0.55);
            img.Set(xx, y, c);
        }
    }
    return img;
}

// ---------------------------------------------------------------------------
// Sounds

struct Biquad {
    // b and a are coefficients already divided by a0. x1, x2, y1 and y2 hold the last two inputs
    // and outputs, so each signal needs its own Biquad.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    static Biquad BandPass(double freq, double q)
    {
        Biquad f;
        // A band-pass with 0 dB gain at freq. A higher q gives a narrower band.
        double w = 2.0 * kPi * freq / kRate, alpha = std::sin(w) / (2.0 * q), a0 = 1.0 + alpha;
        f.b0 = alpha / a0;
        f.b1 = 0.0;
        f.b2 = -alpha / a0;
        f.a1 = -2.0 * std::cos(w) / a0;
        f.a2 = (1.0 - alpha) / a0;
        return f;
    }
    static Biquad HighPass(double freq, double q)
    {
        Biquad f;
        // A second-order high-pass at freq. q 0.7 is close to maximally flat.
        double w = 2.0 * kPi * freq / kRate, alpha = std::sin(w) / (2.0 * q), cw = std::cos(w), a0 = 1.0 + alpha;
        f.b0 = (1.0 + cw) / 2.0 / a0;
        f.b1 = -(1.0 + cw) / a0;
        f.b2 = (1.0 + cw) / 2.0 / a0;
        f.a1 = -2.0 * cw / a0;
        f.a2 = (1.0 - alpha) / a0;
        return f;
    }
    // Processes one sample and shifts the history, so samples must be fed in order.
    double Run(double x)
    {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

std::vector<double> ShotSound()
{
    // 0.12 s is 5292 samples.
    const size_t n = (size_t)(0.12 * kRate);
    std::vector<double> s(n);
    Rng rng(1001u);
    Biquad hiss = Biquad::HighPass(3000.0, 0.7);
    double ph = 0.0, ph2 = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = (double)i / kRate;
        // The pitch drops from 1940 Hz toward 240 Hz. Phase is accumulated per sample because the
        // frequency changes with every sample.
        double f = 240.0 + 1700.0 * std::exp(-t * 26.0);
        ph += 2.0 * kPi * f / kRate;
        // A second tone at 0.503 times the pitch, just off an octave below.
        ph2 += 2.0 * kPi * f * 0.503 / kRate;
        // Rounded square: bright but not harsh.
        double tone = std::tanh(3.0 * std::sin(ph)) * 0.75 + 0.35 * std::sin(ph2);
        double env = std::exp(-t * 24.0);
        // High-passed noise that decays much faster than the tone, so it is a burst only at the
        // start.
        double zap = hiss.Run(rng.Signed()) * std::exp(-t * 160.0) * 0.9;
        s[i] = tone * env + zap;
    }
    return s;
}

std::vector<double> ReloadStartSound()
{
    // 0.25 s is 11025 samples. Each noise value is drawn once and fed to every filter, so the Rng
    // sequence does not depend on the branches.
    const size_t n = (size_t)(0.25 * kRate);
    std::vector<double> s(n, 0.0);
    Rng rng(2002u);
    Biquad clackA = Biquad::BandPass(2300.0, 3.0), clackB = Biquad::BandPass(3600.0, 4.0);
    Biquad grit = Biquad::BandPass(900.0, 1.2);
    double thumpPh = 0.0;
    for (size_t i = 0; i < n; ++i) {
        double t = (double)i / kRate;
        double noise = rng.Signed();
        // The magazine catch lets go...
        double a = clackA.Run(noise) * 3.2 * std::exp(-t * 80.0);
        double g = grit.Run(noise) * 1.6 * std::exp(-t * 35.0);
        double f = 70.0 + 110.0 * std::exp(-t * 45.0);
        thumpPh += 2.0 * kPi * f / kRate;
        double thump = std::sin(thumpPh) * 0.9 * std::exp(-t * 32.0);
        // ...and the slide comes back a beat later.
        double t2 = t - 0.105;
        double b = 0.0;
        // The second clack starts 0.105 s in, at sample 4631. Before then clackB still runs on the
        // noise, so its state is already built up when it becomes audible.
        if (t2 >= 0.0) b = clackB.Run(noise) * 3.0 * std::exp(-t2 * 110.0) + std::sin(2.0 * kPi * 160.0 * t2) * 0.45 * std::exp(-t2 * 60.0);
        else clackB.Run(noise);
        s[i] = a + g + thump + b;
    }
    return s;
}

std::vector<double> ReloadEndSound()
{
    // 0.2 s is 8820 samples.
    const size_t n = (size_t)(0.2 * kRate);
    std::vector<double> s(n, 0.0);
    Rng rng(3003u);
    Biquad tick = Biquad::HighPass(4000.0, 0.8);
    // Slightly inharmonic partials ring like a struck metal piece.
    const double freq[5] = {1760.0, 2650.0, 3520.0, 4700.0, 6150.0};
    const double amp[5] = {1.0, 0.55, 0.5, 0.3, 0.18};
    const double decay[5] = {13.0, 17.0, 21.0, 28.0, 36.0};
    for (size_t i = 0; i < n; ++i) {
        double t = (double)i / kRate;
        double ring = 0.0;
        // Five partials, each starting at a phase equal to its index in radians. Each decays at
        // its own rate, faster for the higher ones.
        for (int k = 0; k < 5; ++k) ring += amp[k] * std::sin(2.0 * kPi * freq[k] * t + k) * std::exp(-t * decay[k]);
        // The ring fades in over the first 4 ms, about 176 samples. A short high-passed click sits
        // on top of it.
        double attack = SmoothStep(0.0, 0.004, t);
        double click = tick.Run(rng.Signed()) * std::exp(-t * 300.0) * 1.2;
        s[i] = ring * attack * 0.6 + click;
    }
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    // Wrong arguments exit with status 2, and failed writes with status 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-dir>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    // &= keeps going after a failure, so every file is still attempted. Each maker uses its own
    // fixed seeds, so the order of the calls does not change any output.
    ok &= WritePng(dir + "/stage.png", MakeStage(), false);
    ok &= WritePng(dir + "/time.png", MakeLabel(), true);
    ok &= WritePng(dir + "/bar.png", MakeBar(), false);
    ok &= WritePng(dir + "/parvi.png", MakePlayer(), true);
    ok &= WritePng(dir + "/medaru.png", MakeMedal(), false);
    ok &= WritePng(dir + "/tama.png", MakeShot(), true);
    ok &= WritePng(dir + "/tresla.png", MakeEnemy(), true);
    ok &= WritePng(dir + "/number_s.png", MakeDigits(), true);
    ok &= WriteWav(dir + "/shot.wav", ShotSound(), 0.001, 0.012);
    ok &= WriteWav(dir + "/reload_start.wav", ReloadStartSound(), 0.0015, 0.02);
    ok &= WriteWav(dir + "/reload_end.wav", ReloadEndSound(), 0.0015, 0.03);
    if (!ok) {
        std::fprintf(stderr, "make_assets: failed writing into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
