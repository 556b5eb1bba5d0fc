// Small files for the tests, written into a fresh folder: the support
// library's makers, failing the test when a file cannot be written.
#ifndef SHOOTER_TESTS_FIXTURES_H
#define SHOOTER_TESTS_FIXTURES_H

#include <stdint.h>

#include <string>
#include <vector>

#include "bytes.h"
#include "png_files.h"
#include "wav_files.h"

// A new empty folder under the system's temporary folder, removed when the
// test process ends.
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
void WriteBytes(const std::string& path, const Bytes& bytes);

// The files the game loads by name from its folder.
inline const char* const kPictureFiles[] = {"stage.png", "time.png", "bar.png", "parvi.png",
                                            "medaru.png", "tama.png", "tresla.png", "number_s.png"};
inline const char* const kSoundFiles[] = {"shot.wav", "reload_start.wav", "reload_end.wav"};

// Copies the committed game files into dir.
void CopyAssets(const std::string& dir);

#endif
