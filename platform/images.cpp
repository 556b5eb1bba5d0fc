// Images: PNG decoding and the table of image handles.
#include "kit.h"
#include "kit_internal.h"

#include <png.h>

#include <string.h>

namespace kit {

namespace {

// Larger files are not pictures this game could use; refusing them early
// keeps a hostile file from costing time or memory.
constexpr size_t kMaxImageFileBytes = 32u << 20;
// Tile loads beyond this many tiles are taken as garbage arguments.
constexpr int kMaxTiles = 1 << 16;
const std::string kTooLarge =
    "larger than " + std::to_string(kMaxScreenSide) + " x " + std::to_string(kMaxScreenSide) + " pixels";

// Handle h is images[h - 1]; 0 is never a valid handle. Handles are not
// reused while the kit runs, so a stale handle can never draw another image.
std::vector<Image> images;
std::vector<bool> imageLive;

int AddImage(Image image)
{
    images.push_back(std::move(image));
    imageLive.push_back(true);
    return (int)images.size();
}

uint32_t ReadBig32(const unsigned char* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// Walks the chunks before libpng sees them. libpng allocates whatever length
// a text chunk claims (2 GB for a 100-byte file) and stops reading after the
// last row of pixels, so a file cut off after them would pass. Every chunk
// must lie inside the file, and a whole PNG ends with its end chunk. And the
// image data must be able to hold the pixels that the header claims, so that
// a few bytes cannot make the kit set aside a 64 MB picture for nothing.
bool ChunksFitTheFile(const unsigned char* data, size_t size, std::string* why)
{
    static const unsigned char kEndChunk[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // Deflate turns one byte into at most 1032 (a 258-byte match in 2 bits).
    constexpr uint64_t kMostInflation = 1032;
    uint64_t pixelBits = 0;  // the least the header's pixels take, unpacked
    uint64_t dataBytes = 0;  // in the image data chunks
    size_t offset = 8;       // the signature; libpng checks it
    while (size >= 12 && offset <= size - 12) {
        const unsigned char* chunk = data + offset;
        if (memcmp(chunk, kEndChunk, sizeof kEndChunk) == 0) {
            if (dataBytes * kMostInflation * 8 < pixelBits) {
                *why = "too little image data for the size it claims";
                return false;
            }
            return true;
        }
        uint32_t length = ReadBig32(chunk);
        if (length > size - offset - 12) {
            *why = "cut short or damaged";
            return false;
        }
        if (memcmp(chunk + 4, "IHDR", 4) == 0 && length >= 10 && offset == 8) {
            uint64_t width = ReadBig32(chunk + 8), height = ReadBig32(chunk + 12);
            static const int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};  // by colour type
            int colourType = chunk[17];
            int channels = colourType < 7 ? kChannels[colourType] : 0;
            if (width > (uint64_t)kMaxScreenSide || height > (uint64_t)kMaxScreenSide) {
                *why = kTooLarge;
                return false;
            }
            pixelBits = width * height * channels * chunk[16];
        } else if (memcmp(chunk + 4, "IDAT", 4) == 0) {
            dataBytes += length;
        }
        offset += 12 + (size_t)length;
    }
    *why = "cut short or damaged";
    return false;
}

std::shared_ptr<Picture> LoadPicture(const char* fileName, std::string* why)
{
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(fileName, kMaxImageFileBytes, &bytes, why)) {
        return nullptr;
    }
    return DecodePng(bytes.data(), bytes.size(), why);
}

std::string NameOf(const char* fileName)
{
    return fileName != nullptr ? fileName : "";
}

}  // namespace

std::shared_ptr<Picture> DecodePng(const unsigned char* data, size_t size, std::string* why)
{
    std::string reason;
    if (why == nullptr) {
        why = &reason;
    }
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data == nullptr || size < sizeof kSignature || memcmp(data, kSignature, sizeof kSignature) != 0) {
        *why = "not a PNG file";
        return nullptr;
    }
    if (!ChunksFitTheFile(data, size, why)) {
        return nullptr;
    }
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        *why = std::string("damaged: ") + image.message;
        png_image_free(&image);
        return nullptr;
    }
    // The header may claim any size; nothing real is larger than this.
    if (image.width == 0 || image.height == 0 || image.width > (png_uint_32)kMaxScreenSide ||
        image.height > (png_uint_32)kMaxScreenSide) {
        *why = kTooLarge;
        png_image_free(&image);
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    // Covers an alpha channel and a transparency chunk alike.
    picture->hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    picture->width = (int)image.width;
    picture->height = (int)image.height;
    // BGRA in memory is 0xAARRGGBB in a little-endian word.
    image.format = PNG_FORMAT_BGRA;
    picture->pixels.resize((size_t)picture->width * picture->height);
    if (!png_image_finish_read(&image, nullptr, picture->pixels.data(), 0, nullptr)) {
        *why = std::string("damaged: ") + image.message;
        png_image_free(&image);
        return nullptr;
    }
    png_image_free(&image);
    if (!picture->hasAlpha) {
        for (uint32_t& pixel : picture->pixels) {
            pixel = (pixel & 0x00FFFFFFu) == 0 ? 0u : (pixel | 0xFF000000u);
        }
    }
    return picture;
}

