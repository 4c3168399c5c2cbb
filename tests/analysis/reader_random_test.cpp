// Random data files must read alike on every path of the reader: from memory byte by byte and
// with the wide-line reading, from a file in small chunks on one thread, and in two parts on
// two threads; and all of them like a reference reading written straight from the rules of
// reader_syntax.h, with the C library's correctly rounded strtod for the values. Same vectors
// bit for bit, same outcome, same failing vector. Seeded and deterministic: a failure prints
// the seed and the file, and MORVIK_READER_SEED=<seed> reads just that file again.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/data_reader.h"
#include "analysis/platform_file.h"
#include "analysis/reader_file_source.h"
#include "analysis/reader_parallel.h"
#include "analysis/reader_scanner.h"
#include "analysis/reader_syntax.h"
#include "common/temp_path.h"

namespace morvik::reader {
namespace {

constexpr std::uint64_t kFirstSeed = 1;
constexpr int kFiles = 2000;

struct Reading {
    ReadOutcome outcome = ReadOutcome::Ok;
    std::uint32_t failedVector = 0;
    std::vector<std::uint64_t> bits;  // X and Y of every vector of an Ok reading

    bool operator==(const Reading&) const = default;
};

Reading Outcome(const ReadResult& result, const TVectors& vectors) {
    Reading reading{result.Outcome, result.FailedVector, {}};
    if (result.Outcome != ReadOutcome::Ok) return reading;  // the vectors are unspecified then
    for (const DataVector& v : vectors) {
        reading.bits.push_back(std::bit_cast<std::uint64_t>(v.X));
        reading.bits.push_back(std::bit_cast<std::uint64_t>(v.Y));
    }
    return reading;
}

// --- The reference: the rules read one byte at a time, nothing fast ---

// The value of a whole run, or nothing when the run is no number.
std::optional<double> ReferenceNumber(std::string_view run) {
    std::size_t i = 0;
    bool negative = false;
    if (i < run.size() && IsSign(run[i])) negative = IsMinus(run[i++]);
    const std::size_t mantissa = i;
    std::string integerDigits, fractionDigits;
    while (i < run.size() && IsDigit(run[i])) integerDigits += run[i++];
    if (i < run.size() && IsDecimalPoint(run[i])) {
        ++i;
        while (i < run.size() && IsDigit(run[i])) fractionDigits += run[i++];
    }
    long exponent = 0;
    if (i < run.size() && IsExponentMark(run[i])) {
        ++i;
        bool negativeExponent = false;
        if (i < run.size() && IsSign(run[i])) negativeExponent = IsMinus(run[i++]);
        if (i == run.size() || !IsDigit(run[i])) return std::nullopt;
        // Beyond a few thousand the exponent only decides between zero and overflow.
        for (; i < run.size() && IsDigit(run[i]); ++i) {
            exponent = std::min(exponent * 10 + (run[i] - '0'), 100000L);
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (i == mantissa || i != run.size()) return std::nullopt;  // nothing after the sign, or more
    // A mantissa without digits is 0: strtod sees "0." followed by whatever digits there are.
    const std::string text =
        "0" + integerDigits + "." + fractionDigits + "e" + std::to_string(exponent);
    const double magnitude = std::strtod(text.c_str(), nullptr);
    if (std::isinf(magnitude)) return std::nullopt;
    return negative ? -magnitude : magnitude;
}

Reading ReferenceReading(std::string_view bytes) {
    const std::size_t endOfData = bytes.find(kDataSyntax.endOfData);
    if (endOfData != std::string_view::npos) bytes = bytes.substr(0, endOfData);
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < bytes.size() && IsBlank(bytes[at])) ++at;
        return at < bytes.size();
    };
    const auto number = [&] {
        const std::size_t start = at;
        while (at < bytes.size() && !IsBlank(bytes[at]) &&
               at - start < static_cast<std::size_t>(kMaxNumberLength)) {
            ++at;
        }
        return ReferenceNumber(bytes.substr(start, at - start));
    };
    Reading reading;
    for (std::uint32_t vector = 1;; ++vector) {
        if (!skipBlanks()) return reading;
        const std::optional<double> x = number();
        std::optional<double> y;
        if (x && skipBlanks()) y = number();
        if (!y) return {ReadOutcome::InvalidNumber, vector, {}};
        reading.bits.push_back(std::bit_cast<std::uint64_t>(*x));
        reading.bits.push_back(std::bit_cast<std::uint64_t>(*y));
        const std::size_t lineEnd = bytes.find(kDataSyntax.lineEnd, at);
        at = lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1;
    }
}

// --- Random files ---

class RandomDataFile {
  public:
    explicit RandomDataFile(std::uint64_t seed) : random_(seed) {}

