// The reader's number scan and its conversion through extended precision. A number must read
// alike whether it is offered in a whole window or cut to its own bytes; the portable twin of
// the x87 path must take the same decisions and give the same doubles, and both must round
// correctly.

#include "analysis/reader_number.h"

#include <fast_float/fast_float.h>
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// Numbers built from pieces around the lengths the scan steps by (eight digits at a time while
// eight bytes remain, 19 significant digits, leading zeros on either side of the point, long
// exponents, a number reaching the end of the window), followed by what may stop them. Each is
// read at the start of a whole window, as the scanner offers numbers in the middle of the
// data, and cut to its own bytes, as at the end of the data or of a small chunk; both must
// agree on validity, the double's bits and where the reading stopped. Both buffers are exactly
// as long as the bytes they offer, so a read beyond them shows under the address sanitizer.
TEST(ReaderNumberTest, WindowAndCutNumbersReadAlike) {
    std::mt19937_64 random(5);
    const auto digits = [&](int count, bool zeros) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += zeros ? '0' : static_cast<char>('0' + random() % 10);
        return text;
    };
    const char* const signs[] = {"", "", "-", "+", "--"};
    const char* const exponents[] = {"", "", "e", "E", "e+", "e-", "E-"};
    const char* const stops[] = {"", "", " ", "\t", "x", ".", "e", "-", "\x1a"};
    int windowed = 0;
    for (int i = 0; i < 300000; ++i) {
        std::string text = signs[random() % 5];
        text += digits(static_cast<int>(random() % 3 == 0 ? random() % 20 : 0), true);
        text += digits(static_cast<int>(random() % 10), random() % 8 == 0);
        if (random() % 4 != 0) {
            text += '.';
            text += digits(static_cast<int>(random() % 3 == 0 ? random() % 26 : 0), true);
            text += digits(static_cast<int>(random() % 23), random() % 8 == 0);
        }
        const char* const exponent = exponents[random() % 7];
        if (*exponent != 0) text += exponent + digits(static_cast<int>(random() % 10), false);
        text += stops[random() % 9];
        // The scanner offers a number at a non-blank byte, never at the end of the data.
        if (text.empty() || text[0] == ' ' || text[0] == '\t' ||
            text.size() > static_cast<std::size_t>(kMaxNumberLength))
            continue;

        std::vector<char> window(static_cast<std::size_t>(kMaxNumberLength), ' ');
        std::copy(text.begin(), text.end(), window.begin());
        const char* windowStop = window.data();
        double windowValue = 0;
        const bool windowValid =
            ReadNumberPrefix(windowStop, window.data() + window.size(), windowValue);

        const std::vector<char> cut(text.begin(), text.end());
        const char* cutStop = cut.data();
        double cutValue = 0;
        const bool cutValid = ReadNumberPrefix(cutStop, cut.data() + cut.size(), cutValue);

        ASSERT_EQ(windowValid, cutValid) << text;
        if (!cutValid) continue;
        ++windowed;
        ASSERT_EQ(windowStop - window.data(), cutStop - cut.data()) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(windowValue), std::bit_cast<std::uint64_t>(cutValue))
            << text;
    }
    EXPECT_GT(windowed, 100000);
}

