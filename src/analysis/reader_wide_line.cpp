#include "analysis/reader_wide_line.h"

#include <bit>
#include <cstdint>

#include "analysis/avx512_intrinsics.h"
#include "analysis/reader_number.h"
#include "analysis/reader_syntax.h"

namespace morvik::reader {

bool WideLineReadingAvailable() {
    return cpu::HasAvx512();
}

#if MORVIK_HAS_AVX512_CODE

namespace {

// A plain number's place in the 64 bytes of its line.
struct PlainRun {
    int mantissa;   // first byte after the sign
    int digitsEnd;  // the byte after the mantissa's digits and point
    int end;        // the blank after the number
    int point;      // the point's byte, or kNoPoint
    int exponent;
    bool negative;
};
constexpr int kNoPoint = -128;  // below every lane index, also after the offsets below

// The 64-bit masks of the line's bytes that are digits, points, blanks and line ends.
struct LineMasks {
    std::uint64_t digit, point, blank, lineEnd;
};

// Exponents of more digits are left to the byte-by-byte scan.
constexpr int kMaxExponentDigits = 4;
// A plain number (sign, 19 digits, point, exponent mark, sign, exponent digits) always fits
// within a number's longest run, so that run's limit never cuts one.
static_assert(kMaxNumberLength >= 1 + 19 + 1 + 2 + kMaxExponentDigits);

// Finds the plain number whose first byte (a sign or its mantissa) is at; false when the
// number there is not plain or not ended by a blank within the 64 bytes. Plain is a part of
// the grammar of reader_syntax.h: at least one digit; everything else is left to the scan.
MORVIK_AVX512_TARGET inline bool FindPlainRun(const char* p, const LineMasks& m, int at,
                                              PlainRun& run) {
    const char first = p[at];
    const bool signed_ = IsSign(first);
    const int mantissa = at + (signed_ ? 1 : 0);
    if (mantissa >= 64) return false;
    const int length = std::countr_one((m.digit | m.point) >> mantissa);
    const int digitsEnd = mantissa + length;
    if (digitsEnd >= 64) return false;
    int end = digitsEnd, exponent = 0;
    if (IsExponentMark(p[end])) {
        int e = end + 1;
        const bool negativeExponent = e < 64 && IsMinus(p[e]);
        if (e < 64 && IsSign(p[e])) ++e;
        if (e >= 64) return false;
        const int exponentDigits = std::countr_one(m.digit >> e);
        if (exponentDigits == 0 || exponentDigits > kMaxExponentDigits) return false;
        for (int i = 0; i < exponentDigits; ++i) exponent = exponent * 10 + (p[e + i] - '0');
        if (negativeExponent) exponent = -exponent;
        end = e + exponentDigits;
    }
    if (end >= 64 || ((m.blank >> end) & 1) == 0) return false;
    const std::uint64_t bytes = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(length))
                                << mantissa;
    const std::uint64_t points = m.point & bytes;
    if ((points & (points - 1)) != 0) return false;  // two points
    const std::uint64_t digits = m.digit & bytes;
    const int digitCount = std::popcount(digits);
    if (digitCount == 0 || digitCount > 19) return false;
    run = {mantissa, digitsEnd,     end, points != 0 ? std::countr_zero(points) : kNoPoint,
           exponent, IsMinus(first)};
    return true;
}

// Lanes 0-23 of the digit vector hold X's digits, right-aligned; lanes 32-55 Y's.
constexpr std::uint64_t kYLanes = 0xFFFFFFFF00000000;
constexpr std::uint64_t kDigitLanes = 0x00FFFFFF00FFFFFF;

alignas(64) constexpr std::uint8_t kLaneIndex[64] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
    22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
    44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63};

// forX in X's lanes, forY in Y's.
MORVIK_AVX512_TARGET inline __m512i LanePair(int forX, int forY) {
    return _mm512_mask_set1_epi8(_mm512_set1_epi8(static_cast<char>(forX)), kYLanes,
                                 static_cast<char>(forY));
}

