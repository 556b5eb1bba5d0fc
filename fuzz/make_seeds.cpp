// Writes the hand-made edge cases of the fuzz corpus: small PNG and WAV
// files, valid in every form the loaders should take and broken in the ways
// that hurt loaders (cut short, wrong checksums, impossible or enormous
// claimed sizes, absurd rates, channel counts, block aligns and lengths).
//
//   make_seeds <png-dir> <wav-dir>
//
// Output is the same on every run: no clock, pixel and sample bytes from a
// fixed-seed generator.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Built on its own by scripts/fuzz, hence the path.
#include "../support/png_chunks.h"

namespace {

// Both directories are set by main before any generator runs; Save joins them with a file name and
// nothing checks them beforehand.
std::string pngDir, wavDir;
int written = 0;

// On a failed write it exits with status 1, leaving whatever was already written; written counts
// every successful call, so a name saved twice counts twice.
void Save(const std::string& dir, const std::string& name, const Bytes& bytes)
{
    std::string path = dir + "/" + name;
    if (!SaveBytes(path, bytes)) {
        fprintf(stderr, "make_seeds: cannot write %s\n", path.c_str());
        exit(1);
    }
    written++;
}

uint32_t noise = 12345;
unsigned char NoiseByte()
{
    // A 32-bit linear congruential step that wraps modulo 2^32. All PNG and WAV generators draw
    // from this one stream in call order, so adding, removing or reordering a generator changes
    // the noise bytes of every file made after it.
    noise = noise * 1103515245u + 12345u;
    // Shifting right by 16 and narrowing to unsigned char keeps bits 16 to 23 of the state.
    return (unsigned char)(noise >> 16);
}

void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// ---- PNG -------------------------------------------------------------------

struct Chunk {
    std::string type;
    Bytes data;
    bool badCrc = false;
    // Held as long so values up to 0xFFFFFFFF fit alongside the -1 meaning "use the real length".
    long lengthField = -1;  // written in place of the real length when >= 0
};

// Where each chunk of a written file starts, for cutting it up.
std::vector<size_t> chunkStarts;

// Also records each chunk's offset in chunkStarts as a side effect. SaveCuts reads that list, so
// it must run right after the Png call for the same file and before any other Png call, including
// those inside SaveBadCrcs.
Bytes Png(const std::vector<Chunk>& chunks)
{
    Bytes out = PngSignature();
    chunkStarts.clear();
    for (const Chunk& chunk : chunks) {
        size_t start = out.size();
        chunkStarts.push_back(start);
        AppendChunk(out, chunk.type, chunk.data);
        if (chunk.lengthField >= 0) {
            // Only the length field is overwritten after AppendChunk. The data written is the real
            // data, and the CRC still matches it, so a reader sees a lying length with an
            // otherwise intact chunk.
            PutBig32(&out[start], (uint32_t)chunk.lengthField);
        }
        if (chunk.badCrc) {
            // The last four bytes are the CRC, so size minus 3 is its second byte. Flipping one
            // bit guarantees a mismatch while the length and data stay correct.
            out[out.size() - 3] ^= 0x01;  // one bit of the CRC's second byte
        }
    }
    return out;
}

Chunk Ihdr(uint32_t width, uint32_t height, int depth, int colorType, int interlace = 0,
           int compression = 0, int filter = 0)
{
    // Ihdr's parameters put interlace before compression and filter. Callers with fields in header
    // order must reorder them, as the bad-header loop does.
    return Chunk{"IHDR", HeaderData(width, height, depth, colorType, interlace, compression, filter)};
}

int Channels(int colorType)
{
    switch (colorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    // Grey and palette types take this branch, and so does any invalid colour type.
    default: return 1;
    }
}

// Filtered rows of noise (every filter type in turn), as one pass or as the
// seven passes of an interlaced image. Palette indices stay below `colours`.
Bytes RawRows(int width, int height, int depth, int colorType, bool interlaced, int colours = 256)
{
    // Each row holds x start, y start, x step and y step of one Adam7 pass.
    static const int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    Bytes raw;
    int passes = interlaced ? 7 : 1;
    for (int p = 0; p < passes; p++) {
        // Pass width is ceil((width - start) / step). For example, width 7 in pass 1 (start 4,
        // step 8) gives (7-4+7)/8 = 1. Width 1 in the same pass gives 4/8 = 0.
        int w = interlaced ? (width - kPass[p][0] + kPass[p][2] - 1) / kPass[p][2] : width;
        int h = interlaced ? (height - kPass[p][1] + kPass[p][3] - 1) / kPass[p][3] : height;
        // Empty passes contribute no bytes at all, not even filter bytes. This matches how PNG
        // lays out reduced images.
        if (w <= 0 || h <= 0) {
            continue;
        }
        // Rounds the row's bit count up to whole bytes. For example, 7 pixels of 16-bit RGB is
        // 7*3*16 = 336 bits = 42 bytes, and 7 pixels of 1-bit grey is (7+7)/8 = 1 byte.
        size_t rowBytes = ((size_t)w * Channels(colorType) * depth + 7) / 8;
        for (int y = 0; y < h; y++) {
            // Filter types 0 to 4 cycle by row. Because the row bytes are noise, any filter
            // decodes them to some valid pixels.
            raw.push_back((unsigned char)(y % 5));
            for (size_t i = 0; i < rowBytes; i++) {
                unsigned char byte = NoiseByte();
                // For palette images the noise byte drawn just above is discarded, but it still
                // advances the generator.
                if (colorType == 3) {
                    // Every index in the byte below the palette's size.
                    int perByte = 8 / depth;
                    byte = 0;
                    for (int k = 0; k < perByte; k++) {
                        // Packs 8/depth indices, each reduced modulo colours. At depth 8 there is
                        // one index per byte, and with 256 colours the modulo changes nothing.
                        byte = (unsigned char)(byte << depth | (NoiseByte() % colours));
                    }
                }
                raw.push_back(byte);
            }
        }
    }
    return raw;
}

// The whole filtered stream is deflated into a single IDAT chunk.
Chunk Idat(const Bytes& raw) { return Chunk{"IDAT", Deflate(raw)}; }
Chunk Iend() { return Chunk{"IEND", {}}; }

Chunk Palette(int entries)
{
    // entries of 0 gives an empty PLTE. 257 gives 771 bytes, one entry more than a palette can
    // hold.
    Chunk chunk{"PLTE", {}};
    for (int i = 0; i < entries * 3; i++) {
        chunk.data.push_back(NoiseByte());
    }
    return chunk;
}

Chunk Transparency(const Bytes& data) { return Chunk{"tRNS", data}; }

Bytes Fill(size_t count, unsigned char value) { return Bytes(count, value); }

// A small valid picture of one colour type and depth.
std::vector<Chunk> Picture(int width, int height, int depth, int colorType, bool interlaced,
                           bool withTransparency)
{
    std::vector<Chunk> chunks = {Ihdr((uint32_t)width, (uint32_t)height, depth, colorType, interlaced)};
    // For depth 16 this is capped at 256, and depth 4 gives 16. It sizes the palette and bounds
    // the indices, and is ignored for non-palette types.
    int colours = 1 << std::min(depth, 8);
    if (colorType == 3) {
        chunks.push_back(Palette(colours));
    }
    if (withTransparency) {
        if (colorType == 3) {
            // tRNS lengths follow the colour type: one alpha byte per palette entry (three here),
            // one 16-bit grey sample, or three 16-bit RGB samples.
            chunks.push_back(Transparency(Bytes{0, 128, 255}));
        } else if (colorType == 0) {
            chunks.push_back(Transparency(Bytes{0, 1}));
        } else if (colorType == 2) {
            chunks.push_back(Transparency(Bytes{0, 0, 0, 0, 0, 0}));
        }
    }
    // The palette, when there is one, is drawn from the noise stream before the rows.
    chunks.push_back(Idat(RawRows(width, height, depth, colorType, interlaced, colours)));
    chunks.push_back(Iend());
    return chunks;
}

// The file cut at every chunk boundary and inside every chunk.
void SaveCuts(const std::string& stem, const Bytes& whole)
{
    // Cuts of 0, 4 and 8 give an empty file, half a signature, and the signature alone.
    std::vector<size_t> cuts = {0, 4, 8};
    for (size_t i = 0; i < chunkStarts.size(); i++) {
        size_t start = chunkStarts[i];
        size_t end = i + 1 < chunkStarts.size() ? chunkStarts[i + 1] : whole.size();
        cuts.push_back(start);
        // A chunk's first 8 bytes are length then type, so start+6 falls inside the type.
        cuts.push_back(start + 6);  // inside the type
        // Twelve bytes of each chunk are overhead: length, type and CRC. This offset lands
        // mid-data. For IEND, with no data, end-start is 12, so the cut falls at start+8, right
        // after the type.
        cuts.push_back(start + 8 + (end - start - 12) / 2);  // inside the data
        cuts.push_back(end - 2);  // inside the checksum
    }
    for (size_t cut : cuts) {
        // Cuts at or past the end are dropped. The first chunk starts at 8, so that cut repeats
        // the fixed one and rewrites the same file.
        if (cut < whole.size()) {
            Save(pngDir, stem + "-cut" + std::to_string(cut) + ".png",
                 Bytes(whole.begin(), whole.begin() + (long)cut));
        }
    }
}

// Each chunk's checksum wrong in turn.
void SaveBadCrcs(const std::string& stem, const std::vector<Chunk>& chunks)
{
    for (size_t i = 0; i < chunks.size(); i++) {
        // Each copy has exactly one damaged checksum.
        std::vector<Chunk> broken = chunks;
        broken[i].badCrc = true;
        Save(pngDir, stem + "-badcrc-" + chunks[i].type + ".png", Png(broken));
    }
}

void MakePngs()
{
    // Every colour type and depth, plain and interlaced; the odd sizes leave
    // some of the seven interlace passes empty.
    struct Kind {
        int colorType;
        std::vector<int> depths;
    };
    // Lists the bit depths PNG allows for each colour type.
    const Kind kinds[] = {{0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    for (const Kind& kind : kinds) {
        for (int depth : kind.depths) {
            for (bool interlaced : {false, true}) {
                std::string name = "type" + std::to_string(kind.colorType) + "-" +
                                   std::to_string(depth) + "bit" + (interlaced ? "-interlaced" : "");
                Save(pngDir, name + ".png", Png(Picture(7, 5, depth, kind.colorType, interlaced, false)));
                // Types 4 and 6 carry their own alpha channel, so only grey, RGB and palette types
                // get a tRNS variant.
                if (kind.colorType == 0 || kind.colorType == 2 || kind.colorType == 3) {
                    Save(pngDir, name + "-trns.png",
                         Png(Picture(5, 3, depth, kind.colorType, interlaced, true)));
                }
            }
        }
    }
    // At 1x1 only the first of the seven interlace passes has a pixel. The other six widths or
    // heights come out 0, for example (1-4+7)/8 = 0 for pass 1.
    Save(pngDir, "one-pixel.png", Png(Picture(1, 1, 8, 6, true, false)));

    // 16-bit RGBA, interlaced, with ancillary chunks and its data in two
    // chunks: cut everywhere, each checksum wrong.
    {
        std::vector<Chunk> chunks = {Ihdr(9, 9, 16, 6, 1)};
        chunks.push_back(Chunk{"gAMA", {0, 0, 0xB1, 0x8F}});
        chunks.push_back(Chunk{"tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'}});
        Bytes data = Deflate(RawRows(9, 9, 16, 6, true));
        // Splitting the zlib stream across two IDAT chunks means a loader must join consecutive
        // IDAT data before inflating.
        size_t half = data.size() / 2;
        chunks.push_back(Chunk{"IDAT", Bytes(data.begin(), data.begin() + (long)half)});
        chunks.push_back(Chunk{"IDAT", Bytes(data.begin() + (long)half, data.end())});
        chunks.push_back(Iend());
        Bytes whole = Png(chunks);
        Save(pngDir, "rgba16-interlaced-split.png", whole);
        // SaveCuts must come before SaveBadCrcs here, because SaveBadCrcs calls Png and replaces
        // chunkStarts.
        SaveCuts("rgba16-interlaced", whole);
        SaveBadCrcs("rgba16-interlaced", chunks);
    }
    // A palette with transparency: cut everywhere, each checksum wrong.
    {
        std::vector<Chunk> chunks = Picture(6, 4, 4, 3, false, true);
        Bytes whole = Png(chunks);
        SaveCuts("palette-trns", whole);
        SaveBadCrcs("palette-trns", chunks);
    }

    // Sizes: none, enormous, just past the kit's limit, and at it.
    const uint32_t sizes[][2] = {{0, 5},          {5, 0},          {0, 0},     {100000, 100000},
                                 {0x7FFFFFFF, 1}, {1, 0x7FFFFFFF}, {0x80000000u, 1}, {0xFFFFFFFFu, 0xFFFFFFFFu},
                                 {4097, 1},       {1, 4097},       {65536, 65536}};
    for (const auto& size : sizes) {
        // Whatever size the header claims, the data behind it is always a 2x2 8-bit RGBA image's
        // rows.
        std::vector<Chunk> chunks = {Ihdr(size[0], size[1], 8, 6), Idat(RawRows(2, 2, 8, 6, false)), Iend()};
        Save(pngDir, "size-" + std::to_string(size[0]) + "x" + std::to_string(size[1]) + ".png", Png(chunks));
    }
    {
        // As wide and as high as the kit takes. Kept thin: a fuzzer dwells
        // on such seeds, and a large picture costs it milliseconds.
        for (const auto& size : {std::make_pair(4096, 2), std::make_pair(2, 4096)}) {
            Bytes raw;
            // At 1 bit per pixel a row is (w+7)/8 bytes: 512 for width 4096 and 1 for width 2.
            size_t rowBytes = (size_t)(size.first + 7) / 8;
            for (int y = 0; y < size.second; y++) {
                // Filter type 0, so the bytes that follow are the pixels unchanged. Consecutive
                // rows alternate between two complementary bit patterns.
                raw.push_back(0);
                raw.insert(raw.end(), rowBytes, (unsigned char)(y & 1 ? 0xAA : 0x55));
            }
            Save(pngDir, "size-" + std::to_string(size.first) + "x" + std::to_string(size.second) + "-1bit.png",
                 Png({Ihdr((uint32_t)size.first, (uint32_t)size.second, 1, 0), Idat(raw), Iend()}));
        }
        // The largest claim with far too little data behind it.
        Save(pngDir, "size-4096x4096-starved.png",
             Png({Ihdr(4096, 4096, 16, 6, 1), Idat(RawRows(3, 3, 16, 6, false)), Iend()}));
    }

    // Header fields that no PNG may have.
    const int badHeaders[][5] = {// depth, colour type, compression, filter, interlace
                                 {3, 0, 0, 0, 0}, {32, 0, 0, 0, 0}, {8, 1, 0, 0, 0}, {8, 5, 0, 0, 0},
                                 {8, 7, 0, 0, 0}, {16, 3, 0, 0, 0}, {4, 4, 0, 0, 0}, {4, 2, 0, 0, 0},
                                 {8, 6, 1, 0, 0}, {8, 6, 0, 1, 0}, {8, 6, 0, 64, 0}, {8, 6, 0, 0, 2},
                                 {0, 0, 0, 0, 0}};
    for (const auto& h : badHeaders) {
        // badHeaders rows are depth, colour, compression, filter, interlace, hence h[4], h[2],
        // h[3] in Ihdr's order. The data is always 4x4 8-bit RGBA rows, whatever the header
        // claims.
        std::vector<Chunk> chunks = {Ihdr(4, 4, h[0], h[1], h[4], h[2], h[3]),
                                     Idat(RawRows(4, 4, 8, 6, false)), Iend()};
        char name[64];
        snprintf(name, sizeof name, "header-d%d-c%d-z%d-f%d-i%d.png", h[0], h[1], h[2], h[3], h[4]);
        Save(pngDir, name, Png(chunks));
    }
    {
        std::vector<Chunk> picture = Picture(4, 4, 8, 6, false, false);
        std::vector<Chunk> chunks = picture;
        chunks[0].data.pop_back();  // 12-byte header
        Save(pngDir, "header-short.png", Png(chunks));
        chunks = picture;
        // Picture with type 6 yields IHDR, IDAT and IEND. This puts a second copy of the header
        // right after the first.
        chunks.insert(chunks.begin() + 1, picture[0]);
        Save(pngDir, "header-twice.png", Png(chunks));
        chunks = picture;
        // Swaps IHDR and IDAT, so the data chunk comes first.
        std::swap(chunks[0], chunks[1]);
        Save(pngDir, "header-after-data.png", Png(chunks));
        Save(pngDir, "no-header.png", Png({picture[1], picture[2]}));
        Save(pngDir, "signature-only.png", Png({}));
        Save(pngDir, "signature-end.png", Png({Iend()}));
        Save(pngDir, "empty.png", Bytes());
        Bytes wrongSignature = Png(picture);
        // Overwrites the second signature byte and leaves every chunk intact.
        wrongSignature[1] = 'Q';
        Save(pngDir, "wrong-signature.png", wrongSignature);
    }

    // Palettes and their transparency out of order, size or range.
    {
        Chunk header = Ihdr(8, 8, 8, 3);
        // The two IDATs hold different index ranges. This one reaches 255, while the one below
        // stays at 0 and 1 and so fits a two-entry palette.
        Chunk data = Idat(RawRows(8, 8, 8, 3, false, 256));  // indices up to 255
        Chunk small = Idat(RawRows(8, 8, 8, 3, false, 2));
        Save(pngDir, "palette-missing.png", Png({header, small, Iend()}));
        Save(pngDir, "palette-empty.png", Png({header, Palette(0), small, Iend()}));
        Save(pngDir, "palette-uneven.png", Png({header, Chunk{"PLTE", Fill(10, 7)}, small, Iend()}));
        Save(pngDir, "palette-257.png", Png({header, Palette(257), small, Iend()}));
        Save(pngDir, "palette-indices-beyond.png", Png({header, Palette(2), data, Iend()}));
        Save(pngDir, "palette-indices-beyond-trns.png",
             Png({header, Palette(2), Transparency(Bytes{0}), data, Iend()}));
        Save(pngDir, "palette-trns-longer.png",
             Png({header, Palette(2), Transparency(Fill(5, 9)), small, Iend()}));
        Save(pngDir, "palette-trns-256.png",
             Png({header, Palette(256), Transparency(Fill(256, 3)), data, Iend()}));
        Save(pngDir, "palette-trns-first.png",
             Png({header, Transparency(Bytes{0, 0}), Palette(2), small, Iend()}));
        Save(pngDir, "palette-twice.png", Png({header, Palette(2), Palette(4), small, Iend()}));
        Save(pngDir, "palette-on-rgb.png",
             Png({Ihdr(4, 4, 8, 2), Palette(300), Idat(RawRows(4, 4, 8, 2, false)), Iend()}));
        Chunk rgbaData = Idat(RawRows(4, 4, 8, 6, false));
        Save(pngDir, "trns-on-rgba.png", Png({Ihdr(4, 4, 8, 6), Transparency(Fill(6, 0)), rgbaData, Iend()}));
        Save(pngDir, "trns-gray-short.png",
             Png({Ihdr(4, 4, 16, 0, 1), Transparency(Bytes{1}), Idat(RawRows(4, 4, 16, 0, true)), Iend()}));
    }

    // Image data that is wrong in itself.
    {
        Chunk header = Ihdr(6, 6, 8, 2);
        Bytes raw = RawRows(6, 6, 8, 2, false);
        Bytes badFilter = raw;
        // Filter type 5 lies outside the range 0 to 4.
        badFilter[0] = 5;
        // Each RGB row is 1 + 6*3 = 19 bytes, so index 57 is the filter byte of the fourth row.
        badFilter[19 * 3] = 255;
        Save(pngDir, "data-bad-filter.png", Png({header, Idat(badFilter), Iend()}));
        Bytes zlib = Deflate(raw);
        Bytes badHeader = zlib;
        // Replaces the first byte of the zlib stream and leaves the deflate data unchanged.
        badHeader[0] = 0x79;
        Save(pngDir, "data-bad-zlib-header.png", Png({header, Chunk{"IDAT", badHeader}, Iend()}));
        Bytes badAdler = zlib;
        // A zlib stream ends with its Adler-32 checksum, so flipping the last byte breaks only
        // that check.
        badAdler.back() ^= 0xFF;
        Save(pngDir, "data-bad-adler.png", Png({header, Chunk{"IDAT", badAdler}, Iend()}));
        Bytes trailing = zlib;
        Append(trailing, Fill(40, 0xEE));
        Save(pngDir, "data-trailing.png", Png({header, Chunk{"IDAT", trailing}, Iend()}));
        Bytes cut(zlib.begin(), zlib.begin() + (long)zlib.size() / 2);
        Save(pngDir, "data-short.png", Png({header, Chunk{"IDAT", cut}, Iend()}));
        Bytes extraRows = raw;
        // A second set of rows gives 12 rows behind a header that claims 6.
        Append(extraRows, RawRows(6, 6, 8, 2, false));
        Save(pngDir, "data-too-many-rows.png", Png({header, Idat(extraRows), Iend()}));
        Save(pngDir, "data-missing.png", Png({header, Iend()}));
        Save(pngDir, "data-empty.png", Png({header, Chunk{"IDAT", {}}, Iend()}));
        std::vector<Chunk> bytewise = {header};
        // One IDAT per compressed byte, so a loader must concatenate many tiny chunks.
        for (unsigned char byte : zlib) {
            bytewise.push_back(Chunk{"IDAT", {byte}});
        }
        bytewise.push_back(Iend());
        Save(pngDir, "data-one-byte-chunks.png", Png(bytewise));
        Chunk first{"IDAT", Bytes(zlib.begin(), zlib.begin() + 10)};
        Chunk rest{"IDAT", Bytes(zlib.begin() + 10, zlib.end())};
        Save(pngDir, "data-interrupted.png",
             Png({header, first, Chunk{"tEXt", {'a', 0, 'b'}}, rest, Iend()}));
        Save(pngDir, "data-after-end.png", Png({header, Iend(), Idat(raw)}));
        // An IEND cuts off the data after its first 10 bytes; the remainder and a second IEND
        // follow.
        Save(pngDir, "data-end-early.png", Png({header, first, Iend(), rest, Iend()}));
    }

    // Chunk lengths that lie, and chunks that ask for memory.
    {
        std::vector<Chunk> picture = Picture(4, 4, 8, 6, false, false);
        std::vector<Chunk> chunks = picture;
        Chunk text{"tEXt", {'k', 0, 'v'}};
        for (long length : {0x7FFFFFFFL, 0x80000000L, 0xFFFFFFFFL, 1000L}) {
            // The text chunk holds 3 bytes while its length claims up to 4 GiB, and its CRC still
            // matches those 3 bytes.
            text.lengthField = length;
            chunks = picture;
            chunks.insert(chunks.begin() + 1, text);
            Save(pngDir, "length-text-" + std::to_string(length) + ".png", Png(chunks));
        }
        chunks = picture;
        // Claims 100 bytes more than the IDAT holds, so the claim runs into the IEND that follows
        // and past the file's end.
        chunks[1].lengthField = (long)chunks[1].data.size() + 100;
        Save(pngDir, "length-data-beyond.png", Png(chunks));
        chunks = picture;
        chunks[0].lengthField = 0xFFFFFFF0L;
        Save(pngDir, "length-header-huge.png", Png(chunks));
        // A compressed text chunk that inflates to a megabyte.
        Bytes bomb = {'k', 0, 0};
        Append(bomb, Deflate(Fill(1 << 20, 'A')));
        chunks = picture;
        chunks.insert(chunks.begin() + 1, Chunk{"zTXt", bomb});
        Save(pngDir, "text-bomb.png", Png(chunks));
        // A colour profile that inflates to a megabyte and claims more.
        Bytes profile = {'p', 0, 0};
        Bytes inner = Fill(1 << 20, 0);
        // Only the first byte is non-zero. Read big-endian, the first four inflated bytes give
        // 0x7F000000, far beyond the megabyte present.
        inner[0] = 0x7F;
        Append(profile, Deflate(inner));
        chunks = picture;
        chunks.insert(chunks.begin() + 1, Chunk{"iCCP", profile});
        Save(pngDir, "profile-bomb.png", Png(chunks));
        // Every ancillary chunk, with odd contents, and an unknown critical one.
        chunks = picture;
        // Inserted right after IHDR, so all of them precede the data.
        chunks.insert(chunks.begin() + 1,
                      {Chunk{"sRGB", {9}}, Chunk{"cHRM", Fill(32, 0xFF)}, Chunk{"sBIT", {0, 9, 17, 3}},
                       Chunk{"bKGD", Fill(6, 1)}, Chunk{"pHYs", Fill(9, 0xFF)}, Chunk{"tIME", Fill(7, 99)},
                       Chunk{"iTXt", {'k', 0, 1, 0, 0, 0, 'x'}}, Chunk{"sPLT", {'s', 0, 8, 1}},
                       Chunk{"hIST", Fill(4, 1)}, Chunk{"oFFs", Fill(9, 0x80)}, Chunk{"prVt", Fill(3, 3)}});
        Save(pngDir, "ancillary-odd.png", Png(chunks));
        chunks = picture;
        // The upper-case first letter marks the chunk as critical, so a decoder that does not know
        // it cannot skip it.
        chunks.insert(chunks.begin() + 1, Chunk{"CRIT", Fill(4, 0)});
        Save(pngDir, "unknown-critical.png", Png(chunks));
    }
}

// ---- WAV -------------------------------------------------------------------

struct WavChunk {
    std::string id;
    Bytes data;
    long lengthField = -1;
};

// The RIFF length counts the form tag and every chunk, pads included, unless riffLength overrides
// it. form and riff are copied as exactly four bytes.
Bytes Wav(const std::vector<WavChunk>& chunks, long riffLength = -1, const char* form = "WAVE",
          const char* riff = "RIFF")
{
    Bytes body(form, form + 4);
    for (const WavChunk& chunk : chunks) {
        body.insert(body.end(), chunk.id.begin(), chunk.id.end());
        // A chunk's lengthField replaces only the written length. The real data and its padding
        // still go in.
        AppendLittle(body, chunk.lengthField >= 0 ? (uint32_t)chunk.lengthField : (uint32_t)chunk.data.size(), 4);
        Append(body, chunk.data);
        // Padding follows the real data size, not the claimed length, so an odd claim over even
        // data gets no pad.
        if (chunk.data.size() % 2 != 0) {
            body.push_back(0);
        }
    }
    Bytes out(riff, riff + 4);
    AppendLittle(out, riffLength >= 0 ? (uint32_t)riffLength : (uint32_t)body.size(), 4);
    Append(out, body);
    return out;
}

struct Format {
    Format(uint32_t tag, uint32_t channels, uint32_t rate, uint32_t bits, uint32_t blockAlign = 0,
           uint32_t byteRate = 0, Bytes extra = {})
        : tag(tag), channels(channels), rate(rate), bits(bits), blockAlign(blockAlign),
          byteRate(byteRate), extra(std::move(extra))
    {
    }
    uint32_t tag, channels, rate, bits;
    // A zero here means Fmt derives the field. The align-0 case therefore patches the bytes
    // afterwards.
    uint32_t blockAlign, byteRate;  // 0: the consistent value
    Bytes extra;                    // after the 16 basic bytes
};

WavChunk Fmt(const Format& f)
{
    WavChunk chunk{"fmt ", {}};
    // The derived block align is channels times whole bytes per sample. For example, 2 channels at
    // 16 bits give 4, and 1 channel at 24 bits gives 3.
    uint32_t align = f.blockAlign != 0 ? f.blockAlign : f.channels * ((f.bits + 7) / 8);
    AppendLittle(chunk.data, f.tag, 2);
    AppendLittle(chunk.data, f.channels, 2);
    AppendLittle(chunk.data, f.rate, 4);
    // For example, 44100 Hz with align 4 gives 176400. Large rates wrap modulo 2^32, and for rate
    // 0x80000000 with align 2 the byte rate becomes 0.
    AppendLittle(chunk.data, f.byteRate != 0 ? f.byteRate : f.rate * align, 4);
    AppendLittle(chunk.data, align, 2);
    AppendLittle(chunk.data, f.bits, 2);
    // Nothing is written for the extra size field. Each extra block supplies its own leading size,
    // as Extensible, MsAdpcmExtra and ImaExtra do.
    Append(chunk.data, f.extra);
    return chunk;
}

WavChunk Data(size_t bytes)
{
    WavChunk chunk{"data", {}};
    for (size_t i = 0; i < bytes; i++) {
        chunk.data.push_back(NoiseByte());
    }
    return chunk;
}

Bytes Extensible(uint32_t validBits, uint32_t channelMask, uint16_t subFormat)
{
    Bytes extra;
    // 22 counts the valid bits (2), channel mask (4), sub-format (2) and the 14 tail bytes.
    AppendLittle(extra, 22, 2);
    AppendLittle(extra, validBits, 2);
    AppendLittle(extra, channelMask, 4);
    AppendLittle(extra, subFormat, 2);
    const unsigned char tail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                  0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    extra.insert(extra.end(), tail, tail + sizeof tail);
    return extra;
}

// MS ADPCM's extra fields: samples per block and the coefficient table.
Bytes MsAdpcmExtra(uint32_t samplesPerBlock, uint32_t coefficients)
{
    static const int16_t kStandard[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64},
                                            {240, 0}, {460, -208}, {392, -232}};
    Bytes extra;
    // The size field allows for at most 32 stored pairs, while the count field keeps the value
    // asked for. With 65535 coefficients the block holds 32 pairs but claims 65535.
    AppendLittle(extra, 4 + 4 * std::min(coefficients, 32u), 2);
    AppendLittle(extra, samplesPerBlock, 2);
    AppendLittle(extra, coefficients, 2);
    for (uint32_t i = 0; i < std::min(coefficients, 32u); i++) {
        // Stored pairs repeat the seven-entry table by i % 7.
        AppendLittle(extra, (uint16_t)kStandard[i % 7][0], 2);
        AppendLittle(extra, (uint16_t)kStandard[i % 7][1], 2);
    }
    return extra;
}

Bytes ImaExtra(uint32_t samplesPerBlock)
{
    Bytes extra;
    // The extra size is 2, covering only the samples-per-block field.
    AppendLittle(extra, 2, 2);
    AppendLittle(extra, samplesPerBlock, 2);
    return extra;
}

WavChunk Fact(uint32_t samples)
{
    WavChunk chunk{"fact", {}};
    // The fact chunk carries one 32-bit sample count.
    AppendLittle(chunk.data, samples, 4);
    return chunk;
}

void SaveWav(const std::string& name, const Bytes& bytes) { Save(wavDir, name + ".wav", bytes); }

void MakeWavs()
{
    // Formats the loader should take, and their neighbours.
    struct Named {
        const char* name;
        Format format;
        size_t dataBytes;
    };
    std::vector<Named> valid = {
        {"pcm8-mono-8000", {1, 1, 8000, 8}, 400},
        {"pcm16-stereo-44100", {1, 2, 44100, 16}, 800},
        {"pcm24-mono-48000", {1, 1, 48000, 24}, 600},
        {"pcm32-stereo-96000", {1, 2, 96000, 32}, 800},
        {"float32-stereo-44100", {3, 2, 44100, 32}, 800},
        {"float64-mono-44100", {3, 1, 44100, 64}, 800},
        {"alaw-mono-8000", {6, 1, 8000, 8}, 400},
        {"mulaw-mono-8000", {7, 1, 8000, 8}, 400},
        {"pcm16-6ch-48000", {1, 6, 48000, 16}, 1200},
        {"pcm16-8ch-4000", {1, 8, 4000, 16}, 1600},
        {"pcm16-mono-192000", {1, 1, 192000, 16}, 800},
        {"extensible-pcm16", {0xFFFE, 2, 44100, 16, 0, 0, Extensible(16, 3, 1)}, 800},
        {"extensible-float", {0xFFFE, 2, 44100, 32, 0, 0, Extensible(32, 3, 3)}, 800},
        {"extensible-12-of-16", {0xFFFE, 1, 22050, 16, 0, 0, Extensible(12, 4, 1)}, 400},
    };
    for (const Named& entry : valid) {
        // Each valid format gets only fmt and data chunks, with data sizes that are whole
        // multiples of its derived block align.
        SaveWav(entry.name, Wav({Fmt(entry.format), Data(entry.dataBytes)}));
    }
    // Compressed formats, whose blocks decode to many more samples.
    Format ms{2, 1, 22050, 4, 256, 11025, MsAdpcmExtra(500, 7)};
    SaveWav("msadpcm-mono", Wav({Fmt(ms), Fact(1000), Data(512)}));
    Format ms2 = ms;
    ms2.channels = 2;
    ms2.blockAlign = 512;
    ms2.extra = MsAdpcmExtra(500, 7);
    SaveWav("msadpcm-stereo", Wav({Fmt(ms2), Data(1024)}));
    // As with MS ADPCM, 512 bytes is two 256-byte blocks, and 1010 is two blocks of 505 samples.
    Format ima{0x11, 1, 22050, 4, 256, 11100, ImaExtra(505)};
    SaveWav("ima-mono", Wav({Fmt(ima), Fact(1010), Data(512)}));
    Format ima2 = ima;
    ima2.channels = 2;
    // Stereo doubles the block to 512, so Data(1024) below is again two blocks.
    ima2.blockAlign = 512;
    SaveWav("ima-stereo", Wav({Fmt(ima2), Data(1024)}));
    // Their block layouts made absurd.
    const uint32_t msLayouts[][3] = {// samples per block, coefficients, block align
                                     {0, 7, 256},    {65535, 7, 256}, {500, 0, 256}, {500, 65535, 256},
                                     {500, 7, 1},    {500, 7, 65535}, {2, 7, 7},     {3, 7, 8}};
    for (const auto& layout : msLayouts) {
        Format f = ms;
        // Each row replaces samples per block, coefficient count and block align. The rate and
        // byte rate of the mono MS ADPCM format stay as they were.
        f.extra = MsAdpcmExtra(layout[0], layout[1]);
        f.blockAlign = layout[2];
        SaveWav("msadpcm-spb" + std::to_string(layout[0]) + "-coef" + std::to_string(layout[1]) +
                    "-align" + std::to_string(layout[2]),
                Wav({Fmt(f), Data(512)}));
    }
    const uint32_t imaLayouts[][2] = {{0, 256}, {65535, 256}, {505, 1}, {505, 65535}, {1, 4}, {9, 8}};
    for (const auto& layout : imaLayouts) {
        Format f = ima;
        f.extra = ImaExtra(layout[0]);
        f.blockAlign = layout[1];
        SaveWav("ima-spb" + std::to_string(layout[0]) + "-align" + std::to_string(layout[1]),
                Wav({Fmt(f), Data(512)}));
    }
    SaveWav("msadpcm-fact-huge", Wav({Fmt(ms), Fact(0xFFFFFFFFu), Data(512)}));
    SaveWav("ima-fact-huge", Wav({Fmt(ima), Fact(0x7FFFFFFFu), Data(512)}));
    SaveWav("ima-fact-zero", Wav({Fmt(ima), Fact(0), Data(512)}));
    // Bits per sample of 0 with an explicit 65-byte block, so Data(65) is exactly one block. The
    // extra block is the size field 2 followed by two bytes.
    Format gsm{0x31, 1, 8000, 0, 65, 1625, {2, 0, 0x40, 0x01}};
    SaveWav("gsm-unsupported", Wav({Fmt(gsm), Data(65)}));

    // Rates, channel counts, sizes and block aligns out of all reason.
    for (uint32_t rate : {0u, 1u, 2u, 3999u, 192001u, 1000000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        // Mono 16-bit derives align 2, so the written byte rate is rate*2 modulo 2^32.
        SaveWav("rate-" + std::to_string(rate), Wav({Fmt({1, 1, rate, 16}), Data(400)}));
    }
    // A second of sound claimed at one sample a second, long enough to matter.
    SaveWav("rate-1-long", Wav({Fmt({1, 2, 1, 16}), Data(6000)}));
    for (uint32_t channels : {0u, 9u, 32u, 255u, 256u, 65535u}) {
        // Zero channels derives a block align and byte rate of 0 as well.
        SaveWav("channels-" + std::to_string(channels), Wav({Fmt({1, channels, 22050, 16}), Data(512)}));
    }
    for (uint32_t bits : {0u, 1u, 7u, 12u, 33u, 48u, 65u, 65535u}) {
        // The derived align follows the bit count. 0 bits give align 0, 33 give 5, and 65535 give
        // 8192.
        SaveWav("bits-" + std::to_string(bits), Wav({Fmt({1, 1, 22050, bits}), Data(512)}));
    }
    for (uint32_t align : {1u, 3u, 5u, 4096u, 65535u}) {
        // The explicit align also feeds the derived byte rate, so it becomes 22050*align.
        Format f{1, 2, 22050, 16, align};
        SaveWav("align-" + std::to_string(align), Wav({Fmt(f), Data(512)}));
    }
    {
        Format f{1, 2, 22050, 16};
        f.byteRate = 0xFFFFFFFFu;
        SaveWav("byterate-huge", Wav({Fmt(f), Data(512)}));
        Format zeroAlign{1, 1, 22050, 16};
        WavChunk fmt = Fmt(zeroAlign);
        // Bytes 12 and 13 of the fmt data are the block align, after tag (0-1), channels (2-3),
        // rate (4-7) and byte rate (8-11). The byte rate was already derived from align 2.
        fmt.data[12] = fmt.data[13] = 0;  // block align 0
        SaveWav("align-0", Wav({fmt, Data(512)}));
    }

    // Chunk lengths that lie; chunks missing, doubled or out of order.
    Format plain{1, 2, 22050, 16};
    std::vector<WavChunk> good = {Fmt(plain), Data(800)};
    // The plain file is 844 bytes: a 12-byte RIFF header, 24 for fmt and 808 for data. Its offsets
    // drive the cuts below.
    Bytes whole = Wav(good);
    SaveWav("plain", whole);
    // Wav counts the RIFF length from the form tag, so whole.size() is eight more than the true
    // value. +1000 overstates it further.
    for (long riff : {0L, 4L, 100L, (long)whole.size(), (long)whole.size() + 1000, 0x7FFFFFFFL, 0xFFFFFFFFL}) {
        SaveWav("riff-length-" + std::to_string(riff), Wav(good, riff));
    }
    // 14, 15 and 18 sit around the real 16 bytes. 0 and 2 leave no room for the basic fields.
    for (long length : {0L, 2L, 14L, 15L, 18L, 40L, 1000L, 0xFFFFFFFFL}) {
        std::vector<WavChunk> chunks = good;
        chunks[0].lengthField = length;
        SaveWav("fmt-length-" + std::to_string(length), Wav(chunks));
    }
    for (long length : {0L, 1L, 799L, 801L, 100000L, 0x7FFFFFFFL, 0xFFFFFFFFL}) {
        std::vector<WavChunk> chunks = good;
        chunks[1].lengthField = length;
        SaveWav("data-length-" + std::to_string(length), Wav(chunks));
    }
    for (long length : {3L, 0x7FFFFFF0L, 0xFFFFFFFFL}) {
        WavChunk list{"LIST", {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 2, 0, 0, 0, 'x', 0}};
        list.lengthField = length;
        SaveWav("list-length-" + std::to_string(length), Wav({Fmt(plain), list, Data(800)}));
    }
    {
        WavChunk fmt = Fmt(plain);
        // Keeping 14 bytes drops the bits-per-sample field.
        fmt.data.resize(14);
        SaveWav("fmt-14-bytes", Wav({fmt, Data(800)}));
        fmt = Fmt(plain);
        // The data is now 17 bytes and claims 17, and Wav adds the pad byte, giving 18 on disk.
        fmt.data.push_back(0);  // odd, with its pad byte
        SaveWav("fmt-odd-padded", Wav({fmt, Data(800)}));
        Format cb = plain;
        cb.extra = {0xFF, 0xFF};  // extra size 65535, none there
        SaveWav("fmt-extra-size-huge", Wav({Fmt(cb), Data(800)}));
        SaveWav("data-before-fmt", Wav({Data(800), Fmt(plain)}));
        SaveWav("fmt-missing", Wav({Data(800)}));
        SaveWav("data-missing", Wav({Fmt(plain)}));
        SaveWav("data-empty", Wav({Fmt(plain), Data(0)}));
        SaveWav("data-odd", Wav({Fmt(plain), Data(799)}));
        SaveWav("fmt-twice", Wav({Fmt(plain), Fmt({1, 1, 8000, 8}), Data(800)}));
        SaveWav("data-twice", Wav({Fmt(plain), Data(400), Data(400)}));
        SaveWav("junk-between", Wav({Fmt(plain), WavChunk{"junk", Fill(33, 0)}, Data(800)}));
        // Wav pads 801 bytes to 802 and counts the pad in the RIFF length. Dropping it leaves the
        // file one byte short of that length.
        Bytes unpadded = Wav({Fmt(plain), Data(801)});
        unpadded.pop_back();
        SaveWav("data-unpadded", unpadded);
        SaveWav("form-not-wave", Wav(good, -1, "AVI "));
        SaveWav("rifx", Wav(good, -1, "WAVE", "RIFX"));
        SaveWav("rf64", Wav(good, 0xFFFFFFFFL, "WAVE", "RF64"));
        SaveWav("empty", Bytes());
        SaveWav("riff-only", Bytes{'R', 'I', 'F', 'F'});
        SaveWav("header-only", Wav({}));
        // Cut at every chunk boundary and inside each chunk.
        for (size_t cut : {4ul, 8ul, 11ul, 12ul, 16ul, 20ul, 30ul, 36ul, 40ul, 44ul, 45ul, 400ul, whole.size() - 1}) {
            SaveWav("plain-cut" + std::to_string(cut), Bytes(whole.begin(), whole.begin() + (long)cut));
        }
        Bytes msWhole = Wav({Fmt(ms), Fact(1000), Data(512)});
        // In this file the fmt fields start at 20 and the extra block at 36. Cuts 50, 60 and 64
        // fall in the coefficient table, which spans bytes 42 to 69. Cuts 72 and 80 fall in the
        // fact chunk, and 300 falls in the data.
        for (size_t cut : {20ul, 36ul, 50ul, 60ul, 64ul, 72ul, 80ul, 300ul, msWhole.size() - 1}) {
            SaveWav("msadpcm-cut" + std::to_string(cut), Bytes(msWhole.begin(), msWhole.begin() + (long)cut));
        }
    }
    // Not WAV at all, named as one.
    SaveWav("png-inside", Png(Picture(2, 2, 8, 6, false, false)));
    // Only the four-letter tag and two header bytes lead; the rest is zeros.
    Bytes ogg = {'O', 'g', 'g', 'S', 0, 2};
    Append(ogg, Fill(60, 0));
    SaveWav("ogg-inside", ogg);
}

}  // namespace

int main(int argc, char** argv)
{
    // Exits with 2 on wrong usage and with 1 from Save on a failed write. The output directories
    // must already exist, since nothing here creates them.
    if (argc != 3) {
        fprintf(stderr, "usage: make_seeds <png-dir> <wav-dir>\n");
        return 2;
    }
    pngDir = argv[1];
    wavDir = argv[2];
    // The order matters because both generators share the noise stream; running the WAVs first
    // would change every PNG's bytes.
    MakePngs();
    MakeWavs();
    printf("make_seeds: %d files\n", written);
    return 0;
}
