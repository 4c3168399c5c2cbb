// The memory calls on Windows: a block is address space reserved with room to grow and
// committed as it grows, so that growing stays in place and copies nothing while the
// reservation lasts. (Large pages need a privilege that ordinary users lack: no hint here.)
#include <malloc.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "analysis/platform.h"

namespace morvik::platform {

namespace {

// Address space is plentiful on 64-bit Windows and reserving it costs no memory: a new block
// reserves eight times its size, at least 64 MiB.
constexpr std::size_t kMinimumReservation = std::size_t{64} << 20;

std::size_t ReservationFor(std::size_t bytes) {
    if (bytes > std::numeric_limits<std::size_t>::max() / 8) return bytes;
    return std::max(kMinimumReservation, bytes * 8);
}

void* ReserveAndCommit(std::size_t reservation, std::size_t bytes) {
    void* block = VirtualAlloc(nullptr, reservation, MEM_RESERVE, PAGE_NOACCESS);
    if (block == nullptr) {
        return reservation > bytes ? ReserveAndCommit(bytes, bytes) : nullptr;
    }
    if (VirtualAlloc(block, bytes, MEM_COMMIT, PAGE_READWRITE) == nullptr) {
        VirtualFree(block, 0, MEM_RELEASE);
        return nullptr;
    }
    return block;
}

// Whether the reservation that begins at block reaches on, unused, for extra bytes after end.
bool ReservedAfter(void* block, char* end, std::size_t extra) {
    MEMORY_BASIC_INFORMATION region{};
    return VirtualQuery(end, &region, sizeof region) == sizeof region &&
           region.AllocationBase == block && region.State == MEM_RESERVE &&
           region.RegionSize >= extra;
}

}  // namespace

std::size_t PageSize() {
    static const std::size_t size = [] {
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        return static_cast<std::size_t>(info.dwPageSize);
    }();
    return size;
}

void* AllocateBlock(std::size_t bytes) {
    return ReserveAndCommit(ReservationFor(bytes), bytes);
}

void FreeBlock(void* block, std::size_t) {
    if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}

void* GrowBlock(void* block, std::size_t oldBytes, std::size_t newBytes, std::size_t keptBytes) {
    if (block == nullptr) return AllocateBlock(newBytes);
    char* const end = static_cast<char*>(block) + oldBytes;
    if (ReservedAfter(block, end, newBytes - oldBytes)) {
        return VirtualAlloc(end, newBytes - oldBytes, MEM_COMMIT, PAGE_READWRITE) != nullptr
                   ? block
                   : nullptr;
    }
    void* grown = AllocateBlock(newBytes);
    if (grown == nullptr) return nullptr;
    std::memcpy(grown, block, keptBytes);
    FreeBlock(block, oldBytes);
    return grown;
}

bool MoveBlockInto(void* block, std::size_t blockBytes, std::size_t keptBytes, void* target) {
    std::memcpy(target, block, keptBytes);
    FreeBlock(block, blockBytes);
    return true;
}

void AdviseHugePages(void*, std::size_t) {}

void ReturnLargeBlocksToTheSystem() {}

void* AllocateAligned(std::size_t alignment, std::size_t bytes) {
    return _aligned_malloc(bytes, alignment);
}

void FreeAligned(void* block) {
    _aligned_free(block);
}

std::size_t PeakResidentBytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PeakWorkingSetSize;
}

// Sixteen bytes a step with SSE2, which every x86-64 processor has; elsewhere memchr.
const char* FindByte(const char* begin, const char* end, char wanted) {
    const char* p = begin;
#if defined(__SSE2__)
    const __m128i pattern = _mm_set1_epi8(wanted);
    const auto matches = [&](const char* at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, pattern)));
    };
    for (; end - p >= 64; p += 64) {
        const unsigned any = matches(p) | matches(p + 16) | matches(p + 32) | matches(p + 48);
        if (any != 0) break;
    }
    for (; end - p >= 16; p += 16) {
        if (const unsigned found = matches(p); found != 0) return p + std::countr_zero(found);
    }
#endif
    for (; p != end; ++p) {
        if (*p == wanted) return p;
    }
    return end;
}

}  // namespace morvik::platform