    // Lines of numbers in every accepted form, blanks and line ends of every kind, empty
    // lines, lines of one or three numbers; junk in some files only, so that most are read to
    // their end. Long runs of plain lines are read wide.
    std::string File() {
        junkPercent_ = Pick(10) < 7 ? 0 : 1 + Pick(8);
        std::string bytes;
        const int lines = Pick(4) == 0 ? 1 + Pick(200) : 1 + Pick(30);
        for (int line = 0; line < lines; ++line) bytes += Line();
        if (Pick(4) == 0) bytes += Blanks();
        return bytes;
    }

  private:
    int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    bool Junk() { return Pick(100) < junkPercent_; }

    std::string Digits(int count) {
        std::string digits;
        for (int i = 0; i < count; ++i)
            digits += static_cast<char>('0' + (Pick(4) == 0 ? 0 : Pick(10)));
        return digits;
    }

    std::string Number() {
        if (Junk()) {
            static const char* const junk[] = {"x",     ",",   ";",    "1,5",  "\xef\xbb\xbf",
                                               "1.2.3", "+",   "-",    "1e",   "1e+",
                                               "inf",   "nan", "0x10", "\x7f", "\xa0",
                                               "1e400", "+-5", "\x1a", "E",    "-1e309"};
            return junk[Pick(std::size(junk))];
        }
        std::string text;
        bool exponent = Pick(4) == 0;
        const int sign = Pick(6);
        if (sign == 0) text += '-';
        if (sign == 1) text += '+';
        switch (Pick(10)) {
            case 0: {  // a mantissa without digits ("." or none), or with one empty run
                static const char* const mantissas[] = {".", "", "5.", ".5"};
                text += mantissas[Pick(std::size(mantissas))];
                exponent |= text.empty() || IsSign(text.back());  // "e5", not a sign alone
                break;
            }
            case 1:  // more than 19 significant digits, some runs longer than one number
                text += Digits(20 + Pick(60));
                if (Pick(2) == 0)
                    text.insert(text.size() - static_cast<std::size_t>(Pick(20)), ".");
                break;
            case 2:  // leading zeros
                text += std::string(static_cast<std::size_t>(1 + Pick(25)), '0') + Digits(Pick(6));
                if (Pick(2) == 0)
                    text += "." + std::string(static_cast<std::size_t>(Pick(25)), '0') +
                            Digits(1 + Pick(6));
                break;
            default: {  // plain: up to 19 digits with or without a point, read wide
                const int digits = 1 + Pick(19);
                const int point = Pick(3) == 0 ? -1 : Pick(digits + 1);
                const std::string all = Digits(digits);
                text += point < 0 ? all : all.substr(0, point) + "." + all.substr(point);
            }
        }
        if (exponent) {
            text += "eE"[Pick(2)];
            static const char* const exponentSigns[] = {"", "", "+", "-"};
            text += exponentSigns[Pick(4)];
            // Short exponents; in files with junk also long ones, and some beyond either end
            // of the double range.
            const int length = junkPercent_ == 0 ? 2 : Pick(10);
            text += length == 0   ? Digits(5 + Pick(20))
                    : length == 1 ? std::to_string(Pick(400))
                                  : std::to_string(Pick(30));
        }
        return text;
    }

    std::string Blanks() {
        static const std::string_view blanks[] = {" ",  " ",    "  ",   "\t",      " \t ",
                                                  "\r", "\x0b", "\x01", {"\0 ", 2}};
        return std::string(blanks[Pick(std::size(blanks))]);
    }

    std::string LineEnd() {
        static const char* const ends[] = {"\n", "\n", "\n", "\r\n", "\r\n", " \n", "\t\r\n"};
        return ends[Pick(std::size(ends))];
    }

    std::string Line() {
        switch (Pick(20)) {
            case 0:  // empty lines
                return LineEnd() + (Pick(2) == 0 ? Blanks() + LineEnd() : "");
            case 1:  // a single number: Y comes from the next line
                return Number() + LineEnd();
            case 2:  // a third number, or other bytes, ignored after Y
                return Number() + Blanks() + Number() + Blanks() +
                       (Pick(2) == 0 ? Number() : "x;y,z") + LineEnd();
            case 3:  // a CR alone ends no line
                return Number() + Blanks() + Number() + "\r";
            case 4:  // indented, blanks before the line end
                return Blanks() + Number() + Blanks() + Number() + Blanks() + LineEnd();
            default:
                return Number() + Blanks() + Number() + LineEnd();
        }
    }

