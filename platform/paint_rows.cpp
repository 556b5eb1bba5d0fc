/*
 * Paints the draw rows that the first pass marked as showing onto the screen buffer, copying or
 * alpha-blending each marked group of columns. PaintVisibleRows chooses between an AVX2 walk with
 * eight-column groups and an SSE2 walk with four-column groups. Both walks use the PaintRowsWith
 * template, which decodes each row's tag word, finds the source and screen rows, and dispatches on
 * mirror and transparency to a specialized group painter. A group that runs past the draw's last
 * column is painted pixel by pixel. The flag set by PaintInGroupsOfFourOnly is read on every call.
 */
#include "paint_rows.h"

#include <immintrin.h>
#include <stdlib.h>
#include <string.h>

namespace kit {

namespace {

// Scalar form of BlendFour for one pixel. Each colour channel goes through BlendChannel with the
// source's top byte as alpha. The result's top byte is left 0, which matches the mask the vector
// paths apply.
inline uint32_t Blend(uint32_t source, uint32_t target)
{
    uint32_t alpha = source >> 24;
    uint32_t red = BlendChannel((source >> 16) & 0xFF, (target >> 16) & 0xFF, alpha);
    uint32_t green = BlendChannel((source >> 8) & 0xFF, (target >> 8) & 0xFF, alpha);
    uint32_t blue = BlendChannel(source & 0xFF, target & 0xFF, alpha);
    return (red << 16) | (green << 8) | blue;
}

// BlendChannel on four pixels at once, in 16-bit lanes: every sum stays
// below 65536, so the lanes never carry into each other.
inline __m128i BlendFour(__m128i source, __m128i target)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    __m128i sourceLow = _mm_unpacklo_epi8(source, zero);
    __m128i sourceHigh = _mm_unpackhi_epi8(source, zero);
    __m128i targetLow = _mm_unpacklo_epi8(target, zero);
    __m128i targetHigh = _mm_unpackhi_epi8(target, zero);
    // Each pixel's alpha in all four of its lanes.
    __m128i alphaLow = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sourceLow, 0xFF), 0xFF);
    __m128i alphaHigh = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sourceHigh, 0xFF), 0xFF);
    // Each lane is s*a + t*(255-a) + 128, which is at most 255*255 + 128 = 65153. mullo_epi16
    // keeps only the low 16 bits, and here those are the whole product.
    __m128i sumLow = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sourceLow, alphaLow),
                                                 _mm_mullo_epi16(targetLow, _mm_sub_epi16(full, alphaLow))),
                                   half);
    __m128i sumHigh = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sourceHigh, alphaHigh),
                                                  _mm_mullo_epi16(targetHigh, _mm_sub_epi16(full, alphaHigh))),
                                    half);
    // (sum + (sum >> 8)) >> 8 divides by 255 with rounding, as BlendChannel does, and logical
    // shifts keep lanes above 32767 unsigned. For s=200, t=100, a=128: 25600 + 12700 + 128 =
    // 38428, plus 150 gives 38578, and >> 8 gives 150.
    sumLow = _mm_srli_epi16(_mm_add_epi16(sumLow, _mm_srli_epi16(sumLow, 8)), 8);
    sumHigh = _mm_srli_epi16(_mm_add_epi16(sumHigh, _mm_srli_epi16(sumHigh, 8)), 8);
    // The alpha lanes hold junk; the screen keeps 0 there.
    return _mm_and_si128(_mm_packus_epi16(sumLow, sumHigh), _mm_set1_epi32(0x00FFFFFF));
}