// Both numbers' digits as integers: the digits of each run, its point left out, read as one
// decimal integer (leading zeros add nothing, and 19 digits always fit).
MORVIK_AVX512_TARGET inline void DigitValues(__m512i digitValues, const PlainRun& x,
                                             const PlainRun& y, std::uint64_t& xDigits,
                                             std::uint64_t& yDigits) {
    // Lane q takes byte q + digitsEnd - 24 (X) or q + digitsEnd - 56 (Y), one byte further back
    // where that byte is at or before the point; lanes before the mantissa take zero.
    const __m512i lane = _mm512_load_si512(kLaneIndex);
    const __m512i source = _mm512_add_epi8(lane, LanePair(x.digitsEnd - 24, y.digitsEnd - 56));
    const __mmask64 atOrBeforePoint = _mm512_cmple_epi8_mask(source, LanePair(x.point, y.point));
    const __m512i skipped =
        _mm512_mask_sub_epi8(source, atOrBeforePoint, source, _mm512_set1_epi8(1));
    const __mmask64 taken =
        _mm512_cmpge_epi8_mask(skipped, LanePair(x.mantissa, y.mantissa)) & kDigitLanes;
    const __m512i aligned = _mm512_maskz_permutexvar_epi8(taken, skipped, digitValues);
    // Pairs, quadruples, then eight digits in each 64-bit lane.
    const __m512i pairs = _mm512_maddubs_epi16(aligned, _mm512_set1_epi16(0x010A));
    const __m512i quads = _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00010064));
    const __m512i eights = _mm512_add_epi64(_mm512_mul_epu32(quads, _mm512_set1_epi64(10000)),
                                            _mm512_srli_epi64(quads, 32));
    alignas(64) std::uint64_t groups[8];
    _mm512_store_si512(groups, eights);
    xDigits = (groups[0] * 100000000 + groups[1]) * 100000000 + groups[2];
    yDigits = (groups[4] * 100000000 + groups[5]) * 100000000 + groups[6];
}

// The run's decimal, its digits given; the same that the byte-by-byte scan finds for it.
inline DecimalNumber Decimal(const char* p, const PlainRun& run, std::uint64_t digits) {
    // Of at most 19 digits none is dropped, and the scale is the digits after the point.
    const int fractionDigits = run.point == kNoPoint ? 0 : run.digitsEnd - run.point - 1;
    return {digits,     run.exponent - fractionDigits, false, run.negative, p + run.mantissa,
            p + run.end};
}

// The bytes that are blanks (IsBlank), 64 at a time.
MORVIK_AVX512_TARGET inline std::uint64_t BlankMask(__m512i bytes) {
    std::uint64_t blank = _mm512_cmple_epu8_mask(
        bytes, _mm512_set1_epi8(static_cast<char>(kDataSyntax.highestControlBlank)));
    for (const char other : kDataSyntax.otherBlanks) {
        blank |= _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(other));
    }
    return blank;
}

// Reads the plain line at p into v and returns the byte after its line end; nullptr for any
// other line.
MORVIK_AVX512_TARGET inline const char* ReadPlainLine(const char* p, DataVector& v) {
    const __m512i bytes = _mm512_loadu_si512(p);
    const __m512i digitValues = _mm512_sub_epi8(bytes, _mm512_set1_epi8('0'));
    const LineMasks m{_mm512_cmplt_epu8_mask(digitValues, _mm512_set1_epi8(10)),
                      _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(kDataSyntax.decimalPoint)),
                      BlankMask(bytes),
                      _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(kDataSyntax.lineEnd))};
    // The line ends at its first line end, which must come after Y; that byte alone decides
    // where the next line starts, so the next line's reading need not wait for this one's.
    if (m.lineEnd == 0) return nullptr;
    const int lineEnd = std::countr_zero(m.lineEnd);
    PlainRun x, y;
    if (!FindPlainRun(p, m, 0, x)) return nullptr;
    const int yStart = x.end + std::countr_one(m.blank >> x.end);
    if (yStart >= lineEnd || !FindPlainRun(p, m, yStart, y)) return nullptr;

    std::uint64_t xDigits, yDigits;
    DigitValues(digitValues, x, y, xDigits, yDigits);
    double xValue, yValue;
    if (!ConvertDecimal(Decimal(p, x, xDigits), xValue) ||
        !ConvertDecimal(Decimal(p, y, yDigits), yValue)) {
        return nullptr;
    }
    v = {xValue, yValue};
    return p + lineEnd + 1;
}

}  // namespace

MORVIK_AVX512_TARGET std::size_t ReadPlainLinesWide(const char*& p, const char* end,
                                                    DataVector* out, std::size_t room) {
    const char* line = p;
    std::size_t count = 0;
    while (count != room && end - line > kWideLineBytes) {
        const char* const next = ReadPlainLine(line, out[count]);
        if (next == nullptr) break;
        ++count;
        // Blanks before the next line (indentation, empty lines), where there are any.
        for (line = next; line != end && IsBlank(*line);) ++line;
    }
    p = line;
    return count;
}

#else

std::size_t ReadPlainLinesWide(const char*&, const char*, DataVector*, std::size_t) {
    return 0;
}

#endif

}  // namespace morvik::reader
