#include "analysis/platform.h"

#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <malloc.h>
#endif

#if !MORVIK_PORTABLE_PLATFORM
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace morvik::platform {

#if !MORVIK_PORTABLE_PLATFORM

// Linux: anonymous mappings that grow and move by remapping their pages.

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

#else

// Elsewhere: the C allocator; growing may copy.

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

#endif

// Aligned blocks: the C library's aligned_alloc, which the Windows C runtime lacks.
#if defined(_WIN32)

void* AllocateAligned(std::size_t alignment, std::size_t bytes) {
    return _aligned_malloc(bytes, alignment);
}

void FreeAligned(void* block) {
    _aligned_free(block);
}

#else

void* AllocateAligned(std::size_t alignment, std::size_t bytes) {
    return std::aligned_alloc(alignment, bytes);
}

void FreeAligned(void* block) {
    std::free(block);
}

#endif

}  // namespace morvik::platform
