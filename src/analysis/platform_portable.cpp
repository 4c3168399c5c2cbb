// The memory calls anywhere: the C allocator; growing may copy.
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <malloc.h>
#endif

#include "analysis/platform.h"

namespace morvik::platform {

std::size_t PageSize() {
    return 4096;
}

void* AllocateBlock(std::size_t bytes) {
    return std::malloc(bytes);
}

void FreeBlock(void* block, std::size_t) {
    std::free(block);
}

void* GrowBlock(void* block, std::size_t, std::size_t newBytes, std::size_t) {
    return std::realloc(block, newBytes);
}

bool MoveBlockInto(void* block, std::size_t, std::size_t keptBytes, void* target) {
    std::memcpy(target, block, keptBytes);
    std::free(block);
    return true;
}

void AdviseHugePages(void*, std::size_t) {}

void ReturnLargeBlocksToTheSystem() {}

// The Windows C runtime has no aligned_alloc, but a pair of its own.
void* AllocateAligned(std::size_t alignment, std::size_t bytes) {
#if defined(_WIN32)
    return _aligned_malloc(bytes, alignment);
#else
    return std::aligned_alloc(alignment, bytes);
#endif
}

void FreeAligned(void* block) {
#if defined(_WIN32)
    _aligned_free(block);
#else
    std::free(block);
#endif
}

std::size_t PeakResidentBytes() {
    return 0;
}

const char* FindByte(const char* begin, const char* end, char wanted) {
    if (begin == end) return end;  // an empty range may have no address at all
    const void* found = std::memchr(begin, wanted, static_cast<std::size_t>(end - begin));
    return found != nullptr ? static_cast<const char*>(found) : end;
}

}  // namespace morvik::platform
