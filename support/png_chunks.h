// PNG files taken apart and put together chunk by chunk, for damaged and
// hostile pictures. After the 8-byte signature each chunk is its data's
// length (big-endian), four type letters, the data, and a CRC of type and
// data. Header-only, with zlib, for the same reason as bytes.h.
#ifndef SHOOTER_SUPPORT_PNG_CHUNKS_H
#define SHOOTER_SUPPORT_PNG_CHUNKS_H

#include <string.h>
#include <zlib.h>

#include <string>

#include "bytes.h"

inline Bytes PngSignature() { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; }

// The CRC a chunk stores: of its type letters and data, which follow each other.
inline uint32_t ChunkCrc(const unsigned char* typeAndData, size_t size)
{
    return (uint32_t)crc32(0, typeAndData, (uInt)size);
}

// Offset of the first chunk of this type (its length field), or 0.
inline size_t FindChunk(const Bytes& png, const char* type)
{
    for (size_t offset = 8; offset + 12 <= png.size(); offset += 12 + (size_t)Big32(&png[offset])) {
        if (memcmp(&png[offset + 4], type, 4) == 0) {
            return offset;
        }
    }
    return 0;
}

// Recomputes a chunk's CRC after its data was changed, so that only the
// change itself is wrong.
inline void FixCrc(Bytes& png, size_t chunk)
{
    uint32_t length = Big32(&png[chunk]);
    PutBig32(&png[chunk + 8 + length], ChunkCrc(&png[chunk + 4], 4 + (size_t)length));
}

// Appends a chunk with its true length and CRC.
inline void AppendChunk(Bytes& out, const std::string& type, const Bytes& data)
{
    size_t start = out.size();
    AppendBig32(out, (uint32_t)data.size());
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    AppendBig32(out, ChunkCrc(&out[start + 4], out.size() - start - 4));
}

// The 13 data bytes of a header chunk.
inline Bytes HeaderData(uint32_t width, uint32_t height, int depth, int colourType, int interlace = 0,
                        int compression = 0, int filter = 0)
{
    Bytes data;
    AppendBig32(data, width);
    AppendBig32(data, height);
    for (int field : {depth, colourType, compression, filter, interlace}) {
        data.push_back((unsigned char)field);
    }
    return data;
}

// Image data as a PNG holds it: a zlib stream, at the best compression.
inline Bytes Deflate(const Bytes& raw)
{
    uLongf size = compressBound((uLong)raw.size());
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), (uLong)raw.size(), 9);
    out.resize(size);
    return out;
}

#endif
