// The test process's malloc, calloc and realloc, in front of the C library's:
// a ceiling on any one request, for a child loading a hostile file, and
// failures of the game's own requests, as when memory runs out. Sanitizer
// builds keep their own allocator and go without: there every call here
// returns false or 0 and does nothing.
#ifndef SHOOTER_TESTS_ALLOCATIONS_H
#define SHOOTER_TESTS_ALLOCATIONS_H

#include <stddef.h>

// False in sanitizer builds.
bool AllocationsWatched();

// How a process ends that asked for more than its ceiling at once.
constexpr int kHugeRequestStatus = 3;

// From now on a request for more than `bytes` at once ends the process with
// kHugeRequestStatus before it is answered (0: no ceiling). Meant for a
// forked child: a loader that asks for what a header claims is at fault
// even when the request fails and it copes.
bool LimitEachRequest(size_t bytes);

// The next `count` requests of exactly `size` bytes that the program's own
// code makes through malloc (the game's and the kit's, never a library's
// such as the C++ runtime's) return null. Up to four sizes at once.
bool FailOwnRequests(size_t size, int count = 1);

// Ends every FailOwnRequests still pending; how many requests they failed.
int StopFailingRequests();

#endif
