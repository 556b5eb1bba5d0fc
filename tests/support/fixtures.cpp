/*
 * Writes the tests' small files and hands out temporary folders. MakeTempDir records each folder
 * it creates in a process-wide list, and the first one it records registers an exit hook that
 * deletes every listed folder. The Write helpers fill a PngRows or byte buffer and turn a failed
 * save into a gtest failure. A failed assertion returns only from the helper, not from the calling
 * test. CopyAssets copies the committed game files into a folder.
 */
#include "fixtures.h"

#include <stdlib.h>

#include <filesystem>

#include <gtest/gtest.h>

namespace {

// The folders made by this process, removed when it ends.
std::vector<std::string>& TempDirs()
{
    // A function-local static exists before the first MakeTempDir call, whatever the
    // initialisation order. Only folders that mkdtemp actually created are added to it.
    static std::vector<std::string> dirs;
    return dirs;
}

void RemoveTempDirs()
{
    // Runs at process exit. Errors are ignored, so a folder that is already gone does not stop the
    // others from being removed.
    for (const std::string& dir : TempDirs()) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
}

}  // namespace

std::string MakeTempDir()
{
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the pattern is
    // copied into a writable, NUL-terminated buffer first.
    std::string pattern = (std::filesystem::temp_directory_path() / "shooter-test-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (mkdtemp(name.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp failed";
        // The test is marked failed but carries on in /tmp, which is neither recorded nor removed.
        return "/tmp";
    }
    // Only the first recorded folder registers the hook, so RemoveTempDirs runs once however many
    // folders are made.
    if (TempDirs().empty()) {
        atexit(RemoveTempDirs);
    }
    TempDirs().push_back(name.data());
    return name.data();
}

void WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
              bool withAlpha)
{
    // A failed check ends only this helper, not the test that called it.
    ASSERT_EQ((size_t)width * height, pixels.size()) << path;
    ASSERT_TRUE(SavePng(path, width, height, pixels.data(), withAlpha)) << path;
}

void WritePalettePng(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& palette, const std::vector<uint8_t>& indices,
                     bool withTransparency)
{
    PngRows rows;
    rows.width = width;
    rows.height = height;
    rows.colours = PngRows::PALETTE;
    // One palette index per pixel, rows in order.
    rows.samples.assign(indices.begin(), indices.end());
    rows.palette = palette;
    rows.paletteAlphas = withTransparency;
    ASSERT_TRUE(SavePngRows(path, rows)) << path;
}

void WriteKeyedRgbPng(const std::string& path, int width, int height,
                      const std::vector<uint32_t>& pixels, uint32_t transparentColour)
{
    PngRows rows;
    rows.width = width;
    rows.height = height;
    // Each 0xRRGGBB pixel becomes the three bytes R, G, B, and any top byte is dropped: 0xFF102030
    // gives 0x10 0x20 0x30.
    for (uint32_t pixel : pixels) {
        rows.samples.insert(rows.samples.end(), {(unsigned char)(pixel >> 16), (unsigned char)(pixel >> 8),
                                                 (unsigned char)pixel});
    }
    rows.keyed = true;
    rows.key = transparentColour;
    ASSERT_TRUE(SavePngRows(path, rows)) << path;
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    ASSERT_TRUE(SaveBytes(path, bytes)) << path;
}

void CopyAssets(const std::string& dir)
{
    // copy_file without an error_code throws on failure, so a missing asset ends the test with an
    // exception rather than a failed assertion.
    for (const auto& entry : std::filesystem::directory_iterator(SHOOTER_ASSETS_DIR)) {
        std::filesystem::copy_file(entry.path(), std::filesystem::path(dir) / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
}
