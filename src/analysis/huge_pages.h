#pragma once
// Large working arrays (the sort's room, the animation's paths) ask for transparent huge pages
// where the system offers them: filling one then takes far fewer page faults. Only touched huge
// pages become resident, so a reserve still costs nothing until it is used. The request itself
// is the platform file's (a hint only, nothing beyond Linux). The data vectors read from a file
// ask for none; vectors.cpp says why.

#include <algorithm>
#include <cstddef>
#include <cstdlib>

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

}  // namespace morvik
