// The recorded frame and its painting onto the back screen.
//
// Resolving runs in two passes over the frame's draws. The first goes from
// the last draw to the first and keeps one bit per screen pixel, set once a
// later draw has put an opaque pixel there, so that nothing drawn before can
// show through. For every row of every draw it notes which of its pixels
// still show; rows with none are dropped. The second pass paints the noted
// pixels from the first draw to the last with the usual rules (copy, or
// blend by alpha), so every pixel gets exactly the operations that drawing
// in call order would give it from its topmost opaque pixel up.
#include "compositor.h"

#include "page_array.h"
#include "paint_rows.h"

#include <string.h>

#include <algorithm>
#include <unordered_set>

namespace kit {

// One bit per pixel, 64 to a word, each row padded with a zero word on
// either side so that a 64-bit window may start up to 63 bits off the row.
struct PictureMasks {
    int stride = 0;
    std::vector<uint64_t> nonzero;  // alpha is not 0: the pixel draws
    std::vector<uint64_t> opaque;   // alpha is 255: the pixel hides what lies below

    const uint64_t* NonzeroRow(int row) const { return nonzero.data() + (size_t)row * stride + 1; }
    const uint64_t* OpaqueRow(int row) const { return opaque.data() + (size_t)row * stride + 1; }
};

namespace {

// One recorded draw, already clipped to the picture and the screen.
struct DrawCommand {
    const Picture* picture;
    const PictureMasks* masks;
    int x, y;           // screen position of the first drawn pixel
    int columns, rows;  // size drawn
    int column, row;    // the picture pixel that lands on (x, y)
    bool transparent;
    bool mirror;        // draw column j shows picture column `column` - j
};

struct Frame {
    PageArray<DrawCommand> commands;
    bool cleared = false;
    // The pictures the commands point into, kept alive until painted even
    // if their images are released in between.
    std::vector<std::shared_ptr<const Picture>> held;
    std::unordered_set<const Picture*> heldSet;
    const Picture* lastHeld = nullptr;
    // Scratch of the resolve, kept to reuse its memory: the screen's
    // coverage bits, and the rows that show.
    PageArray<uint64_t> covered;
    PageArray<uint64_t> visible;
};
Frame frame;

const PictureMasks* MasksOf(const Picture& picture)
{
    if (picture.masks == nullptr) {
        auto masks = std::make_shared<PictureMasks>();
        masks->stride = (picture.width + 63) / 64 + 2;
        size_t size = (size_t)picture.height * masks->stride;
        masks->nonzero.assign(size, 0);
        masks->opaque.assign(size, 0);
        for (int y = 0; y < picture.height; y++) {
            uint64_t* nonzero = masks->nonzero.data() + (size_t)y * masks->stride + 1;
            uint64_t* opaque = masks->opaque.data() + (size_t)y * masks->stride + 1;
            const uint32_t* pixels = picture.pixels.data() + (size_t)y * picture.width;
            for (int x = 0; x < picture.width; x++) {
                uint32_t alpha = pixels[x] >> 24;
                uint64_t bit = 1ull << (x & 63);
                if (alpha != 0) {
                    nonzero[x >> 6] |= bit;
                }
                if (alpha == 255) {
                    opaque[x >> 6] |= bit;
                }
            }
        }
        picture.masks = std::move(masks);
    }
    return picture.masks.get();
}

void Hold(const std::shared_ptr<const Picture>& picture)
{
    if (picture.get() == frame.lastHeld) {
        return;
    }
    frame.lastHeld = picture.get();
    if (frame.heldSet.insert(picture.get()).second) {
        frame.held.push_back(picture);
    }
}

void Forget()
{
    frame.commands.clear();
    frame.cleared = false;
    frame.held.clear();
    frame.heldSet.clear();
    frame.lastHeld = nullptr;
}

// The 64 bits of a mask row from bit `first` on. `first` may lie up to 63
// bits before the row; the word after `first`'s may be the padding word.
inline uint64_t Window(const uint64_t* row, int first)
{
    int word = first >> 6;  // arithmetic: -1 for the padding word before the row
    int shift = first & 63;
    if (shift == 0) {
        return row[word];
    }
    return (row[word] >> shift) | (row[word + 1] << (64 - shift));
}

// The 64 bits from bit `shift` (0 to 63) of two words on.
inline uint64_t Bits64(const uint64_t* words, int shift)
{
    return (words[0] >> shift) | ((words[1] << 1) << (63 - shift));
}

inline void OrAt(uint64_t* row, int first, uint64_t bits)
{
    int word = first >> 6;
    int shift = first & 63;
    row[word] |= bits << shift;
    if (shift != 0) {
        row[word + 1] |= bits >> (64 - shift);
    }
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

// FindVisibleRows for a draw of at most 64 columns (sprites, tiles,
// digits): one word per row, and the shifts fixed for the whole draw.
template <Kind kKind>
void FindVisibleNarrowRows(uint32_t index, const DrawCommand& c, uint64_t* covered, int coverStride,
                           PageArray<uint64_t>& visible)
{
    if (!visible.Reserve((size_t)c.rows * 2)) {
        return;  // no memory: the draw is lost, the rest of the frame still shows
    }
    uint64_t range = c.columns == 64 ? ~0ull : (1ull << c.columns) - 1;
    uint64_t* coverRow = covered + (size_t)c.y * coverStride + (c.x >> 6);
    int coverShift = c.x & 63;
    // The picture's mask words that hold the draw's columns, and their shift.
    int first = kKind == Kind::ALPHA ? c.column : c.column - 63;
    int maskShift = first & 63;
    const uint64_t* nonzero = kKind != Kind::COPY ? c.masks->NonzeroRow(c.row) + (first >> 6) : nullptr;
    const uint64_t* opaque = kKind != Kind::COPY ? c.masks->OpaqueRow(c.row) + (first >> 6) : nullptr;
    uint64_t* out = visible.end();
    int r = 0;
    for (;;) {
        // Most rows of a draw deep in a pile lie wholly under later opaque
        // pixels: skip them looking at the coverage alone.
        uint64_t already = 0;
        for (; r < c.rows; r++, coverRow += coverStride) {
            already = Bits64(coverRow, coverShift) & range;
            if (already != range) {
                break;
            }
        }
        if (r == c.rows) {
            break;
        }
        uint64_t draws = range, hides = range;
        if (kKind != Kind::COPY) {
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
        uint64_t newlyHidden = hides & ~already;
        if (newlyHidden != 0) {
            coverRow[0] |= newlyHidden << coverShift;
            coverRow[1] |= (newlyHidden >> 1) >> (63 - coverShift);
        }
        if (shows != 0) {
            *out++ = shows;
            *out++ = (uint64_t)index << 32 | (uint64_t)(c.y + r) << 16 | 1u;
        }
        r++;
        coverRow += coverStride;
    }
    visible.SetEnd(out);
}

// Appends to `visible`, for each row of the command with pixels that no
// later opaque pixel hides, those pixels as draw-relative bits followed by
// a word naming the command, the row and the number of words; then marks
// its own opaque pixels as covering what lies below.
template <Kind kKind>
void FindVisibleRows(uint32_t index, const DrawCommand& c, uint64_t* covered, int coverStride,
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

// Black where no draw of the frame puts an opaque pixel, after a clear.
void FillUncoveredRows(const uint64_t* covered, int coverStride)
{
    int width = backScreen.width;
    int words = (width + 63) / 64;
    uint64_t lastRange = width % 64 != 0 ? (1ull << (width % 64)) - 1 : ~0ull;
    for (int y = 0; y < backScreen.height; y++) {
        const uint64_t* cover = covered + (size_t)y * coverStride;
        bool whole = true;
        for (int word = 0; word < words && whole; word++) {
            uint64_t range = word == words - 1 ? lastRange : ~0ull;
            whole = (cover[word] & range) == range;
        }
        if (!whole) {
            memset(backScreen.pixels.data() + (size_t)y * width, 0, (size_t)width * sizeof(uint32_t));
        }
    }
}

void PaintVisibleRows()
{
    // The rows come out last draw first; painting runs backwards.
    size_t position = frame.visible.size();
    while (position > 0) {
        uint64_t tag = frame.visible[--position];
        int words = (int)(tag & 0xFFFF);
        int y = (int)((tag >> 16) & 0xFFFF);
        const DrawCommand& c = frame.commands[(size_t)(tag >> 32)];
        position -= (size_t)words;
        const uint32_t* source =
            c.picture->pixels.data() + (size_t)(c.row + y - c.y) * c.picture->width;
        uint32_t* target = backScreen.pixels.data() + (size_t)y * backScreen.width + c.x;
        PaintDrawRow(source, c.column, c.mirror, c.transparent, target, c.columns,
                     frame.visible.data() + position);
    }
}

}  // namespace

void RecordClear()
{
    Forget();
    frame.cleared = true;
}

void RecordDraw(const Image& image, int dx, int dy, int sx, int sy, int w, int h,
                bool transparent, bool mirror)
{
    if (w <= 0 || h <= 0 || image.picture == nullptr) {
        return;
    }
    // Clip the source rectangle to the image's area, moving the target along.
    // With a mirror the source columns run backwards across the target.
    long long left = sx, top = sy, right = (long long)sx + w, bottom = (long long)sy + h;
    long long targetLeft = dx, targetTop = dy;
    if (top < 0) {
        targetTop -= top;
        top = 0;
    }
    bottom = std::min<long long>(bottom, image.height);
    if (!mirror) {
        if (left < 0) {
            targetLeft -= left;
            left = 0;
        }
        right = std::min<long long>(right, image.width);
    } else {
        if (right > image.width) {
            targetLeft += right - image.width;
            right = image.width;
        }
        left = std::max<long long>(left, 0);
    }
    // Then clip the target to the screen.
    long long width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0) {
        return;
    }
    long long clipLeft = std::max<long long>(0, -targetLeft);
    long long clipTop = std::max<long long>(0, -targetTop);
    long long clipRight = std::max<long long>(0, targetLeft + width - backScreen.width);
    long long clipBottom = std::max<long long>(0, targetTop + height - backScreen.height);
    if (clipLeft + clipRight >= width || clipTop + clipBottom >= height) {
        return;
    }
    if (!frame.commands.Reserve(1)) {
        return;  // no memory: the draw is lost
    }
    DrawCommand command;
    command.picture = image.picture.get();
    command.masks = MasksOf(*image.picture);
    command.x = (int)(targetLeft + clipLeft);
    command.y = (int)(targetTop + clipTop);
    command.columns = (int)(width - clipLeft - clipRight);
    command.rows = (int)(height - clipTop - clipBottom);
    command.row = (int)(image.y + top + clipTop);
    command.column = (int)(mirror ? image.x + right - 1 - clipLeft : image.x + left + clipLeft);
    command.transparent = transparent;
    command.mirror = mirror;
    Hold(image.picture);
    frame.commands.Append(command);
}

void ResolveBackScreen()
{
    if (frame.commands.size() == 0 && !frame.cleared) {
        return;
    }
    Screen& screen = backScreen;
    // Draws recorded before the kit started, or for a screen of another
    // size, have nothing to land on.
    if (screen.width <= 0 || screen.height <= 0 ||
        screen.pixels.size() != (size_t)screen.width * screen.height) {
        Forget();
        return;
    }
    // One padding word per row for the windows that reach past its end.
    int coverStride = (screen.width + 63) / 64 + 1;
    if (!frame.covered.AssignZeros((size_t)coverStride * screen.height)) {
        Forget();
        return;
    }
    frame.visible.clear();
    uint64_t* covered = frame.covered.data();
    for (size_t i = frame.commands.size(); i-- > 0;) {
        const DrawCommand& c = frame.commands[i];
        if (!c.transparent) {
            FindVisibleRows<Kind::COPY>((uint32_t)i, c, covered, coverStride, frame.visible);
        } else if (!c.mirror) {
            FindVisibleRows<Kind::ALPHA>((uint32_t)i, c, covered, coverStride, frame.visible);
        } else {
            FindVisibleRows<Kind::ALPHA_MIRRORED>((uint32_t)i, c, covered, coverStride, frame.visible);
        }
    }
    if (frame.cleared) {
        FillUncoveredRows(covered, coverStride);
    }
    PaintVisibleRows();
    Forget();
}

}  // namespace kit
