// Reading plain lines with vector instructions must give exactly what the byte-by-byte scan
// gives: the same outcome, the same failing vector and the same bits, for plain lines and for
// every line that only looks plain until its last byte.

#include "analysis/reader_wide_line.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analysis/reader_scanner.h"

namespace morvik::reader {
namespace {

struct Reading {
    ReadResult result;
    std::vector<std::uint64_t> bits;  // X and Y of every vector read
};

Reading Read(const std::string& bytes, bool wide) {
    const char* begin = bytes.data();
    MemorySource source(begin, begin + bytes.size());
    VectorScanner scanner(source, begin, wide);
    TVectors vectors;
    Reading reading{scanner.ReadAll(vectors), {}};
    for (const DataVector& v : vectors) {
        reading.bits.push_back(std::bit_cast<std::uint64_t>(v.X));
        reading.bits.push_back(std::bit_cast<std::uint64_t>(v.Y));
    }
    return reading;
}

void ExpectAlike(const std::string& bytes) {
    const Reading narrow = Read(bytes, false), wide = Read(bytes, true);
    EXPECT_EQ(wide.result.Outcome, narrow.result.Outcome);
    EXPECT_EQ(wide.result.FailedVector, narrow.result.FailedVector);
    EXPECT_EQ(wide.bits, narrow.bits);
}

class WideLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!WideLineReadingAvailable()) GTEST_SKIP() << "no wide line reading here";
    }
};

// Each line is read after plain lines that are read wide, with enough bytes after it to read
// it wide too; then near the end of the data, where too few bytes remain for that; and cut short
// by a byte 26.
TEST_F(WideLineTest, LinesReadAsByteByByte) {
    const std::string lines[] = {
        "1 2\n",
        "-1.5 +2.25\n",
        "0000.5 -0\n",
        "-0.0 0.\n",
        ".5 5.\n",
        "0.1234567890123456789 1234567890123456789\n",    // 19 digits
        "0.12345678901234567891 12345678901234567891\n",  // 20: byte by byte
        "00000000000000000001.5 -00000000000000000000.25\n",
        "9007199254740993 4503599627370497.5\n",
        "12345678901234567e-3 1E5\n",
        "1.2345678901234567890e+02 -9.8765432109876543210E-002\n",  // 20 digits: byte by byte
        "1.234567890123456789e+02 -9.876543210987654321E-002\n",    // numpy.savetxt's default
        "1e308 1e-308\n",
        "1e309 1\n",
        "1 1e-400\n",
        "0.000e999 -0E-99999\n",
        "1e 2\n",
        "1e+ 2\n",
        "1 2e-\n",
        "1.5e3.5 2\n",
        "1e12345 2\n",
        "1.2.3 4\n",
        "1 2.3.4\n",
        "- 1\n",
        "1 -\n",
        "+ 2\n",
        ". 1\n",
        "1 .\n",
        "--1 2\n",
        "1x 2\n",
        "1 2x\n",
        "1 2 any words at all\n",
        "1\t2\r\n",
        "1\n2\n",
        "1\n\n\n2 3\n",
        "   1 2\n",
        "\n\n1 2\n",
        std::string("1\0002\000\n", 6),
        "1 2" + std::string(70, ' ') + "\n",  // the LF beyond the 64 bytes
        std::string(40, '1') + " 2\n",        // a long number
        "0.000000000000000000000000001 1e-400\n",
        "1.7976931348623157 -2.2250738585072014\n",
    };
    const std::string plain = "3.25 -4.5\n";
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        std::string before;
        for (int i = 0; i < 8; ++i) before += plain;  // more than the 64 bytes of a line
        ExpectAlike(before + line + before);
        ExpectAlike(before + line);
        ExpectAlike(before + line + "\x1A" + before);
    }
}

// Lines built from the pieces a plain line is checked for, most of them plain, some one piece
// away: long digit runs, points, signs, exponents and stray bytes, with every blank.
TEST_F(WideLineTest, RandomLinesReadAsByteByByte) {
    std::mt19937_64 random(17);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto number = [&] {
        std::string text;
        const int sign = pick(8);
        if (sign == 0) text += '-';
        if (sign == 1) text += '+';
        const int digits = pick(8) == 0 ? pick(25) : 1 + pick(19);
        const int point = pick(4) == 0 ? -1 : pick(digits + 1);
        for (int i = 0; i < digits; ++i) {
            if (i == point) text += '.';
            text += static_cast<char>('0' + (pick(3) == 0 ? 0 : pick(10)));
        }
        if (point == digits) text += '.';
        if (pick(4) == 0) {  // exponents of every length, some beyond the double range
            text += "eE"[pick(2)];
            const int sign = pick(3);
            if (sign == 0) text += '-';
            if (sign == 1) text += '+';
            text += pick(4) == 0 ? std::to_string(pick(500))
                                 : std::string(static_cast<std::size_t>(pick(6)),
                                               static_cast<char>('0' + pick(10)));
        }
        if (pick(80) == 0)
            text.insert(static_cast<std::size_t>(pick(static_cast<int>(text.size()) + 1)), 1,
                        ".x-+e"[pick(5)]);
        return text;
    };
    const char* const blanks[] = {" ", " ", "  ", "\t", "\n", " \r"};
    const char* const ends[] = {"\n", "\n", "\r\n", " \n", " tail\n", "\n\n"};
    for (int trial = 0; trial < 20000; ++trial) {
        std::string bytes;
        for (int line = 0; line < 6; ++line) {
            bytes += number() + blanks[pick(6)] + number() + ends[pick(6)];
        }
        if (pick(2) == 0) bytes += std::string(static_cast<std::size_t>(pick(80)), ' ');
        SCOPED_TRACE(bytes);
        ExpectAlike(bytes);
        if (HasFailure()) return;
    }
}

// The vectors go straight into the room already reserved; running out of it, the reading grows
// the array and goes on wide.
TEST_F(WideLineTest, ManyLinesGrowTheArray) {
    std::string bytes;
    for (int i = 0; i < 100000; ++i) bytes += std::to_string(i) + ".5 -" + std::to_string(i) + "\n";
    ExpectAlike(bytes);
    const Reading wide = Read(bytes, true);
    ASSERT_EQ(wide.bits.size(), 200000u);
    EXPECT_EQ(std::bit_cast<double>(wide.bits[199998]), 99999.5);
}

}  // namespace
}  // namespace morvik::reader
