// The memory calls on Linux: anonymous mappings that grow and move by remapping their pages,
// huge pages on request.
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "analysis/platform.h"

namespace morvik::platform {

std::size_t PageSize() {
    static const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

void* AllocateBlock(std::size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void FreeBlock(void* block, std::size_t bytes) {
    if (block != nullptr) munmap(block, bytes);
}

// A block that MoveBlockInto put together may span mappings that mremap cannot take as one; it
// gets a new mapping and a copy.
void* GrowBlock(void* block, std::size_t oldBytes, std::size_t newBytes, std::size_t keptBytes) {
    if (block == nullptr) return AllocateBlock(newBytes);
    void* grown = mremap(block, oldBytes, newBytes, MREMAP_MAYMOVE);
    if (grown != MAP_FAILED) return grown;
    if (errno != EFAULT) return nullptr;
    grown = AllocateBlock(newBytes);
    if (grown == nullptr) return nullptr;
    std::memcpy(grown, block, keptBytes);
    munmap(block, oldBytes);
    return grown;
}

bool MoveBlockInto(void* block, std::size_t blockBytes, std::size_t, void* target) {
    return mremap(block, blockBytes, blockBytes, MREMAP_MAYMOVE | MREMAP_FIXED, target) !=
           MAP_FAILED;
}

void AdviseHugePages(void* block, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    madvise(block, bytes, MADV_HUGEPAGE);
#else
    static_cast<void>(block);
    static_cast<void>(bytes);
#endif
}

void ReturnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}

void* AllocateAligned(std::size_t alignment, std::size_t bytes) {
    return std::aligned_alloc(alignment, bytes);
}

void FreeAligned(void* block) {
    std::free(block);
}

std::size_t PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;  // reported in KiB
}

const char* FindByte(const char* begin, const char* end, char wanted) {
    if (begin == end) return end;  // an empty range may have no address at all
    const void* found = std::memchr(begin, wanted, static_cast<std::size_t>(end - begin));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

}  // namespace morvik::platform
