// Byte strings for hand-made and damaged files: numbers in either byte order
// (PNG's big-endian, RIFF's little-endian) and whole files read and written.
// Header-only, so that a generator built from one command line can use it.
#ifndef SHOOTER_SUPPORT_BYTES_H
#define SHOOTER_SUPPORT_BYTES_H

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline uint32_t Big32(const unsigned char* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

inline void PutBig32(unsigned char* p, uint32_t value)
{
    for (int i = 0; i < 4; i++) {
        p[i] = (unsigned char)(value >> (24 - 8 * i));
    }
}

inline void AppendBig32(Bytes& out, uint32_t value)
{
    out.resize(out.size() + 4);
    PutBig32(&out[out.size() - 4], value);
}

// `size` bytes (2 or 4), lowest first.
inline uint32_t Little(const unsigned char* p, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; i--) {
        value = value << 8 | p[i];
    }
    return value;
}

inline void PutLittle(unsigned char* p, uint32_t value, int size)
{
    for (int i = 0; i < size; i++) {
        p[i] = (unsigned char)(value >> (8 * i));
    }
}

inline void AppendLittle(Bytes& out, uint32_t value, int size)
{
    out.resize(out.size() + (size_t)size);
    PutLittle(&out[out.size() - (size_t)size], value, size);
}

// The whole file; empty when it cannot be read.
inline Bytes ReadBytes(const std::string& path)
{
    Bytes bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return bytes;
    }
    unsigned char buffer[65536];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, file)) > 0;) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    fclose(file);
    return bytes;
}

// False when the file cannot be written whole.
inline bool SaveBytes(const std::string& path, const unsigned char* data, size_t size)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool written = size == 0 || fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && written;
}

inline bool SaveBytes(const std::string& path, const Bytes& bytes)
{
    return SaveBytes(path, bytes.data(), bytes.size());
}

#endif
