/*
 * Builds a 16-bit PCM WAV in memory and splices extra chunks into one. MakeWav writes the 44-byte
 * header, then the samples, and InsertChunk later puts a chunk in at a chunk boundary and rewrites
 * the RIFF size to match the new length.
 */
#include "wav_files.h"

Bytes MakeWav(int rate, int channels, const std::vector<int16_t>& samples)
{
    Bytes out;
    uint32_t dataBytes = (uint32_t)(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // Counts every byte after the first 8: "WAVE" (4), the fmt chunk (24) and the data chunk
    // header (8) make 36. For 1000 samples that is 2036, in a file of 2044 bytes.
    AppendLittle(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    AppendLittle(out, 16, 4);
    AppendLittle(out, 1, 2);  // PCM
    AppendLittle(out, (uint32_t)channels, 2);
    AppendLittle(out, (uint32_t)rate, 4);
    AppendLittle(out, (uint32_t)(rate * channels * 2), 4);
    AppendLittle(out, (uint32_t)(channels * 2), 2);
    AppendLittle(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    AppendLittle(out, dataBytes, 4);
    for (int16_t sample : samples) {
        AppendLittle(out, (uint16_t)sample, 2);
    }
    return out;
}

void InsertChunk(Bytes& wav, size_t offset, const char* type, const Bytes& data)
{
    Bytes chunk(type, type + 4);
    AppendLittle(chunk, (uint32_t)data.size(), 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The size field keeps the unpadded length, so the pad byte is not counted in it.
    if (data.size() % 2 != 0) {
        chunk.push_back(0);
    }
    wav.insert(wav.begin() + (long)offset, chunk.begin(), chunk.end());
    // Taken from the whole file, so any size it held before is replaced.
    Put(wav, RIFF_SIZE, (uint32_t)(wav.size() - 8), 4);
}