    std::mt19937_64 random_;
    int junkPercent_ = 0;
};

// --- Every path ---

Reading FromMemory(const std::string& bytes, bool wideLines) {
    const char* begin = bytes.data();
    MemorySource source(begin, begin + bytes.size());
    VectorScanner scanner(source, begin, wideLines);
    TVectors vectors;
    const ReadResult result = scanner.ReadAll(vectors);
    return Outcome(result, vectors);
}

// The file through ReadOpenFile (split 0: on one or two threads as settings say) or in two
// parts at split.
Reading FromFile(const std::string& path, const ReadSettings& settings, std::uint64_t split = 0) {
    const platform::ReadOnlyFile file(path);
    if (!file.IsOpen()) return {ReadOutcome::CannotOpen, 0, {}};
    TVectors vectors;
    const ReadResult result = split == 0 ? ReadOpenFile(file, vectors, settings)
                                         : ReadInTwoParts(file, split, vectors, settings);
    return Outcome(result, vectors);
}

std::string Describe(const Reading& reading) {
    std::string text = "outcome " + std::to_string(static_cast<int>(reading.outcome)) +
                       ", failed vector " + std::to_string(reading.failedVector) + ", " +
                       std::to_string(reading.bits.size() / 2) + " vectors:";
    char value[32];
    for (std::size_t i = 0; i < reading.bits.size() && i < 40; ++i) {
        std::snprintf(value, sizeof value, " %a", std::bit_cast<double>(reading.bits[i]));
        text += value;
    }
    return text;
}

// The bytes as a C string literal.
std::string Escaped(std::string_view bytes) {
    std::string text;
    char code[8];
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            text += "\\n";
        } else if (c == '\r') {
            text += "\\r";
        } else if (c == '\t') {
            text += "\\t";
        } else if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 32 || byte >= 127) {
            std::snprintf(code, sizeof code, "\\x%02x\"\"", byte);
            text += code;
        } else {
            text += c;
        }
    }
    return text;
}

TEST(ReaderRandomTest, EveryPathReadsRandomFilesLikeTheReference) {
    std::uint64_t first = kFirstSeed;
    int files = kFiles;
    if (const char* seed = std::getenv("MORVIK_READER_SEED")) {
        first = std::strtoull(seed, nullptr, 10);
        files = 1;
    }
    test::TempPath file("random.txt");
    int failedFiles = 0;
    for (std::uint64_t seed = first; seed < first + static_cast<std::uint64_t>(files); ++seed) {
        RandomDataFile random(seed);
        const std::string bytes = random.File();
        // A new file each time: rewriting a file in place makes some file systems (ext4)
        // write it out to disk at once, which takes many times longer than all the readings.
        std::filesystem::remove(file.Path());
        file.Write(bytes);
        const Reading expected = ReferenceReading(bytes);
        failedFiles += expected.outcome != ReadOutcome::Ok ? 1 : 0;

        // Chunks of a few bytes put numbers and line ends across them everywhere; the real
        // size holds the whole file.
        std::mt19937_64 choice(seed);
        const std::size_t chunk = choice() % 4 == 0 ? FileSource::kChunkSize : 1 + choice() % 97;
        ReadSettings oneThread{
            std::numeric_limits<std::uint64_t>::max(), chunk, kMaxVectorCount, {}};
        ReadSettings twoThreads = oneThread;
        twoThreads.SplitThreshold = 1;  // split at the first line end after the middle
        std::vector<std::uint64_t> lineStarts;
        for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
            if (bytes[i] == kDataSyntax.lineEnd) lineStarts.push_back(i + 1);
        }
        const std::uint64_t split =
            lineStarts.empty() ? 0 : lineStarts[choice() % lineStarts.size()];

        struct Path {
            const char* name;
            Reading reading;
        };
        const Path paths[] = {
            {"memory, byte by byte", FromMemory(bytes, false)},
            // (byte by byte again where the processor has no wide-line reading)
            {"memory, wide lines", FromMemory(bytes, WideLineReadingAvailable())},
            {"file, one thread", FromFile(file.Get(), oneThread)},
            {"file, two threads at the middle", FromFile(file.Get(), twoThreads)},
            {"file, two parts at a random line", FromFile(file.Get(), twoThreads, split)},
        };
        for (const Path& path : paths) {
            if (path.reading == expected) continue;
            ADD_FAILURE() << "seed " << seed << " (MORVIK_READER_SEED=" << seed << "), "
                          << path.name << "\n  got      " << Describe(path.reading)
                          << "\n  expected " << Describe(expected) << "\n  file \""
                          << Escaped(bytes) << "\"";
            return;
        }
    }
    // The files reach both ends: most read whole, some stop at an invalid number.
    if (files == kFiles) {
        EXPECT_GT(failedFiles, files / 20);
        EXPECT_LT(failedFiles, files / 2);
    }
}

}  // namespace
}  // namespace morvik::reader