// Walks one draw row's visibility bits word by word. Each set bit is rounded down to its
// four-column group, the whole group is painted, and the group's bits are cleared, so a group with
// several marked columns is painted only once. Mirrored draws read the picture leftwards, so draw
// column i comes from source[column - i].
template <bool kMirror, bool kTransparent>
inline void PaintGroupsOfFour(const uint32_t* source, int column, uint32_t* target, int columns,
                       const uint64_t* shows)
{
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    int words = (columns + 63) / 64;
    for (int word = 0; word < words; word++) {
        uint64_t bits = shows[word];
        while (bits != 0) {
            // & ~3 rounds the lowest set bit down to its group's first column. For example, bit 6
            // selects the group of bits 4 to 7.
            int bit = __builtin_ctzll(bits) & ~3;
            int j = word * 64 + bit;
            // Clears the group's bits and every lower bit. When the group ends at bit 64, the
            // shift would be 64, which C++ leaves undefined, so bits is set to 0 directly.
            bits = bit + 4 >= 64 ? 0 : bits & (~0ull << (bit + 4));
            // Only groups that lie wholly inside the draw use the vector load and store. The last,
            // shorter group of a draw whose width is not a multiple of four goes pixel by pixel,
            // so nothing past the draw's columns is touched.
            if (j + 4 <= columns) {
                __m128i in;
                // Loads source[column - j - 3] to source[column - j], then reverses the four lanes
                // so that lane k holds source[column - j - k], as the scalar path reads it.
                if (kMirror) {
                    in = _mm_loadu_si128((const __m128i*)(source + column - j - 3));
                    in = _mm_shuffle_epi32(in, 0x1B);  // reversed
                } else {
                    in = _mm_loadu_si128((const __m128i*)(source + column + j));
                }
                __m128i* out = (__m128i*)(target + j);
                // Opaque draws copy the source with its alpha byte cleared. Transparent draws
                // blend over what the screen row already holds.
                __m128i result = kTransparent ? BlendFour(in, _mm_loadu_si128(out)) : _mm_and_si128(in, colour);
                _mm_storeu_si128(out, result);
            } else {
                for (int i = j; i < columns; i++) {
                    uint32_t pixel = kMirror ? source[column - i] : source[column + i];
                    target[i] = kTransparent ? Blend(pixel, target[i]) : (pixel & 0x00FFFFFFu);
                }
            }
        }
    }
}

// The same with AVX2, eight columns to a group.
__attribute__((target("avx2"))) inline __m256i BlendEight(__m256i source, __m256i target)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(255);
    const __m256i half = _mm256_set1_epi16(128);
    __m256i sourceLow = _mm256_unpacklo_epi8(source, zero);
    __m256i sourceHigh = _mm256_unpackhi_epi8(source, zero);
    __m256i targetLow = _mm256_unpacklo_epi8(target, zero);
    __m256i targetHigh = _mm256_unpackhi_epi8(target, zero);
    __m256i alphaLow = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sourceLow, 0xFF), 0xFF);
    __m256i alphaHigh = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sourceHigh, 0xFF), 0xFF);
    __m256i sumLow = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(sourceLow, alphaLow),
                         _mm256_mullo_epi16(targetLow, _mm256_sub_epi16(full, alphaLow))),
        half);
    __m256i sumHigh = _mm256_add_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(sourceHigh, alphaHigh),
                         _mm256_mullo_epi16(targetHigh, _mm256_sub_epi16(full, alphaHigh))),
        half);
    sumLow = _mm256_srli_epi16(_mm256_add_epi16(sumLow, _mm256_srli_epi16(sumLow, 8)), 8);
    sumHigh = _mm256_srli_epi16(_mm256_add_epi16(sumHigh, _mm256_srli_epi16(sumHigh, 8)), 8);
    // Unpacking and packing both work within 128-bit halves, so the pixels
    // come back in their order.
    return _mm256_and_si256(_mm256_packus_epi16(sumLow, sumHigh), _mm256_set1_epi32(0x00FFFFFF));
}

// The same walk as PaintGroupsOfFour, but with eight-column groups and 256-bit loads and stores. A
// mirrored group loads source[column - j - 7] to source[column - j] and reverses it with a lane
// permutation.
template <bool kMirror, bool kTransparent>
__attribute__((target("avx2"))) inline void PaintGroupsOfEight(const uint32_t* source, int column,
                                                         uint32_t* target, int columns,
                                                         const uint64_t* shows)
{
    const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
    // _mm256_set_epi32 lists lanes from highest to lowest, so lane k takes index 7 - k. Lane 0
    // therefore reads the highest loaded pixel, source[column - j].
    const __m256i reversed = _mm256_set_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    int words = (columns + 63) / 64;
    for (int word = 0; word < words; word++) {
        uint64_t bits = shows[word];
        while (bits != 0) {
            // & ~7 rounds down to an eight-column group. For example, bit 13 selects bits 8 to 15.
            int bit = __builtin_ctzll(bits) & ~7;
            int j = word * 64 + bit;
            bits = bit + 8 >= 64 ? 0 : bits & (~0ull << (bit + 8));
            if (j + 8 <= columns) {
                __m256i in;
                if (kMirror) {
                    in = _mm256_loadu_si256((const __m256i*)(source + column - j - 7));
                    in = _mm256_permutevar8x32_epi32(in, reversed);
                } else {
                    in = _mm256_loadu_si256((const __m256i*)(source + column + j));
                }
                __m256i* out = (__m256i*)(target + j);
                __m256i result =
                    kTransparent ? BlendEight(in, _mm256_loadu_si256(out)) : _mm256_and_si256(in, colour);
                _mm256_storeu_si256(out, result);
            } else {
                for (int i = j; i < columns; i++) {
                    uint32_t pixel = kMirror ? source[column - i] : source[column + i];
                    target[i] = kTransparent ? Blend(pixel, target[i]) : (pixel & 0x00FFFFFFu);
                }
            }
        }
    }
}

