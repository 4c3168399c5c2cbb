#pragma once
// The memory calls beyond standard C++ that the data arrays use to be fast: on Linux growing
// memory by remapping pages and huge pages (platform_linux.cpp), on Windows reserving address
// space to grow into (platform_windows.cpp), elsewhere a portable fallback of plain allocation
// and copying (platform_portable.cpp; MORVIK_PORTABLE_PLATFORM chooses it anywhere). The data
// file's calls are in platform_file.h. Also the one byte search the reader makes over every
// byte of a file.

#include <cstddef>

namespace morvik::platform {

// The unit in which blocks are reserved.
std::size_t PageSize();

// A block of bytes (a multiple of PageSize()); nullptr when memory runs out.
void* AllocateBlock(std::size_t bytes);
void FreeBlock(void* block, std::size_t bytes);

// Grows block (nullptr: none yet) from oldBytes to newBytes, keeping its first keptBytes, in
// place or at a new address that is returned; nullptr, with block unchanged, when memory runs
// out.
void* GrowBlock(void* block, std::size_t oldBytes, std::size_t newBytes, std::size_t keptBytes);

// Moves the first keptBytes of block (of blockBytes) to target, a page boundary inside a
// larger block with room for blockBytes, and releases block. On Linux the pages themselves move
// (nothing is copied); false, with nothing changed, when that fails.
bool MoveBlockInto(void* block, std::size_t blockBytes, std::size_t keptBytes, void* target);

// Hints that a large block (any memory, not only these blocks) should use huge pages.
void AdviseHugePages(void* block, std::size_t bytes);

// A block of bytes (a multiple of alignment, a power of two) aligned to alignment; nullptr
// when memory runs out. Freed with FreeAligned only (Windows has its own pair for these).
void* AllocateAligned(std::size_t alignment, std::size_t bytes);
void FreeAligned(void* block);

// Makes the C allocator give blocks of a few MiB and more back to the system when they are
// freed. Called once at program start. (glibc otherwise raises its threshold for mapping a block
// of its own to the size of each such block freed, and keeps the later ones in its heap: the
// sort's and the redraws' scratch then stayed resident, about 20 MiB more at the peak of 10M
// vectors.)
void ReturnLargeBlocksToTheSystem();

// The most memory the process has held resident so far, in bytes, for the benchmarks to report;
// 0 where the system cannot say.
std::size_t PeakResidentBytes();

// The first byte equal to wanted in [begin, end), or end when there is none. The C library's
// memchr where it is vectorised (glibc); on Windows msvcrt's memchr tests one byte at a time,
// which made the data file's scan for byte 26 a sixth of its reading time under wine.
const char* FindByte(const char* begin, const char* end, char wanted);

}  // namespace morvik::platform
