// Fuzzes the kit's WAV loader: the decoder itself into each output format a
// sound device may give, then the game's own calls (LoadSoundFile,
// StartSound, the mixer) on the same bytes as a file. Any crash, sanitizer
// report, leak, hang or oversized allocation is a fault; so is a sound that
// breaks the decoder's promises.
#include "fuzz_support.h"
#include "kit.h"
#include "kit_internal.h"

#include <stddef.h>
#include <stdint.h>

namespace {

const kit::AudioFormat kFormats[] = {{44100, 2}, {48000, 2}, {22050, 1}};
// The longest sound the kit keeps, with room for the converter's rounding.
constexpr size_t kMostSeconds = 181;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    PrepareFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const kit::AudioFormat& format = kFormats[size % 3];
    std::vector<int16_t> samples;
    bool decoded = kit::DecodeWav(data, size, format, &samples);
    if (decoded) {
        Require(!samples.empty(), "empty sound");
        Require(samples.size() % (size_t)format.channels == 0, "partial sample frame");
        Require(samples.size() <= kMostSeconds * format.rate * format.channels, "sound too long");
    }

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
