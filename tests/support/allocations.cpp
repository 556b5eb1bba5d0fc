/*
 * Replaces malloc, calloc and realloc so tests can bound each request and make the program's own
 * mallocs fail. Any request above the ceiling ends the process with kHugeRequestStatus.
 * FailOwnRequests arms one of four size slots with a count. A malloc called from code between
 * __executable_start and etext then uses up that count, returning null with ENOMEM.
 * StopFailingRequests disarms every slot and returns the tally of failures. Sanitizer builds
 * define no replacements, and their controls report false or 0.
 */
#include "allocations.h"

#include <errno.h>
#include <stdint.h>
#include <unistd.h>

#include <atomic>

// clang 14 tells of its sanitizers only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define SHOOTER_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SHOOTER_OWN_ALLOCATOR 1
#endif

#if defined(SHOOTER_OWN_ALLOCATOR)

// Every control returns false or 0 here, so callers can tell that nothing is watched.
bool AllocationsWatched() { return false; }
bool LimitEachRequest(size_t) { return false; }
bool FailOwnRequests(size_t, int) { return false; }
int StopFailingRequests() { return 0; }

#else

namespace {

std::atomic<size_t> ceiling{0};  // 0: none

struct Failing {
    std::atomic<size_t> size{0};
    std::atomic<int> left{0};
};
// Each slot fails the next left requests of exactly size bytes; a slot with left 0 is free.
Failing failing[4];
std::atomic<int> failed{0};

void CheckRequest(size_t size)
{
    size_t most = ceiling.load(std::memory_order_relaxed);
    if (most != 0 && size > most) {
        _exit(kHugeRequestStatus);
    }
}

}  // namespace

// The program's own code; the libraries lie elsewhere in memory.
extern "C" char __executable_start[], etext[];

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) noexcept
{
    CheckRequest(size);
    // The game calls malloc itself; containers ask through the C++ runtime,
    // which lies outside the program.
    const char* caller = (const char*)__builtin_return_address(0);
    if (caller >= __executable_start && caller < etext) {
        for (Failing& slot : failing) {
            if (slot.size.load(std::memory_order_relaxed) != size) {
                continue;
            }
            int left = slot.left.load();
            // Takes one from left atomically, retrying when another thread changed it, so each
            // unit fails exactly one request.
            while (left > 0 && !slot.left.compare_exchange_weak(left, left - 1)) {
            }
            if (left > 0) {
                failed++;
                errno = ENOMEM;
                return nullptr;
            }
        }
    }
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept
{
    size_t total = 0;
    // An overflowing count * size is checked as SIZE_MAX, so any nonzero ceiling ends the process.
    CheckRequest(__builtin_mul_overflow(count, size, &total) ? SIZE_MAX : total);
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) noexcept
{
    CheckRequest(size);
    return __libc_realloc(block, size);
}
}

bool AllocationsWatched() { return true; }

bool LimitEachRequest(size_t bytes)
{
    ceiling = bytes;
    return true;
}

bool FailOwnRequests(size_t size, int count)
{
    for (Failing& slot : failing) {
        // A free slot, or one already holding this size, is rearmed, so arming the same size twice
        // replaces its count; with all four busy on other sizes it returns false.
        if (slot.left == 0 || slot.size == size) {
            slot.size = size;
            slot.left = count;
            return true;
        }
    }
    return false;
}

int StopFailingRequests()
{
    for (Failing& slot : failing) {
        slot.left = 0;
        slot.size = 0;
    }
    // The tally is reset to 0 as it is read.
    return failed.exchange(0);
}

#endif
