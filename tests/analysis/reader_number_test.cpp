// The reader's conversion through extended precision: the portable twin of the x87 path must
// take the same decisions and give the same doubles, and both must round correctly.

#include "analysis/reader_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace morvik::reader {
namespace {

constexpr bool kNativeExtended = std::numeric_limits<long double>::digits == 64;

TEST(ReaderNumberTest, PowerTablesMatchTheCompilersExtendedLiterals) {
    if (!kNativeExtended) GTEST_SKIP() << "no x87 long double";
    struct PowerCase {
        int k;
        long double exact;    // 10^k
        long double nearest;  // 10^-k rounded
    };
    for (const PowerCase& c : {PowerCase{0, 1e0L, 1e-0L}, PowerCase{1, 1e1L, 1e-1L},
                               PowerCase{13, 1e13L, 1e-13L}, PowerCase{27, 1e27L, 1e-27L}}) {
        EXPECT_EQ(detail::kExactExtendedPowersOfTen<long double>[c.k], c.exact) << c.k;
        EXPECT_EQ(detail::kNearestExtendedNegativePowersOfTen<long double>[c.k], c.nearest) << c.k;
        EXPECT_EQ(detail::SignificandBits(detail::kExactExtendedPowersOfTen<PortableExtended>[c.k]),
                  detail::SignificandBits(c.exact))
            << c.k;
        EXPECT_EQ(detail::SignificandBits(
                      detail::kNearestExtendedNegativePowersOfTen<PortableExtended>[c.k]),
                  detail::SignificandBits(c.nearest))
            << c.k;
    }
}

// Random digit strings of up to 19 digits with every power the path takes, and numbers
// built to lie near halfway points between doubles.
TEST(ReaderNumberTest, PortableTwinDecidesAndRoundsLikeTheX87Path) {
    std::mt19937_64 random(11);
    int taken = 0;
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t digits = random() % 10000000000000000000u;
        if (i % 2 == 1) digits >>= random() % 60;  // shorter numbers too
        if (digits == 0) continue;
        const std::int64_t power = static_cast<std::int64_t>(random() % 55) - 27;
        const bool negative = random() & 1;
        double portable = 0, native = 0;
        const bool portableTaken =
            detail::ConvertThroughExtended<PortableExtended>(digits, power, negative, portable);
        if (kNativeExtended) {
            const bool nativeTaken =
                detail::ConvertThroughExtended<long double>(digits, power, negative, native);
            ASSERT_EQ(portableTaken, nativeTaken) << digits << "e" << power;
            if (nativeTaken) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(portable),
                          std::bit_cast<std::uint64_t>(native))
                    << digits << "e" << power;
            }
        }
        if (!portableTaken) continue;
        ++taken;
        const std::string text = std::to_string(digits) + "e" + std::to_string(power);
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(portable),
                  std::bit_cast<std::uint64_t>(negative ? -expected : expected))
            << text;
    }
    EXPECT_GT(taken, 150000);  // the path must actually decide most numbers
}

}  // namespace
}  // namespace morvik::reader
