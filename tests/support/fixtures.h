// Small files for the kit's tests, written into a fresh folder.
#ifndef SHOOTER_TESTS_FIXTURES_H
#define SHOOTER_TESTS_FIXTURES_H

#include <stdint.h>

#include <string>
#include <vector>

// A new empty folder under the system's temporary folder.
std::string MakeTempDir();

// An 8-bit PNG: RGBA when withAlpha, else RGB. Pixels are 0xAARRGGBB.
void WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels,
              bool withAlpha);
// An 8-bit palette PNG written with libpng's own writer. Palette entries are
// 0xAARRGGBB; with withTransparency the alphas go into a tRNS chunk (trailing
// opaque entries left out, as encoders do), else the palette is opaque.
void WritePalettePng(const std::string& path, int width, int height,
                     const std::vector<uint32_t>& palette, const std::vector<uint8_t>& indices,
                     bool withTransparency);
// An 8-bit RGB PNG whose tRNS chunk names one colour (0xRRGGBB) as transparent.
void WriteKeyedRgbPng(const std::string& path, int width, int height,
                      const std::vector<uint32_t>& pixels, uint32_t transparentColour);
// Raw bytes, for hand-made or damaged files.
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
std::vector<unsigned char> ReadBytes(const std::string& path);
// A canonical 16-bit PCM WAV.
std::vector<unsigned char> MakeWav(int rate, int channels, const std::vector<int16_t>& samples);

// Copies the committed game files into dir.
void CopyAssets(const std::string& dir);

#endif
