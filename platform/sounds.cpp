// Sounds: WAV decoding, the table of sound handles and the mixer.
#include "kit.h"
#include "kit_internal.h"

#include <SDL.h>

#include <string.h>

namespace kit {

namespace {

// Files above 32 MiB (33,554,432 bytes) are refused; the limit is passed to ReadWholeFile.
constexpr size_t kMaxSoundFileBytes = 32u << 20;
// Sample rates outside 4000 to 192000 Hz are refused, both in the chunk walk and again after SDL
// has parsed the file.
constexpr int kMinRate = 4000;
constexpr int kMaxRate = 192000;
constexpr int kMaxChannels = 8;
// playBuffers must be 1 to 64, and each buffer is one playback of the sound that can run alongside
// the others.
constexpr int kMaxPlayBuffers = 64;
// Sound effects are short; anything longer than this is refused before it
// is converted, so no file can make the kit allocate without bound.
constexpr int kMaxSeconds = 180;

// One loaded sound. Its samples are shared and never changed. playPositions holds one cursor per
// play buffer, and nextBuffer is the buffer the next StartSound restarts.
struct Sound {
    std::string name;
    std::shared_ptr<const std::vector<int16_t>> samples;  // in the output format
    std::vector<long> playPositions;  // in samples, -1 when that buffer is silent
    int nextBuffer = 0;
};

// Handle h is sounds[h - 1]; never reused while the kit runs.
std::vector<Sound> sounds;
// soundLive[h - 1] turns false on ReleaseSound. A released handle is then rejected, but its slot
// stays, so later handles keep their indices.
std::vector<bool> soundLive;
// Set by StartSounds. While it is false, LoadSoundFile refuses every file.
bool soundAvailable = false;
AudioFormat outputFormat;

// The mixer and the caller share the sound tables. SetAudioLock installs real lock and unlock
// calls; until then both are no-ops.
void NoLock() {}
void (*lockAudio)() = NoLock;
void (*unlockAudio)() = NoLock;

// Reads four bytes as a little-endian value, the way RIFF stores its numbers. The caller must make
// sure four bytes remain.
uint32_t ReadLittle32(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

uint16_t ReadLittle16(const unsigned char* p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

// Walks the RIFF chunks ourselves before SDL sees the file: every chunk must
// lie inside the file, and the format must be one a sound effect can have.
// Empty when the layout is sound, else what is wrong with it.
std::string WavLayoutFault(const unsigned char* data, size_t size)
{
    // Needs the 12-byte RIFF header: the magic at offset 0, the total length at 4, and the form
    // type WAVE at 8.
    if (size < 12 || memcmp(data, "RIFF", 4) != 0 || memcmp(data + 8, "WAVE", 4) != 0) {
        return "not a WAV file";
    }
    // The RIFF length counts everything after its own 8 bytes. The sum is widened to 64 bits so
    // that a length near 2^32 cannot wrap past the check.
    if ((uint64_t)ReadLittle32(data + 4) + 8 > size) {
        return "cut short or damaged";
    }
    bool haveFormat = false, haveData = false;
    size_t offset = 12;
    // Each chunk is an 8-byte header (id, then length) followed by its body. Trailing bytes too
    // few for a header end the walk.
    while (offset + 8 <= size) {
        const unsigned char* chunk = data + offset;
        uint64_t length = ReadLittle32(chunk + 4);
        // The loop condition guarantees 8 bytes remain, so size - offset - 8 cannot underflow, and
        // comparing this way never computes offset + length.
        if (length > size - offset - 8) {
            return "cut short or damaged";
        }
        if (memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) {
                return "damaged format chunk";
            }
            // The format fields sit at fixed offsets from the chunk start: channels at 10, rate at
            // 12, block align at 20 and bits per sample at 22. All of them end within the 8-byte
            // header plus the 16 bytes checked above.
            int channels = ReadLittle16(chunk + 10);
            uint32_t rate = ReadLittle32(chunk + 12);
            int blockAlign = ReadLittle16(chunk + 20);
            int bits = ReadLittle16(chunk + 22);
            if (channels < 1 || channels > kMaxChannels || rate < (uint32_t)kMinRate ||
                rate > (uint32_t)kMaxRate || blockAlign == 0 || bits == 0 || bits > 64) {
                return "unusable format: " + std::to_string(channels) + " channels at " +
                       std::to_string(rate) + " Hz";
            }
            haveFormat = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            haveData = true;
        }
        // An odd-length chunk is followed by one pad byte. A 13-byte chunk, for example, moves
        // offset on by 8 + 13 + 1 = 22.
        offset += 8 + length + (length & 1);
    }
    if (!haveFormat || !haveData) {
        return haveFormat ? "no sound data" : "no format chunk";
    }
    return "";
}

}  // namespace

// Checks the layout itself, lets SDL parse the file strictly, and refuses odd formats and anything
// longer than kMaxSeconds. It then converts the audio to native-endian signed 16-bit samples at
// the requested rate and channel count through an SDL audio stream. On any failure it returns
// false with the reason in *why, or in a local string when why is null.
bool DecodeWav(const unsigned char* data, size_t size, const AudioFormat& format,
               std::vector<int16_t>* samples, std::string* why)
{
    std::string reason;
    if (why == nullptr) {
        why = &reason;
    }
    *why = data == nullptr ? "not a WAV file" : WavLayoutFault(data, size);
    if (!why->empty()) {
        return false;
    }
    // These hints ask SDL's WAV loader to refuse bad chunk sizes, truncated data and bad fact
    // chunks rather than work around them.
    SDL_SetHint(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "strict");
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "verystrict");
    SDL_SetHint(SDL_HINT_WAVE_FACT_CHUNK, "strict");
    SDL_RWops* stream = SDL_RWFromConstMem(data, (int)size);
    if (stream == nullptr) {
        *why = SDL_GetError();
        return false;
    }
    SDL_AudioSpec loaded;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream whether or not loading succeeds.
    if (SDL_LoadWAV_RW(stream, 1, &loaded, &buffer, &length) == nullptr) {
        *why = std::string("damaged: ") + SDL_GetError();
        return false;
    }
    // Bytes per frame; for example, 16-bit stereo gives 2 * 2 = 4.
    int frameBytes = SDL_AUDIO_BITSIZE(loaded.format) / 8 * loaded.channels;
    bool ok = loaded.channels >= 1 && loaded.channels <= kMaxChannels && loaded.freq >= kMinRate &&
              loaded.freq <= kMaxRate && frameBytes > 0;
    // The length limit counts frames, which are bytes divided by frameBytes. At 44100 Hz the limit
    // is 44100 * 180 = 7,938,000 frames, and even at 192000 Hz the product fits 32 bits.
    if (!ok) {
        *why = "unusable format";
    } else if (length / (Uint32)frameBytes > (Uint32)loaded.freq * kMaxSeconds) {
        *why = "longer than " + std::to_string(kMaxSeconds) + " seconds";
        ok = false;
    }
    if (ok) {
        SDL_AudioStream* converter = SDL_NewAudioStream(loaded.format, loaded.channels, loaded.freq,
                                                        AUDIO_S16SYS, (Uint8)format.channels,
                                                        format.rate);
        ok = converter != nullptr && SDL_AudioStreamPut(converter, buffer, (int)length) == 0 &&
             SDL_AudioStreamFlush(converter) == 0;
        if (ok) {
            int available = SDL_AudioStreamAvailable(converter);
            // The vector is sized to what the stream holds, then trimmed to what Get actually
            // returned.
            samples->assign((size_t)available / sizeof(int16_t), 0);
            int got = SDL_AudioStreamGet(converter, samples->data(), available);
            ok = got >= 0;
            if (ok) {
                samples->resize((size_t)got / sizeof(int16_t));
            }
        }
        if (!ok) {
            *why = std::string("cannot convert: ") + SDL_GetError();
        }
        if (converter != nullptr) {
            SDL_FreeAudioStream(converter);
        }
    }
    // The WAV buffer is freed on every path after a successful load.
    SDL_FreeWAV(buffer);
    // A file that converts to zero samples is refused, so every loaded sound has at least one
    // sample.
    if (ok && samples->empty()) {
        *why = "no sound data";
        ok = false;
    }
    return ok;
}

// Passing null for either call means no lock.
void SetAudioLock(void (*lock)(), void (*unlock)())
{
    lockAudio = lock != nullptr ? lock : NoLock;
    unlockAudio = unlock != nullptr ? unlock : NoLock;
}

// Called before the device plays, so the mixer never reads a format that is
// still being set.
void StartSounds(bool available, const AudioFormat& format)
{
    lockAudio();
    soundAvailable = available;
    outputFormat = format;
    unlockAudio();
}

// Clears every handle, so the next load after a restart gets handle 1 again. Clearing
// soundAvailable makes loads fail until StartSounds runs again.
void StopSounds()
{
    lockAudio();
    sounds.clear();
    soundLive.clear();
    unlockAudio();
    soundAvailable = false;
}

// Fills `frames` interleaved frames. It zeroes the buffer, then adds each active play buffer's
// next samples with SDL_MixAudioFormat, which clips the sum to 16 bits. A cursor that reaches the
// end of its sound goes back to -1.
void MixSounds(int16_t* out, int frames)
{
    size_t count = (size_t)frames * outputFormat.channels;
    memset(out, 0, count * sizeof(int16_t));
    for (Sound& sound : sounds) {
        for (long& position : sound.playPositions) {
            if (position < 0) {
                continue;
            }
            const std::vector<int16_t>& samples = *sound.samples;
            // Mixes a full buffer or the rest of the sound, whichever is less. With 1000 samples
            // left and a 2048-sample buffer, 1000 are mixed and the cursor goes silent.
            size_t take = std::min(count, samples.size() - (size_t)position);
            SDL_MixAudioFormat((Uint8*)out, (const Uint8*)(samples.data() + position), AUDIO_S16SYS,
                               (Uint32)(take * sizeof(int16_t)), SDL_MIX_MAXVOLUME);
            position += (long)take;
            if ((size_t)position >= samples.size()) {
                position = -1;
            }
        }
    }
}

// Also serves as the validity test: it returns "-1" for a handle that is out of range or released,
// and callers compare against that.
std::string SoundName(int handle)
{
    if (handle <= 0 || (size_t)handle > sounds.size() || !soundLive[handle - 1]) {
        return "-1";
    }
    return sounds[handle - 1].name;
}

}  // namespace kit

