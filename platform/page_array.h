// A growable array of plain values in its own mapped pages.
//
// The drawing's per-frame lists grow with the number of draws and are
// reused from frame to frame. In pages of their own they grow without
// copying (mremap) and stay out of the C heap, which holds the game's records.
#ifndef SHOOTER_PLATFORM_PAGE_ARRAY_H
#define SHOOTER_PLATFORM_PAGE_ARRAY_H

#include <string.h>
#include <sys/mman.h>

#include <algorithm>
#include <type_traits>

namespace kit {

template <typename T>
class PageArray {
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");

public:
    PageArray() = default;
    PageArray(const PageArray&) = delete;
    PageArray& operator=(const PageArray&) = delete;
    ~PageArray()
    {
        if (data_ != nullptr) {
            munmap(data_, capacity_ * sizeof(T));
        }
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    size_t size() const { return size_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    void clear() { size_ = 0; }
    void Truncate(size_t count) { size_ = std::min(size_, count); }

    // Room for `more` values after the last; false when memory ran out.
    bool Reserve(size_t more)
    {
        if (size_ + more <= capacity_) {
            return true;
        }
        size_t bytes = std::max<size_t>(kFirstBytes, capacity_ * sizeof(T));
        while (bytes / sizeof(T) < size_ + more) {
            bytes *= 2;
        }
        void* pages = data_ == nullptr
                          ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                          : mremap(data_, capacity_ * sizeof(T), bytes, MREMAP_MAYMOVE);
        if (pages == MAP_FAILED) {
            return false;
        }
        data_ = (T*)pages;
        capacity_ = bytes / sizeof(T);
        return true;
    }
    // Only after a Reserve that made room.
    void Append(const T& value) { data_[size_++] = value; }
    // Writing through a pointer of one's own and then setting the end, the
    // size need not be stored after every value.
    T* end() { return data_ + size_; }
    void SetEnd(T* end) { size_ = (size_t)(end - data_); }
    // `count` zeros in place of what was there; false when memory ran out.
    bool AssignZeros(size_t count)
    {
        size_ = 0;
        if (!Reserve(count)) {
            return false;
        }
        memset((void*)data_, 0, count * sizeof(T));
        size_ = count;
        return true;
    }

private:
    static constexpr size_t kFirstBytes = 1 << 16;
    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace kit

#endif