// Chooses the group width at compile time, so each instantiation contains only one painter.
template <bool kWide, bool kMirror, bool kTransparent>
__attribute__((always_inline)) inline void PaintGroups(const uint32_t* source, int column, uint32_t* target,
                                                       int columns, const uint64_t* shows)
{
    if (kWide) {
        PaintGroupsOfEight<kMirror, kTransparent>(source, column, target, columns, shows);
    } else {
        PaintGroupsOfFour<kMirror, kTransparent>(source, column, target, columns, shows);
    }
}

// The rows come out of the first pass last draw first; painting walks them
// backwards, first draw first. Written once for both group widths so that
// the painting of groups inlines into the walk.
template <bool kWide>
__attribute__((always_inline)) inline void PaintRowsWith(const PageArray<DrawCommand>& commands,
                                                         const PageArray<uint64_t>& visible,
                                                         Screen* screen)
{
    // Each row record ends with its tag word. Reading from the end therefore meets the tag first,
    // then steps back over the record's `words` bit words to the record's start.
    size_t position = visible.size();
    while (position > 0) {
        uint64_t tag = visible[--position];
        // Tag layout: bits 0-15 hold the count of bit words, bits 16-31 the screen row y, and bits
        // 32-63 the command index. For example, 0x0000000500A00003 means three words for screen
        // row 160 of command 5.
        int words = (int)(tag & 0xFFFF);
        int y = (int)((tag >> 16) & 0xFFFF);
        const DrawCommand& c = commands[(size_t)(tag >> 32)];
        position -= (size_t)words;
        // Screen row y is draw row y - c.y, which is picture row c.row + y - c.y. source points at
        // the start of that picture row, and the painters add `column` themselves.
        const uint32_t* source = c.picture->pixels.data() + (size_t)(c.row + y - c.y) * c.picture->width;
        // target points at the draw's first screen column in row y, so the painters index it by
        // draw column.
        uint32_t* target = screen->pixels.data() + (size_t)y * screen->width + c.x;
        // The bit words sit just before the tag. Bit i of word w marks draw column 64w + i.
        const uint64_t* shows = visible.data() + position;
        // These four branches turn the runtime flags into template arguments, so the inner loops
        // carry no per-pixel tests.
        if (c.mirror) {
            if (c.transparent) {
                PaintGroups<kWide, true, true>(source, c.column, target, c.columns, shows);
            } else {
                PaintGroups<kWide, true, false>(source, c.column, target, c.columns, shows);
            }
        } else if (c.transparent) {
            PaintGroups<kWide, false, true>(source, c.column, target, c.columns, shows);
        } else {
            PaintGroups<kWide, false, false>(source, c.column, target, c.columns, shows);
        }
    }
}

// Compiled for AVX2 so that the inlined walk can call the eight-wide painters. It is called only
// when the processor check finds AVX2.
__attribute__((target("avx2"))) void PaintRowsOfEight(const PageArray<DrawCommand>& commands,
                                                      const PageArray<uint64_t>& visible, Screen* screen)
{
    PaintRowsWith<true>(commands, visible, screen);
}

void PaintRowsOfFour(const PageArray<DrawCommand>& commands, const PageArray<uint64_t>& visible,
                     Screen* screen)
{
    PaintRowsWith<false>(commands, visible, screen);
}

// AVX2 where the processor has it, unless a check of the other way asked
// for groups of four.
bool groupsOfFourOnly = false;

}  // namespace

// Only stores the flag; each later PaintVisibleRows call reads it.
void PaintInGroupsOfFourOnly(bool onlyFour)
{
    groupsOfFourOnly = onlyFour;
}

void PaintVisibleRows(const PageArray<DrawCommand>& commands, const PageArray<uint64_t>& visible,
                      Screen* screen)
{
    // The processor is asked once, on the first call, and later calls reuse the answer.
    static const bool haveAvx2 = __builtin_cpu_supports("avx2");
    if (haveAvx2 && !groupsOfFourOnly) {
        PaintRowsOfEight(commands, visible, screen);
    } else {
        PaintRowsOfFour(commands, visible, screen);
    }
}

}  // namespace kit
