#pragma once
// Large working arrays (the sort's room, the animation's paths) ask for transparent huge pages
// where the system offers them: filling one then takes far fewer page faults. Only touched huge
// pages become resident, so a reserve still costs nothing until it is used. The request itself
// is the platform file's (a hint only, nothing beyond Linux). The data vectors read from a file
// ask for none; vectors.cpp says why.

#include <algorithm>
#include <cstddef>

#include "analysis/platform.h"

namespace morvik {

// The size of a huge page on x86-64 Linux; arrays of at least this many bytes ask for them.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

using platform::AdviseHugePages;

// Memory for bytes (at least one) that is not cleared; blocks of at least a huge page are
// aligned to huge pages and ask for them. Freed with FreeLarge. Null when memory runs out.
inline void* TryAllocateLarge(std::size_t bytes) {
    bytes = std::max<std::size_t>(bytes, 1);
    const std::size_t alignment =
        bytes < kHugePageBytes ? alignof(std::max_align_t) : kHugePageBytes;
    void* p = platform::AllocateAligned(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (p != nullptr && alignment == kHugePageBytes) AdviseHugePages(p, bytes);
    return p;
}

inline void FreeLarge(void* p) {
    platform::FreeAligned(p);
}

// A deleter for arrays from TryAllocateLarge.
struct FreeLargeArray {
    void operator()(void* p) const { FreeLarge(p); }
};

}  // namespace morvik
