// The first pass of the resolve: which pixels of which draw rows show.
//
// Walking from the last draw to the first, a bit per screen pixel records
// where a later draw has put an opaque pixel. A draw row shows where it has
// pixels with alpha above 0 that no such bit covers; its own opaque pixels
// then set bits for the draws before it.
#include "draw_list.h"

#include <algorithm>
#include <vector>

namespace kit {

namespace {

// The 64 bits from bit `shift` (0 to 63) of two words on.
inline uint64_t Bits64(const uint64_t* words, int shift)
{
    return (words[0] >> shift) | ((words[1] << 1) << (63 - shift));
}

// The 64 bits of a mask row from bit `first` on. `first` may lie up to 63
// bits before the row (in its padding word); the word after may be padding.
inline uint64_t Window(const uint64_t* row, int first)
{
    return Bits64(row + (first >> 6), first & 63);  // >> is arithmetic: -1 before the row
}

// Sets the bits of a coverage row from bit `first` on.
inline void OrAt(uint64_t* row, int first, uint64_t bits)
{
    uint64_t* words = row + (first >> 6);
    int shift = first & 63;
    words[0] |= bits << shift;
    words[1] |= (bits >> 1) >> (63 - shift);
}

inline uint64_t Reverse(uint64_t bits)
{
    bits = ((bits >> 1) & 0x5555555555555555ull) | ((bits & 0x5555555555555555ull) << 1);
    bits = ((bits >> 2) & 0x3333333333333333ull) | ((bits & 0x3333333333333333ull) << 2);
    bits = ((bits >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((bits & 0x0F0F0F0F0F0F0F0Full) << 4);
    return __builtin_bswap64(bits);
}

// How a draw's pixels decide what it draws and hides.
enum class Kind { COPY, ALPHA, ALPHA_MIRRORED };

// Draw columns 64 * word to 64 * word + 63 of a picture mask row.
template <Kind kKind>
inline uint64_t DrawBits(const DrawCommand& c, const uint64_t* row, int word)
{
    if (kKind == Kind::ALPHA) {
        return Window(row, c.column + word * 64);
    }
    return Reverse(Window(row, c.column - word * 64 - 63));
}

// What the first pass learnt about a narrow draw, for the next draw of the
// frame with the same picture rectangle at the same place (a pile of
// enemies draws a few hundred such rectangles thousands of times). Coverage
// only grows during the pass, so a row that showed nothing then shows
// nothing now; only the rows still open need looking at.
struct RowMemory {
    const Picture* picture;
    int32_t x, y, column, row;
    int32_t shape;        // columns, rows and kind
    uint32_t generation;  // the resolve that wrote it; any other: an empty slot
    uint64_t open;        // rows that may still show
};

class RowMemories {
public:
    void NewPass()
    {
        used_ = 0;
        if (++generation_ == 0) {  // wrapped: forget every slot
            generation_ = 1;
            table_.AssignZeros(table_.size());
        }
    }

    // The open rows remembered for the draw (every row when it is new), or
    // null when there is no room.
    uint64_t* Find(const DrawCommand& c, int32_t shape)
    {
        if ((used_ + 1) * 2 > table_.size() && !Grow()) {
            return nullptr;
        }
        size_t mask = table_.size() - 1;
        RowMemory key = {c.picture, c.x, c.y, c.column, c.row, shape, 0, 0};
        for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            RowMemory& memory = table_[slot];
            if (memory.generation != generation_) {
                memory = {c.picture, c.x, c.y, c.column, c.row, shape, generation_,
                          c.rows == 64 ? ~0ull : (1ull << c.rows) - 1};
                used_++;
                return &memory.open;
            }
            if (memory.picture == c.picture && memory.x == c.x && memory.y == c.y &&
                memory.column == c.column && memory.row == c.row && memory.shape == shape) {
                return &memory.open;
            }
        }
    }

private:
    static uint64_t Hash(const RowMemory& key)
    {
        uint64_t hash = (uint64_t)(uintptr_t)key.picture * 0x9E3779B97F4A7C15ull;
        hash ^= ((uint64_t)(uint32_t)key.x << 32 | (uint32_t)key.y) * 0xC2B2AE3D27D4EB4Full;
        hash ^= ((uint64_t)(uint32_t)key.column << 32 | (uint32_t)key.row) * 0x165667B19E3779F9ull;
        hash ^= (uint64_t)(uint32_t)key.shape * 0x27D4EB2F165667C5ull;
        return hash ^ (hash >> 31);
    }

    bool Grow()
    {
        std::vector<RowMemory> kept;
        for (size_t i = 0; i < table_.size(); i++) {
            if (table_[i].generation == generation_) {
                kept.push_back(table_[i]);
            }
        }
        size_t size = std::max<size_t>(1024, table_.size() * 2);
        if (!table_.AssignZeros(size)) {
            table_.AssignZeros(0);
            used_ = 0;
            return false;
        }
        size_t mask = size - 1;
        used_ = kept.size();
        for (const RowMemory& memory : kept) {
            size_t slot = Hash(memory) & mask;
            while (table_[slot].generation == generation_) {
                slot = (slot + 1) & mask;
            }
            table_[slot] = memory;
        }
        return true;
    }

    PageArray<RowMemory> table_;
    size_t used_ = 0;
    uint32_t generation_ = 0;
};
RowMemories rowMemories;

// FindVisibleDrawRows for a draw of at most 64 columns (sprites, tiles,
// digits): one word per row, and the shifts fixed for the whole draw.
template <Kind kKind>
void FindVisibleNarrowRows(uint32_t index, const DrawCommand& c, uint64_t* covered, int coverStride,
                           PageArray<uint64_t>& visible)
{
    if (!visible.Reserve((size_t)c.rows * 2)) {
        return;  // no memory: the draw is lost, the rest of the frame still shows
    }
    uint64_t range = c.columns == 64 ? ~0ull : (1ull << c.columns) - 1;
    int coverShift = c.x & 63;
    // The picture's mask words that hold the draw's columns, and their shift.
    int first = kKind == Kind::ALPHA ? c.column : c.column - 63;
    int maskShift = first & 63;
    const uint64_t* nonzero = kKind != Kind::COPY ? c.masks->NonzeroRow(c.row) + (first >> 6) : nullptr;
    const uint64_t* opaque = kKind != Kind::COPY ? c.masks->OpaqueRow(c.row) + (first >> 6) : nullptr;
    uint64_t* remembered = c.rows <= 64 ? rowMemories.Find(c, c.columns | c.rows << 8 | (int)kKind << 16) : nullptr;
    uint64_t* out = visible.end();
    for (int base = 0; base < c.rows; base += 64) {
        int count = std::min(64, c.rows - base);
        uint64_t open = remembered != nullptr ? *remembered : count == 64 ? ~0ull : (1ull << count) - 1;
        for (uint64_t left = open; left != 0; left &= left - 1) {
            int r = base + __builtin_ctzll(left);
            uint64_t* coverRow = covered + (size_t)(c.y + r) * coverStride + (c.x >> 6);
            uint64_t already = Bits64(coverRow, coverShift) & range;
            uint64_t draws = range, hides = range;
            if (already != range && kKind != Kind::COPY) {
                size_t offset = (size_t)r * c.masks->stride;
                uint64_t drawBits = Bits64(nonzero + offset, maskShift);
                uint64_t hideBits = Bits64(opaque + offset, maskShift);
                if (kKind == Kind::ALPHA_MIRRORED) {
                    drawBits = Reverse(drawBits);
                    hideBits = Reverse(hideBits);
                }
                draws &= drawBits;
                hides &= hideBits;
            }
            uint64_t shows = draws & ~already;
            if (shows == 0) {
                // Hidden now, hidden for every earlier draw: closed for good.
                open &= ~(1ull << (r - base));
                continue;
            }
            uint64_t newlyHidden = hides & ~already;
            coverRow[0] |= newlyHidden << coverShift;
            coverRow[1] |= (newlyHidden >> 1) >> (63 - coverShift);
            *out++ = shows;
            *out++ = (uint64_t)index << 32 | (uint64_t)(c.y + r) << 16 | 1u;
        }
        if (remembered != nullptr) {
            *remembered = open;
        }
    }
    visible.SetEnd(out);
}

// Appends to `visible`, for each row of the command with pixels that no
// later opaque pixel hides, those pixels as draw-relative bits followed by
// a word naming the command, the row and the number of words; then marks
// its own opaque pixels as covering what lies below.
template <Kind kKind>
void FindVisibleDrawRows(uint32_t index, const DrawCommand& c, uint64_t* covered, int coverStride,
                         PageArray<uint64_t>& visible)
{
    if (c.columns <= 64) {
        FindVisibleNarrowRows<kKind>(index, c, covered, coverStride, visible);
        return;
    }
    int words = (c.columns + 63) / 64;
    uint64_t lastRange = c.columns % 64 != 0 ? (1ull << (c.columns % 64)) - 1 : ~0ull;
    if (!visible.Reserve((size_t)c.rows * (words + 1))) {
        return;  // no memory: the draw is lost, the rest of the frame still shows
    }
    uint64_t* cover = covered + (size_t)c.y * coverStride;
    const uint64_t* nonzero = kKind != Kind::COPY ? c.masks->NonzeroRow(c.row) : nullptr;
    const uint64_t* opaque = kKind != Kind::COPY ? c.masks->OpaqueRow(c.row) : nullptr;
    for (int r = 0; r < c.rows; r++) {
        size_t start = visible.size();
        uint64_t any = 0;
        for (int word = 0; word < words; word++) {
            uint64_t range = word == words - 1 ? lastRange : ~0ull;
            uint64_t already = Window(cover, c.x + word * 64) & range;
            uint64_t shows = 0;
            if (already != range) {
                uint64_t draws = range, hides = range;
                if (kKind != Kind::COPY) {
                    draws &= DrawBits<kKind>(c, nonzero, word);
                    hides &= DrawBits<kKind>(c, opaque, word);
                }
                shows = draws & ~already;
                if ((hides & ~already) != 0) {
                    OrAt(cover, c.x + word * 64, hides & ~already);
                }
            }
            visible.Append(shows);
            any |= shows;
        }
        if (any != 0) {
            visible.Append((uint64_t)index << 32 | (uint64_t)(c.y + r) << 16 | (uint64_t)words);
        } else {
            visible.Truncate(start);
        }
        cover += coverStride;
        if (kKind != Kind::COPY) {
            nonzero += c.masks->stride;
            opaque += c.masks->stride;
        }
    }
}

}  // namespace

void FindVisibleRows(const PageArray<DrawCommand>& commands, uint64_t* covered, int coverStride,
                     PageArray<uint64_t>* visible)
{
    rowMemories.NewPass();
    for (size_t i = commands.size(); i-- > 0;) {
        const DrawCommand& c = commands[i];
        if (!c.transparent) {
            FindVisibleDrawRows<Kind::COPY>((uint32_t)i, c, covered, coverStride, *visible);
        } else if (!c.mirror) {
            FindVisibleDrawRows<Kind::ALPHA>((uint32_t)i, c, covered, coverStride, *visible);
        } else {
            FindVisibleDrawRows<Kind::ALPHA_MIRRORED>((uint32_t)i, c, covered, coverStride, *visible);
        }
    }
}

}  // namespace kit
