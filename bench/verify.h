// The kit's drawing against the plain blitter on random frames.
#ifndef SHOOTER_BENCH_VERIFY_H
#define SHOOTER_BENCH_VERIFY_H

#include <stdint.h>

// True when every frame matched; the first difference goes to stderr.
bool VerifyAgainstReference(int framesPerScreen, uint32_t seed);

#endif