using namespace kit;

// Returns the new 1-based handle, or -1 after logging why the load failed. `reserved` only appears
// in the trace.
int LoadSoundFile(const char* fileName, int playBuffers, int reserved)
{
    int handle = -1;
    std::vector<unsigned char> bytes;
    auto samples = std::make_shared<std::vector<int16_t>>();
    std::string why;
    if (!soundAvailable) {
        why = "no sound device";
    } else if (playBuffers < 1 || playBuffers > kMaxPlayBuffers) {
        why = std::to_string(playBuffers) + " play buffers";
    } else if (ReadWholeFile(fileName, kMaxSoundFileBytes, &bytes, &why) &&
               DecodeWav(bytes.data(), bytes.size(), outputFormat, samples.get(), &why)) {
        Sound sound;
        sound.name = fileName;
        sound.samples = std::move(samples);
        // All play buffers start silent.
        sound.playPositions.assign((size_t)playBuffers, -1);
        // The tables grow under the audio lock because push_back may move them while the mixer
        // reads them.
        lockAudio();
        sounds.push_back(std::move(sound));
        soundLive.push_back(true);
        unlockAudio();
        // The handle is the new table size, so sounds[handle - 1] is the entry just added.
        handle = (int)sounds.size();
    }
    std::string name = fileName != nullptr ? fileName : "";
    if (handle == -1) {
        LogFailedLoad(fileName, why);
    }
    if (Tracing()) {
        Trace("LoadSoundFile " + name + " " +
              std::to_string(playBuffers) + " " + std::to_string(reserved) + " -> " +
              SoundName(handle));
    }
    return handle;
}

