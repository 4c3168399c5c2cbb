// The memory calls on Windows: a block is address space reserved with room to grow and
// committed as it grows, so that growing stays in place and copies nothing while the
// reservation lasts. (Large pages need a privilege that ordinary users lack: no hint here.)
#include <malloc.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <algorithm>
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

}  // namespace morvik::platform
