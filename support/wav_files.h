// WAV files as the game's own sounds are made: the canonical 44-byte header
// of 16-bit PCM, then the samples.
#ifndef SHOOTER_SUPPORT_WAV_FILES_H
#define SHOOTER_SUPPORT_WAV_FILES_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "bytes.h"

// Where MakeWav's header holds each field: sizes and rates take 4 bytes,
// the others 2.
enum WavField : size_t {
    RIFF_SIZE = 4,
    FORMAT_TAG = 20,
    CHANNELS = 22,
    RATE = 24,
    BYTE_RATE = 28,
    BLOCK_ALIGN = 32,
    BITS = 34,
    DATA_CHUNK = 36,  // where the data chunk begins
    DATA_SIZE = 40
};

// A 16-bit PCM WAV, samples interleaved by channel.
Bytes MakeWav(int rate, int channels, const std::vector<int16_t>& samples);

// Sets the field at `offset` to `value`, `size` bytes little-endian as a WAV
// holds its numbers.
inline void Put(Bytes& wav, size_t offset, uint32_t value, int size) { PutLittle(&wav[offset], value, size); }

// Puts in a chunk at `offset`, where a chunk begins, with the pad byte that
// an odd length takes, and makes the RIFF size right.
void InsertChunk(Bytes& wav, size_t offset, const char* type, const Bytes& data);

#endif