// Text that holds no number is refused, never read as 0: nothing at all, a sign alone, and a
// prefix that stops before its first byte (which the caller alone would otherwise have to
// refuse). A mantissa without digits is a number, 0.
TEST(ReaderNumberTest, EmptyNumberIsRefused) {
    struct PrefixCase {
        std::string text;
        bool valid;
        std::size_t read;  // bytes taken by a valid number
    };
    const PrefixCase cases[] = {
        {"", false, 0},   {"+", false, 0},  {"-", false, 0}, {"x", false, 0},
        {",5", false, 0}, {"+x", false, 0}, {". ", true, 1}, {"-e5 ", true, 3},
    };
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Exactly as long as the text, so that a read beyond it shows under the sanitizer.
        const std::vector<char> bytes(c.text.begin(), c.text.end());
        const char* s = bytes.data();
        double value = 1;
        EXPECT_EQ(ReadNumberPrefix(s, bytes.data() + bytes.size(), value), c.valid);
        if (c.valid) {
            EXPECT_EQ(static_cast<std::size_t>(s - bytes.data()), c.read);
            EXPECT_EQ(value, 0.0);
        }
    }
    // An empty run before a digit is still empty.
    const char digit[] = "5";
    double value = 1;
    EXPECT_FALSE(ParseNumber(digit, digit, value));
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
        fast_float::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(portable),
                  std::bit_cast<std::uint64_t>(negative ? -expected : expected))
            << text;
    }
    EXPECT_GT(taken, 150000);  // the path must actually decide most numbers
}

// The reader's conversion against the standard library's std::from_chars where the library
// has one for doubles (libc++ only from version 20), bits compared: random doubles written in
// their shortest form and with 17 and 25 significant digits, and random decimals of up to 40
// digits whose leading digit reaches beyond both ends of the double range. Most of them take
// the general case. Beyond the range a number is invalid, below it a signed zero.
TEST(ReaderNumberTest, ConvertsLikeTheStandardFromChars) {
#if !defined(__cpp_lib_to_chars)
    GTEST_SKIP() << "this standard library has no std::from_chars for doubles";
#else
    struct Decimal {
        std::string text;  // unsigned
        bool largeWhenOutOfRange;
    };
    std::mt19937_64 random(23);
    std::vector<Decimal> decimals;
    char buffer[64];
    for (int i = 0; i < 60000; ++i) {
        double d;
        do d = std::bit_cast<double>(random());
        while (!std::isfinite(d));
        d = std::fabs(d);
        auto end = std::to_chars(buffer, buffer + sizeof buffer, d);
        decimals.push_back({std::string(buffer, end.ptr), false});
        for (const int precision : {16, 24}) {
            end = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific,
                                precision);
            decimals.push_back({std::string(buffer, end.ptr), false});
        }
    }
    for (int i = 0; i < 100000; ++i) {
        std::string digits(1, static_cast<char>('1' + random() % 9));
        const int more = static_cast<int>(random() % 40);
        for (int j = 0; j < more; ++j) digits += static_cast<char>('0' + random() % 10);
        const int integerDigits = 1 + static_cast<int>(random() % digits.size());
        if (integerDigits < static_cast<int>(digits.size())) digits.insert(integerDigits, ".");
        // The leading digit's power of ten: around the fast paths' powers, or anywhere from
        // beyond the smallest subnormal to beyond the largest double.
        const int leading = random() % 2 == 0 ? static_cast<int>(random() % 61) - 30
                                              : static_cast<int>(random() % 661) - 345;
        decimals.push_back(
            {digits + "e" + std::to_string(leading - (integerDigits - 1)), leading > 0});
    }
    for (const Decimal& decimal : decimals) {
        const bool negative = random() % 2 == 1;
        const std::string text = (negative ? "-" : "") + decimal.text;
        double value = 0;
        const bool valid = ParseNumber(text.data(), text.data() + text.size(), value);
        double expected = 0;
        const auto [ptr, ec] = std::from_chars(decimal.text.data(),
                                               decimal.text.data() + decimal.text.size(), expected);
        ASSERT_EQ(ptr, decimal.text.data() + decimal.text.size()) << text;
        if (ec == std::errc::result_out_of_range) {
            ASSERT_EQ(valid, !decimal.largeWhenOutOfRange) << text;
            expected = 0;
        } else {
            ASSERT_TRUE(valid) << text;
        }
        if (valid) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(value),
                      std::bit_cast<std::uint64_t>(negative ? -expected : expected))
                << text;
        }
    }
#endif
}

}  // namespace
}  // namespace morvik::reader
