#include "analysis/platform.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace morvik {
namespace {

// A byte of the pattern that identifies offset i.
unsigned char PatternAt(std::size_t i) {
    return static_cast<unsigned char>((i * 2654435761u) >> 13);
}

void Fill(void* block, std::size_t from, std::size_t to) {
    auto* bytes = static_cast<unsigned char*>(block);
    for (std::size_t i = from; i < to; ++i) bytes[i] = PatternAt(i);
}

// Whether every 509th byte below kept, and the last, still holds the pattern.
bool Holds(const void* block, std::size_t kept) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < kept; i += 509) {
        if (bytes[i] != PatternAt(i)) return false;
    }
    return kept == 0 || bytes[kept - 1] == PatternAt(kept - 1);
}

// A block grown by a quarter at a time from one page to 160 MiB, as the data vectors grow:
// on every system's side (in place, by remapping, from a new reservation or by copying) the
// kept bytes stay and the new ones can be written.
TEST(PlatformMemoryTest, GrowingKeepsTheBytes) {
    const std::size_t page = platform::PageSize();
    std::size_t bytes = page;
    void* block = platform::GrowBlock(nullptr, 0, bytes, 0);
    ASSERT_NE(block, nullptr);
    Fill(block, 0, bytes);
    while (bytes < (std::size_t{160} << 20)) {
        const std::size_t grownBytes = (bytes + bytes / 4 + page - 1) / page * page;
        void* grown = platform::GrowBlock(block, bytes, grownBytes, bytes);
        ASSERT_NE(grown, nullptr) << grownBytes;
        ASSERT_TRUE(Holds(grown, bytes)) << grownBytes;
        Fill(grown, bytes, grownBytes);
        block = grown;
        bytes = grownBytes;
    }
    EXPECT_TRUE(Holds(block, bytes));
    platform::FreeBlock(block, bytes);
}

// The second part of a reading moved behind the first: its bytes arrive, the first's stay.
TEST(PlatformMemoryTest, MovingABlockIntoAnother) {
    const std::size_t page = platform::PageSize();
    for (const std::size_t pages : {std::size_t{1}, std::size_t{3}, std::size_t{2000}}) {
        SCOPED_TRACE(pages);
        const std::size_t bytes = pages * page;
        auto* target = static_cast<unsigned char*>(platform::AllocateBlock(2 * bytes));
        void* moved = platform::AllocateBlock(bytes);
        ASSERT_TRUE(target != nullptr && moved != nullptr);
        std::memset(target, 0x5a, bytes);
        Fill(moved, 0, bytes);
        ASSERT_TRUE(platform::MoveBlockInto(moved, bytes, bytes - 7, target + bytes));
        EXPECT_TRUE(Holds(target + bytes, bytes - 7));
        EXPECT_EQ(target[bytes - 1], 0x5a);
        platform::FreeBlock(target, 2 * bytes);
    }
}

TEST(PlatformMemoryTest, AlignedBlocksAreAligned) {
    for (const std::size_t alignment : {std::size_t{16}, std::size_t{64}, std::size_t{2} << 20}) {
        void* block = platform::AllocateAligned(alignment, 3 * alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u) << alignment;
        std::memset(block, 1, 3 * alignment);
        platform::FreeAligned(block);
    }
}

// Every length up to past four 16-byte steps and every place of the byte in it, at every
// alignment of the start: the vectorised search's block, step and tail paths all meet the
// byte first, last, and not at all; an equal byte after the first is never returned.
TEST(PlatformFindByteTest, FindsTheFirstEqualByteOrTheEnd) {
    char bytes[160];
    for (std::size_t start = 0; start < 16; ++start) {
        for (std::size_t length = 0; start + length <= sizeof bytes && length <= 140; ++length) {
            const char* const begin = bytes + start;
            const char* const end = begin + length;
            std::memset(bytes, 26, sizeof bytes);  // equal bytes around the range are not in it
            std::memset(bytes + start, 'x', length);
            EXPECT_EQ(platform::FindByte(begin, end, 26), end) << start << " " << length;
            for (std::size_t at = 0; at < length; ++at) {
                bytes[start + at] = 26;
                if (at + 1 < length) bytes[start + length - 1] = 26;
                ASSERT_EQ(platform::FindByte(begin, end, 26), begin + at) << start << " " << length;
                std::memset(bytes + start, 'x', length);
            }
        }
    }
    EXPECT_EQ(platform::FindByte(nullptr, nullptr, 26), nullptr);
    const char high[] = "ab\xff";
    EXPECT_EQ(platform::FindByte(high, high + 3, '\xff'), high + 2);  // no sign trouble
}

}  // namespace
}  // namespace morvik
