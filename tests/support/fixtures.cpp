#include "fixtures.h"

#include <png.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

namespace {

// The folders made by this process, removed when it ends.
std::vector<std::string>& TempDirs()
{
    static std::vector<std::string> dirs;
    return dirs;
}

void RemoveTempDirs()
{
    for (const std::string& dir : TempDirs()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

}  // namespace

std::string MakeTempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "shooter-test-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (mkdtemp(name.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        return "/tmp";
    }
    if (TempDirs().empty()) {
        atexit(RemoveTempDirs);
    }
    TempDirs().push_back(name.data());
    return name.data();
}

void WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
              bool withAlpha)
{
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)width;
    image.height = (png_uint_32)height;
    // 0xAARRGGBB words are B, G, R, A bytes in memory.
    image.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> copy = pixels;
    if (!withAlpha) {
        std::vector<unsigned char> bgr((size_t)width * height * 3);
        for (size_t i = 0; i < (size_t)width * height; i++) {
            memcpy(&bgr[i * 3], &copy[i], 3);
        }
        image.format = PNG_FORMAT_BGR;
        ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, bgr.data(), 0, nullptr)) << path;
        return;
    }
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, copy.data(), 0, nullptr)) << path;
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write((const char*)bytes.data(), (std::streamsize)bytes.size());
    ASSERT_TRUE(out.good()) << path;
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

static void Put32(std::vector<unsigned char>& out, uint32_t value)
{
    for (int i = 0; i < 4; i++) {
        out.push_back((unsigned char)(value >> (8 * i)));
    }
}

static void Put16(std::vector<unsigned char>& out, uint16_t value)
{
    out.push_back((unsigned char)value);
    out.push_back((unsigned char)(value >> 8));
}

std::vector<unsigned char> MakeWav(int rate, int channels, const std::vector<int16_t>& samples)
{
    std::vector<unsigned char> out;
    uint32_t dataBytes = (uint32_t)(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    Put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, (uint16_t)channels);
    Put32(out, (uint32_t)rate);
    Put32(out, (uint32_t)(rate * channels * 2));
    Put16(out, (uint16_t)(channels * 2));
    Put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, dataBytes);
    for (int16_t sample : samples) {
        Put16(out, (uint16_t)sample);
    }
    return out;
}

void CopyAssets(const std::string& dir)
{
    for (const auto& entry : std::filesystem::directory_iterator(SHOOTER_ASSETS_DIR)) {
        std::filesystem::copy_file(entry.path(), std::filesystem::path(dir) / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

namespace {

// libpng's classic writer, for the chunks that the simplified one never writes.
struct PngWriter {
    FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;

    explicit PngWriter(const std::string& path)
    {
        file = fopen(path.c_str(), "wb");
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        info = png != nullptr ? png_create_info_struct(png) : nullptr;
    }
    ~PngWriter()
    {
        png_destroy_write_struct(&png, &info);
        if (file != nullptr) {
            fclose(file);
        }
    }
    bool Ready() const { return file != nullptr && png != nullptr && info != nullptr; }
};

// Writes header, rows and end; `setUp` adds the colour chunks. False on a libpng error.
bool WriteRows(PngWriter& writer, int width, int height, int colourType, int bytesPerPixel,
               const std::vector<unsigned char>& rows, const std::function<void()>& setUp)
{
    if (!writer.Ready()) {
        return false;
    }
    if (setjmp(png_jmpbuf(writer.png))) {
        return false;
    }
    png_init_io(writer.png, writer.file);
    png_set_IHDR(writer.png, writer.info, (png_uint_32)width, (png_uint_32)height, 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    setUp();
    png_write_info(writer.png, writer.info);
    for (int y = 0; y < height; y++) {
        png_write_row(writer.png, rows.data() + (size_t)y * width * bytesPerPixel);
    }
    png_write_end(writer.png, nullptr);
    return true;
}

}  // namespace

void WritePalettePng(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& palette, const std::vector<uint8_t>& indices,
                     bool withTransparency)
{
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    for (uint32_t entry : palette) {
        colours.push_back({(png_byte)(entry >> 16), (png_byte)(entry >> 8), (png_byte)entry});
        alphas.push_back((png_byte)(entry >> 24));
    }
    while (!alphas.empty() && alphas.back() == 255) {
        alphas.pop_back();
    }
    PngWriter writer(path);
    bool ok = WriteRows(writer, width, height, PNG_COLOR_TYPE_PALETTE, 1,
                        std::vector<unsigned char>(indices.begin(), indices.end()), [&] {
                            png_set_PLTE(writer.png, writer.info, colours.data(), (int)colours.size());
                            if (withTransparency && !alphas.empty()) {
                                png_set_tRNS(writer.png, writer.info, alphas.data(),
                                             (int)alphas.size(), nullptr);
                            }
                        });
    ASSERT_TRUE(ok) << path;
}

void WriteKeyedRgbPng(const std::string& path, int width, int height,
                      const std::vector<uint32_t>& pixels, uint32_t transparentColour)
{
    std::vector<unsigned char> rgb;
    for (uint32_t pixel : pixels) {
        rgb.insert(rgb.end(), {(unsigned char)(pixel >> 16), (unsigned char)(pixel >> 8),
                               (unsigned char)pixel});
    }
    png_color_16 key;
    memset(&key, 0, sizeof key);
    key.red = (png_uint_16)((transparentColour >> 16) & 0xFF);
    key.green = (png_uint_16)((transparentColour >> 8) & 0xFF);
    key.blue = (png_uint_16)(transparentColour & 0xFF);
    PngWriter writer(path);
    bool ok = WriteRows(writer, width, height, PNG_COLOR_TYPE_RGB, 3, rgb,
                        [&] { png_set_tRNS(writer.png, writer.info, nullptr, 0, &key); });
    ASSERT_TRUE(ok) << path;
}