const Image* FindImage(int handle)
{
    if (handle <= 0 || (size_t)handle > images.size() || !imageLive[handle - 1]) {
        return nullptr;
    }
    return &images[handle - 1];
}

std::string ImageName(int handle)
{
    const Image* image = FindImage(handle);
    return image != nullptr ? image->name : std::string("-1");
}

void ReleaseAllImages()
{
    images.clear();
    imageLive.clear();
}

}  // namespace kit

using namespace kit;

int LoadImageFile(const char* fileName, int flags)
{
    std::string why;
    std::shared_ptr<Picture> picture = LoadPicture(fileName, &why);
    int handle = -1;
    if (picture == nullptr) {
        LogFailedLoad(fileName, why);
    } else {
        Image image;
        image.width = picture->width;
        image.height = picture->height;
        image.picture = std::move(picture);
        image.name = fileName;
        handle = AddImage(std::move(image));
    }
    if (Tracing()) {
        Trace("LoadImageFile " + NameOf(fileName) + " " + std::to_string(flags) +
              " -> " + ImageName(handle));
    }
    return handle;
}

int LoadImageTiles(const char* fileName, int total, int columns, int rows, int tileWidth,
                   int tileHeight, int* handles, int flags)
{
    int result = -1;
    bool argumentsOk = handles != nullptr && total > 0 && total <= kMaxTiles && columns > 0 &&
                       rows > 0 && tileWidth > 0 && tileHeight > 0 &&
                       tileWidth <= kMaxScreenSide && tileHeight <= kMaxScreenSide;
    std::string why = "no such tile layout";
    std::shared_ptr<Picture> picture = argumentsOk ? LoadPicture(fileName, &why) : nullptr;
    if (picture != nullptr) {
        // Every tile must lie inside the picture; one that does not fails the load.
        bool fits = true;
        for (int i = 0; i < total && fits; i++) {
            long long x = (long long)(i % columns) * tileWidth;
            long long y = (long long)(i / columns) * tileHeight;
            fits = x + tileWidth <= picture->width && y + tileHeight <= picture->height;
        }
        if (fits) {
            for (int i = 0; i < total; i++) {
                Image tile;
                tile.picture = picture;
                tile.x = (i % columns) * tileWidth;
                tile.y = (i / columns) * tileHeight;
                tile.width = tileWidth;
                tile.height = tileHeight;
                tile.name = NameOf(fileName) + "#" + std::to_string(i);
                handles[i] = AddImage(std::move(tile));
            }
            result = 0;
        } else {
            why = std::to_string(total) + " tiles of " + std::to_string(tileWidth) + " x " +
                  std::to_string(tileHeight) + " do not fit in its " + std::to_string(picture->width) +
                  " x " + std::to_string(picture->height) + " picture";
        }
    }
    if (result != 0) {
        LogFailedLoad(fileName, why);
    }
    if (result != 0 && handles != nullptr) {
        for (int i = 0; i < total; i++) {
            handles[i] = -1;
        }
    }
    if (Tracing()) {
        Trace("LoadImageTiles " + NameOf(fileName) + " " + std::to_string(total) +
              " " + std::to_string(columns) + " " + std::to_string(rows) + " " +
              std::to_string(tileWidth) + " " + std::to_string(tileHeight) + " " +
              std::to_string(flags) + " -> " + std::to_string(result));
    }
    return result;
}

int ReleaseImage(int image, int flags)
{
    if (Tracing()) {
        Trace("ReleaseImage " + ImageName(image) + " " + std::to_string(flags));
    }
    if (FindImage(image) == nullptr) {
        return -1;
    }
    // Tiles share their picture; it goes when its last tile goes.
    images[image - 1] = Image();
    imageLive[image - 1] = false;
    return 0;
}
