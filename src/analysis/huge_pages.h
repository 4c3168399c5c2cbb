#pragma once
// Large arrays ask for transparent huge pages where the system offers them: filling one then
// takes far fewer page faults. Only touched huge pages become resident, so a reserve still
// costs nothing until it is used.

#include <sys/mman.h>

#include <cstddef>

namespace morvik {

// The size of a huge page on x86-64 Linux; arrays of at least this many bytes ask for them.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// Asks for huge pages for [p, p + bytes) where the system offers them; a hint only.
inline void AdviseHugePages(void* p, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    madvise(p, bytes, MADV_HUGEPAGE);
#else
    static_cast<void>(p);
    static_cast<void>(bytes);
#endif
}

}  // namespace morvik
