#pragma once
// Large arrays ask for transparent huge pages where the system offers them: filling one then
// takes far fewer page faults. Only touched huge pages become resident, so a reserve still
// costs nothing until it is used. The request itself is the platform file's (a hint only,
// nothing beyond Linux).

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

#include "analysis/platform.h"

namespace morvik {

// The size of a huge page on x86-64 Linux; arrays of at least this many bytes ask for them.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

using platform::AdviseHugePages;

// Memory for bytes (at least one) that is not cleared; blocks of at least a huge page are
// aligned to huge pages and ask for them. Freed with std::free. Null when memory runs out.
inline void* TryAllocateLarge(std::size_t bytes) {
    bytes = std::max<std::size_t>(bytes, 1);
    if (bytes < kHugePageBytes) return std::malloc(bytes);
    void* p = std::aligned_alloc(kHugePageBytes,
                                 (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes);
    if (p != nullptr) AdviseHugePages(p, bytes);
    return p;
}

// An allocator for large arrays of plain values, such as a series' columns: huge pages for
// large ones, and elements a resize adds are left uninitialised (whoever resizes writes them
// all), so a column is not cleared before it is filled.
template <class T>
struct LargeArrayAllocator {
    using value_type = T;
    LargeArrayAllocator() = default;
    template <class U>
    LargeArrayAllocator(const LargeArrayAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        void* p = TryAllocateLarge(n * sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    // Default initialisation: for plain values, nothing.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const LargeArrayAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace morvik
