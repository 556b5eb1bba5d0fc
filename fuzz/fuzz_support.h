// What the fuzz targets share: a scratch file for the bytes under test, a
// back screen to draw on, and a check that stops the fuzzer.
#ifndef SHOOTER_FUZZ_SUPPORT_H
#define SHOOTER_FUZZ_SUPPORT_H

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "bytes.h"
#include "kit_internal.h"

// A broken promise is a crash, so libFuzzer keeps the input that caused it.
inline void Require(bool holds, const char* what)
{
    if (!holds) {
        fprintf(stderr, "broken promise: %s\n", what);
        abort();
    }
}

// One scratch file per process, removed at exit.
inline char* ScratchPath()
{
    static char path[] = "/tmp/shooter-fuzz-XXXXXX";
    return path;
}

inline void RemoveScratch() { unlink(ScratchPath()); }

inline void PrepareFuzzing()
{
    int fd = mkstemp(ScratchPath());
    Require(fd >= 0, "no scratch file");
    close(fd);
    atexit(RemoveScratch);
    kit::SilenceKitLog(true);
    kit::backScreen.pixels.assign((size_t)kit::backScreen.width * kit::backScreen.height, 0u);
}

// The input as a file, for the loaders that take a file name.
inline const char* WriteInputFile(const uint8_t* data, size_t size)
{
    Require(SaveBytes(ScratchPath(), data, size), "cannot write the scratch file");
    return ScratchPath();
}

#endif
