// The test process's malloc, calloc and realloc, in front of the C library's:
// a ceiling on any one request, for a child loading a hostile file.
// Sanitizer builds keep their own allocator and go without: there every
// call here returns false and does nothing.
#ifndef SHOOTER_TESTS_ALLOCATIONS_H
#define SHOOTER_TESTS_ALLOCATIONS_H

#include <stddef.h>

// How a process ends that asked for more than its ceiling at once.
constexpr int kHugeRequestStatus = 3;

// From now on a request for more than `bytes` at once ends the process with
// kHugeRequestStatus before it is answered (0: no ceiling). Meant for a
// forked child: a loader that asks for what a header claims is at fault
// even when the request fails and it copes.
bool LimitEachRequest(size_t bytes);

#endif
