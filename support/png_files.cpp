/*
 * Reads and writes PNG files for the tests and tools through libpng. LoadPng and SavePng use its
 * simplified png_image interface, converting between 0xAARRGGBB words and the file. SavePngRows
 * drives the low-level writer to emit the colour type, palette, transparency and compression a
 * PngRows describes. It packs the palette and key into a Chunks, opens the file and the write
 * structures, and hands them to WriteAll, whose setjmp catches libpng errors. The structures and
 * the file are released whatever WriteAll returns.
 */
#include "png_files.h"

#include <png.h>
#include <stdio.h>
#include <string.h>

bool LoadPng(const std::string& path, Picture* picture, uint32_t* fileFormat)
{
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    // The file's own format, taken before the request below replaces it, so a caller can tell what
    // the PNG stored.
    if (fileFormat != nullptr) {
        *fileFormat = image.format;
    }
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB words on a little-endian machine
    picture->width = (int)image.width;
    picture->height = (int)image.height;
    // Zero-filled so that a failed read leaves a defined picture; the row stride of 0 passed to
    // finish_read means the width times the format's 4 bytes.
    picture->pixels.assign((size_t)image.width * image.height, 0);
    bool read = png_image_finish_read(&image, nullptr, picture->pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return read;
}

bool SavePng(const std::string& path, int width, int height, const uint32_t* pixels, bool withAlpha)
{
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    // 0xAARRGGBB words are B, G, R, A bytes in memory.
    image.format = PNG_FORMAT_BGRA;
    const void* buffer = pixels;
    Bytes bgr;
    if (!withAlpha) {
        bgr.resize((size_t)width * height * 3);
        for (size_t i = 0; i < (size_t)width * height; i++) {
            // Without alpha, each word's three low bytes (B, G, R on a little-endian machine) are
            // copied and the alpha byte is dropped.
            memcpy(&bgr[i * 3], &pixels[i], 3);
        }
        image.format = PNG_FORMAT_BGR;
        buffer = bgr.data();
    }
    bool written = png_image_write_to_file(&image, path.c_str(), 0, buffer, 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

namespace {

struct Writer {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

struct Chunks {
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    png_color_16 key;
};

// Header, colour chunks, rows and end; false on a libpng error. Apart from
// SavePngRows so that no object with a destructor lives across the longjmp.
bool WriteAll(Writer& writer, const PngRows& rows, int colourType, size_t rowBytes, Chunks& chunks)
{
    // A libpng error longjmps back here and returns false, leaving the row loop where it stopped.
    if (setjmp(png_jmpbuf(writer.png))) {
        return false;
    }
    png_init_io(writer.png, writer.file);
    png_set_IHDR(writer.png, writer.info, (png_uint_32)rows.width, (png_uint_32)rows.height, 8,
                 colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Trades time for size: compression level 9, and every filter tried on each row.
    if (rows.smallest) {
        png_set_compression_level(writer.png, 9);
        png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    }
    if (rows.colours == PngRows::PALETTE) {
        png_set_PLTE(writer.png, writer.info, chunks.colours.data(), (int)chunks.colours.size());
        if (rows.paletteAlphas && !chunks.alphas.empty()) {
            png_set_tRNS(writer.png, writer.info, chunks.alphas.data(), (int)chunks.alphas.size(), nullptr);
        }
    }
    if (rows.colours == PngRows::RGB && rows.keyed) {
        png_set_tRNS(writer.png, writer.info, nullptr, 0, &chunks.key);
    }
    png_write_info(writer.png, writer.info);
    for (int y = 0; y < rows.height; y++) {
        png_write_row(writer.png, rows.samples.data() + (size_t)y * rowBytes);
    }
    png_write_end(writer.png, nullptr);
    return true;
}

}  // namespace

bool SavePngRows(const std::string& path, const PngRows& rows)
{
    static const int kColourTypes[] = {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_PALETTE};
    static const size_t kBytesPerPixel[] = {3, 4, 1};
    // Both tables are indexed by rows.colours in the order RGB, RGB_ALPHA, PALETTE; for example
    // 100 RGBA pixels make 400-byte rows.
    size_t rowBytes = (size_t)rows.width * kBytesPerPixel[rows.colours];
    // Too few samples for the height is refused before any file is created.
    if (rows.samples.size() < rowBytes * rows.height) {
        return false;
    }
    Chunks chunks;
    for (uint32_t entry : rows.palette) {
        chunks.colours.push_back({(png_byte)(entry >> 16), (png_byte)(entry >> 8), (png_byte)entry});
        chunks.alphas.push_back((png_byte)(entry >> 24));
    }
    // Trailing opaque entries are dropped because tRNS may be shorter than the palette; a fully
    // opaque palette leaves the list empty, and WriteAll then writes no tRNS.
    while (!chunks.alphas.empty() && chunks.alphas.back() == 255) {
        chunks.alphas.pop_back();
    }
    memset(&chunks.key, 0, sizeof chunks.key);
    chunks.key.red = (png_uint_16)((rows.key >> 16) & 0xFF);
    chunks.key.green = (png_uint_16)((rows.key >> 8) & 0xFF);
    chunks.key.blue = (png_uint_16)(rows.key & 0xFF);

    Writer writer;
    writer.file = fopen(path.c_str(), "wb");
    if (writer.file == nullptr) {
        return false;
    }
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    writer.info = writer.png != nullptr ? png_create_info_struct(writer.png) : nullptr;
    bool written = writer.info != nullptr &&
                   WriteAll(writer, rows, kColourTypes[rows.colours], rowBytes, chunks);
    png_destroy_write_struct(&writer.png, &writer.info);
    return fclose(writer.file) == 0 && written;
}
