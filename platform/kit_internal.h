// What the kit's files share among themselves; the game never includes this.
#ifndef SHOOTER_PLATFORM_KIT_INTERNAL_H
#define SHOOTER_PLATFORM_KIT_INTERNAL_H

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

namespace kit {

constexpr int kMaxScreenSide = 4096;

// Per-row masks of a picture's alpha that the drawing builds on first use.
struct PictureMasks;

// Decoded picture, shared by every tile cut from it. Pixels are 0xAARRGGBB.
// For a picture without alpha the alpha byte is the colour key: 0 for pure
// black, 255 for everything else, so that transparent drawing is one rule.
struct Picture {
    int width = 0;
    int height = 0;
    bool hasAlpha = false;
    std::vector<uint32_t> pixels;
    mutable std::shared_ptr<const PictureMasks> masks;  // drawing's, built on first draw
};

// A handle's view: a whole picture, or one tile of it.
struct Image {
    std::shared_ptr<const Picture> picture;
    int x = 0, y = 0, width = 0, height = 0;
    std::string name;  // "stage.png", or "bar.png#1" for a tile
};

// The back screen: 0x00RRGGBB, width * height.
struct Screen {
    int width = 364;
    int height = 363;
    std::vector<uint32_t> pixels;
};
extern Screen backScreen;

// Drawing is recorded and painted onto backScreen only when this is called:
// whatever reads or replaces backScreen's pixels calls it first.
void ResolveBackScreen();

const Image* FindImage(int handle);
void ReleaseAllImages();

// One line on standard error: why the kit could not start, or why a file
// did not load. The game itself never shows a message.
void KitLog(const std::string& line);
// "stage.png: no such file".
void LogFailedLoad(const char* fileName, const std::string& why);
// For the fuzzers, whose millions of broken files would bury their reports.
void SilenceKitLog(bool silence);

// Reads a whole regular file, refusing one larger than maxBytes and never
// blocking on one of another kind. False on any failure, with the reason in
// *why ("no such file") when why is given.
bool ReadWholeFile(const char* fileName, size_t maxBytes, std::vector<unsigned char>* bytes,
                   std::string* why = nullptr);

// Decodes a PNG held in memory. Null on any failure, with the reason in *why
// when given; never throws.
std::shared_ptr<Picture> DecodePng(const unsigned char* data, size_t size,
                                   std::string* why = nullptr);

// Sound.
struct AudioFormat {
    int rate = 44100;
    int channels = 2;  // samples are signed 16-bit, interleaved
};
// Decodes a WAV held in memory into the given format. False on any failure,
// with the reason in *why when given.
bool DecodeWav(const unsigned char* data, size_t size, const AudioFormat& format,
               std::vector<int16_t>* samples, std::string* why = nullptr);
void StartSounds(bool available, const AudioFormat& format);
void StopSounds();
// Mixes every sounding play into out (frames * channels samples).
void MixSounds(int16_t* out, int frames);
// Set by the window to guard the plays against its audio thread.
void SetAudioLock(void (*lock)(), void (*unlock)());

// One copy per user: false when another copy holds the lock. Held until
// released or until the process ends, however it ends.
bool TakeInstanceLock();
void ReleaseInstanceLock();

// Names for the call trace.
std::string ImageName(int handle);
std::string SoundName(int handle);
bool Tracing();
void Trace(const std::string& line);

// The two back ends. The window is the game's; the offscreen one runs the
// same kit with no window and no audio device, for tests and tools.
struct Backend {
    // 0, or -1 with the reason in *why ("no display (DISPLAY is not set)").
    int (*startup)(int width, int height, std::string* why);
    void (*shutdown)();
    int (*processMessage)(unsigned* keys);  // keys: bits of KeyBit
    void (*present)(const Screen& screen);
    int (*randomUpTo)(int n, bool* handled);  // lets a script decide, else handled = false
};
const Backend& WindowBackend();
const Backend& OffscreenBackend();
const Backend& ActiveBackend();
bool OffscreenActive();
uint32_t OffscreenSeed();  // the offscreen script's seed for GetRandomUpTo

enum KeyBit : unsigned {
    KEY_SHIFT = 1,
    KEY_LEFT = 2,
    KEY_RIGHT = 4,
    KEY_Z = 8,
    KEY_SPACE = 16
};

}  // namespace kit

#endif
