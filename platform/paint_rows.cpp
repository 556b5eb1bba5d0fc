#include "paint_rows.h"

#include <emmintrin.h>

namespace kit {

namespace {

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
    __m128i sumLow = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sourceLow, alphaLow),
                                                 _mm_mullo_epi16(targetLow, _mm_sub_epi16(full, alphaLow))),
                                   half);
    __m128i sumHigh = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sourceHigh, alphaHigh),
                                                  _mm_mullo_epi16(targetHigh, _mm_sub_epi16(full, alphaHigh))),
                                    half);
    sumLow = _mm_srli_epi16(_mm_add_epi16(sumLow, _mm_srli_epi16(sumLow, 8)), 8);
    sumHigh = _mm_srli_epi16(_mm_add_epi16(sumHigh, _mm_srli_epi16(sumHigh, 8)), 8);
    // The alpha lanes hold junk; the screen keeps 0 there.
    return _mm_and_si128(_mm_packus_epi16(sumLow, sumHigh), _mm_set1_epi32(0x00FFFFFF));
}

template <bool kMirror, bool kTransparent>
void PaintGroups(const uint32_t* source, int column, uint32_t* target, int columns, const uint64_t* shows)
{
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    int words = (columns + 63) / 64;
    for (int word = 0; word < words; word++) {
        uint64_t bits = shows[word];
        while (bits != 0) {
            int bit = __builtin_ctzll(bits) & ~3;
            int j = word * 64 + bit;
            bits = bit + 4 >= 64 ? 0 : bits & (~0ull << (bit + 4));
            if (j + 4 <= columns) {
                __m128i in;
                if (kMirror) {
                    in = _mm_loadu_si128((const __m128i*)(source + column - j - 3));
                    in = _mm_shuffle_epi32(in, 0x1B);  // reversed
                } else {
                    in = _mm_loadu_si128((const __m128i*)(source + column + j));
                }
                __m128i* out = (__m128i*)(target + j);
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

}  // namespace

void PaintDrawRow(const uint32_t* source, int column, bool mirror, bool transparent, uint32_t* target,
                  int columns, const uint64_t* shows)
{
    if (mirror) {
        if (transparent) {
            PaintGroups<true, true>(source, column, target, columns, shows);
        } else {
            PaintGroups<true, false>(source, column, target, columns, shows);
        }
    } else if (transparent) {
        PaintGroups<false, true>(source, column, target, columns, shows);
    } else {
        PaintGroups<false, false>(source, column, target, columns, shows);
    }
}

}  // namespace kit