// Restarts one play buffer from the first sample. playType and fromStart are only traced, and a
// bad or released handle gives -1.
int StartSound(int sound, int playType, int fromStart)
{
    if (Tracing()) {
        Trace("StartSound " + SoundName(sound) + " " + std::to_string(playType) + " " +
              std::to_string(fromStart));
    }
    if (SoundName(sound) == "-1") {
        return -1;
    }
    lockAudio();
    // The play buffers take turns: the one used longest ago is cut off.
    Sound& entry = sounds[sound - 1];
    entry.playPositions[entry.nextBuffer] = 0;
    // With three buffers, four starts use buffers 0, 1, 2 and then 0 again.
    entry.nextBuffer = (entry.nextBuffer + 1) % (int)entry.playPositions.size();
    unlockAudio();
    return 0;
}

// Empties the slot rather than erasing it, so other handles keep their indices. The empty Sound
// has no play positions, so the mixer passes over it. flags is only traced.
int ReleaseSound(int sound, int flags)
{
    if (Tracing()) {
        Trace("ReleaseSound " + SoundName(sound) + " " + std::to_string(flags));
    }
    if (SoundName(sound) == "-1") {
        return -1;
    }
    lockAudio();
    sounds[sound - 1] = Sound();
    soundLive[sound - 1] = false;
    unlockAudio();
    return 0;
}
