// Fuzzes the kit's WAV loader: the decoder itself into each output format a
// sound device may give, then the game's own calls (LoadSoundFile,
// StartSound, the mixer) on the same bytes as a file. Any crash, sanitizer
// report, leak, hang or oversized allocation is a fault; so is a sound that
// breaks the decoder's promises.
#include "bytes.h"
#include "fuzz_support.h"
#include "kit.h"
#include "kit_internal.h"

#include <stddef.h>
#include <stdint.h>

namespace {

const kit::AudioFormat kFormats[] = {{44100, 2}, {48000, 2}, {22050, 1}};
// The longest sound the kit keeps, with room for the converter's rounding.
constexpr size_t kMostSeconds = 181;

// Decodes and checks what the decoder promises of a sound. Whether it decoded.
bool DecodeAndCheck(const unsigned char* data, size_t size, const kit::AudioFormat& format)
{
    std::vector<int16_t> samples;
    if (!kit::DecodeWav(data, size, format, &samples)) {
        return false;
    }
    Require(!samples.empty(), "empty sound");
    Require(samples.size() % (size_t)format.channels == 0, "partial sample frame");
    Require(samples.size() <= kMostSeconds * format.rate * format.channels, "sound too long");
    return true;
}

// The input with its RIFF length and any chunk length that overruns the
// file set right. The kit refuses files whose lengths disagree before SDL
// sees them, so most mutated files never get further; repaired, they carry
// the mutated format fields on into SDL's parser and the converter.
std::vector<unsigned char> Repaired(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    if (size < 12) {
        return bytes;
    }
    PutLittle(&bytes[4], (uint32_t)(size - 8), 4);
    size_t offset = 12;
    while (offset + 8 <= size) {
        uint32_t length = Little(&bytes[offset + 4], 4);
        if (length > size - offset - 8) {
            length = (uint32_t)(size - offset - 8);
            PutLittle(&bytes[offset + 4], length, 4);
        }
        offset += 8 + (size_t)length + (length & 1);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrepareFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const kit::AudioFormat& format = kFormats[size % 3];
    std::vector<unsigned char> repaired = Repaired(data, size);
    DecodeAndCheck(repaired.data(), repaired.size(), format);
    bool decoded = DecodeAndCheck(data, size, format);

    const char* path = WriteInputFile(data, size);
    kit::StartSounds(true, format);
    int sound = LoadSoundFile(path, 3, -1);
    Require((sound != -1) == decoded, "LoadSoundFile disagrees with the decoder");
    StartSound(sound, PLAY_BACKGROUND, 1);
    StartSound(sound, PLAY_BACKGROUND, 1);
    int16_t mixed[735 * 2];
    kit::MixSounds(mixed, 735 * 2 / format.channels);
    ReleaseSound(sound, 0);
    kit::StopSounds();
    return 0;
}
