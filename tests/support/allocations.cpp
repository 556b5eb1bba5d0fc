#include "allocations.h"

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

bool LimitEachRequest(size_t) { return false; }

#else

namespace {

std::atomic<size_t> ceiling{0};  // 0: none

void CheckRequest(size_t size)
{
    size_t most = ceiling.load(std::memory_order_relaxed);
    if (most != 0 && size > most) {
        _exit(kHugeRequestStatus);
    }
}

}  // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);

void* malloc(size_t size) noexcept
{
    CheckRequest(size);
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept
{
    size_t total = 0;
    CheckRequest(__builtin_mul_overflow(count, size, &total) ? SIZE_MAX : total);
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) noexcept
{
    CheckRequest(size);
    return __libc_realloc(block, size);
}
}

bool LimitEachRequest(size_t bytes)
{
    ceiling = bytes;
    return true;
}

#endif
