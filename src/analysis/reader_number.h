#pragma once
// Checks one number of a data file against the number syntax and converts it to the
// correctly rounded double. Private to the data file reader.

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "analysis/extended.h"
#include "analysis/portable_extended.h"

namespace morvik::reader {

// The longest run of non-blank characters that forms one number.
inline constexpr int kMaxNumberLength = 64;

namespace detail {

inline bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') < 10;
}

// Powers of ten that doubles hold exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Powers of ten that extended precision (64-bit significand) holds exactly: 10^k = 5^k * 2^k
// with 5^27 < 2^64.
template <class Extended>
inline constexpr std::array<Extended, 28> kExactExtendedPowersOfTen = [] {
    std::array<Extended, 28> powers{};
    std::uint64_t five = 1;
    for (int k = 0; k < 28; ++k, five *= 5) powers[k] = Extended(five) * Extended(1ULL << k);
    return powers;
}();

// 10^-k rounded to extended precision, for k = 0..27: one correctly rounded division.
template <class Extended>
inline constexpr std::array<Extended, 28> kNearestExtendedNegativePowersOfTen = [] {
    std::array<Extended, 28> powers{};
    for (int k = 0; k < 28; ++k) powers[k] = Extended(1) / kExactExtendedPowersOfTen<Extended>[k];
    return powers;
}();

// The 64 significand bits of an x87 long double or of the portable type.
inline std::uint64_t SignificandBits(long double extended) {
    std::uint64_t significand;
    std::memcpy(&significand, &extended, sizeof significand);
    return significand;
}
inline std::uint64_t SignificandBits(PortableExtended extended) {
    return extended.Significand();
}

// Whether a normal extended value lies within margin units of its last place from a halfway
// point between two doubles, that is whether its 11 bits beyond double precision are within
// margin of 10000000000.
template <class Extended>
bool NearHalfway(Extended extended, unsigned margin) {
    const unsigned extra = static_cast<unsigned>(SignificandBits(extended) & 0x7FF);
    return extra - (0x400 - margin) <= 2 * margin;
}

// value := the extended magnitude rounded to double, with its sign.
template <class Extended>
void SetRounded(Extended extended, bool negative, double& value) {
    const double magnitude = static_cast<double>(extended);
    value = negative ? -magnitude : magnitude;
}

// digits * 10^power (digits < 10^19, |power| <= 27) through extended precision; false when
// the extended result lies too close to a halfway point between doubles to decide. The same
// steps, and the same doubles, with x87 long double and with the portable type.
template <class Extended>
bool ConvertThroughExtended(std::uint64_t digits, std::int64_t power, bool negative,
                            double& value) {
    const Extended exact = Extended(digits);
    if (power < 0) {
        // A multiplication by the nearest extended reciprocal is much faster than an
        // extended division. It lands within 4 extended units (2^-63 relative) of the exact
        // quotient, so unless it lies that close to a halfway point between doubles it
        // rounds to the same double as the quotient.
        const Extended product = exact * kNearestExtendedNegativePowersOfTen<Extended>[-power];
        if (!NearHalfway(product, 8)) {
            SetRounded(product, negative, value);
            return true;
        }
    }
    // Up to 19 digits: one extended-precision operation on exact operands, then a second
    // rounding to double. The second rounding is wrong only if the extended result lies
    // exactly on a halfway point between two doubles; any other result rounds like the
    // exact value, being nearer to it than any halfway point.
    const Extended extended = power >= 0 ? exact * kExactExtendedPowersOfTen<Extended>[power]
                                         : exact / kExactExtendedPowersOfTen<Extended>[-power];
    if (NearHalfway(extended, 0)) return false;
    SetRounded(extended, negative, value);
    return true;
}

// The 8 bytes at p as one number, the byte at p lowest.
inline std::uint64_t LoadEightBytes(const char* p) {
    std::uint64_t chunk;
    std::memcpy(&chunk, p, sizeof chunk);
    return chunk;
}

// The value of eight digit bytes (the first digit the lowest byte) less 0x30 each: pairs, then
// quadruples, then all eight.
inline std::uint32_t EightDigitValues(std::uint64_t chunk) {
    chunk = (chunk * 10) + (chunk >> 8);
    chunk = (((chunk & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
             (((chunk >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
            32;
    return static_cast<std::uint32_t>(chunk);
}

// When the 8 bytes at s are all digits, appends them to digits, advances s and returns 8;
// otherwise returns 0. Eight digits at once keep long mantissas cheap.
inline int TakeEightDigits(const char*& s, std::uint64_t& digits) {
    const std::uint64_t chunk = LoadEightBytes(s);
    // Every byte 0x30..0x39: high nibble 3, and adding 6 must not carry into it.
    if ((((chunk & 0xF0F0F0F0F0F0F0F0) |
          (((chunk + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) != 0x3333333333333333)) {
        return 0;
    }
    digits = digits * 100000000 + EightDigitValues(chunk - 0x3030303030303030);
    s += 8;
    return 8;
}

// How many of the 8 bytes of chunk, from the lowest, are digits before the first other byte.
// Bytes below the first non-digit are digits, so no borrow or carry reaches it from below:
// its high bit is set after subtracting 0x30 exactly when it lies below '0', and after adding
// 0x46 exactly when it lies above '9' (bytes 0x80 and up set it in one or the other).
inline int LeadingDigitCount(std::uint64_t chunk) {
    const std::uint64_t notDigit =
        ((chunk - 0x3030303030303030) | (chunk + 0x4646464646464646)) & 0x8080808080808080;
    return notDigit == 0 ? 8 : std::countr_zero(notDigit) / 8;
}

// The value of the first count (0..8) digit bytes of chunk. The bytes after them are shifted
// out; any borrow from them runs upwards, away from the digits.
inline std::uint32_t LeadingDigitsValue(std::uint64_t chunk, int count) {
    if (count == 0) return 0;
    return EightDigitValues((chunk - 0x3030303030303030) << (8 * (8 - count)));
}

inline constexpr std::uint64_t kPowersOfTenUpTo8[] = {1,      10,      100,      1000,     10000,
                                                      100000, 1000000, 10000000, 100000000};

// Exponents are only compared against the double range, so they saturate far beyond it.
inline constexpr std::int64_t kExponentCap = 100000000;

// A number as read: its value is digits * 10^power (with the sign), where digits holds its
// first 19 significant digits and dropped tells whether a nonzero digit came after them.
struct Decimal {
    std::uint64_t digits = 0;
    std::int64_t power = 0;
    int significant = 0;
    bool negative = false;
    bool dropped = false;
    const char* mantissa = nullptr;  // the first byte after the sign
};

// The bytes the common shape may look at from its start: the scanner offers a whole number
// with this many bytes readable after its start.
inline constexpr std::ptrdiff_t kCommonShapeRoom = kMaxNumberLength;

// The common shape of a number, read a run of digits at a time: an optional sign, at most 7
// digits before an optional "." (after leading zeros), at most 19 significant digits in all,
// at least one digit, and an optional exponent of 1 to 7 digits. False, with s unchanged,
// for anything else, for a number that would reach beyond kCommonShapeRoom bytes, and when
// fewer bytes than that lie before limit; the general scan below then reads the number, to
// the same result.
inline bool ScanCommonShape(const char*& s, const char* limit, Decimal& d) {
    if (limit - s < kCommonShapeRoom) return false;
    // Every byte read lies before limit: 8 are loaded at p only while p <= last, and single
    // bytes are read only within what the previous load covered or at p <= last.
    const char* const last = s + kCommonShapeRoom - 8;
    const char* p = s;
    d.negative = *p == '-';
    p += (*p == '-') | (*p == '+');
    d.mantissa = p;
    const char* const zeros = p;
    while (p != last && *p == '0') ++p;
    if (p == last) return false;
    bool anyDigit = p != zeros;
    std::uint64_t chunk = LoadEightBytes(p);
    int run = LeadingDigitCount(chunk);
    if (run == 8) return false;
    std::uint64_t digits = LeadingDigitsValue(chunk, run);
    int significant = run;
    std::int64_t scale = 0;
    anyDigit |= run != 0;
    p += run;
    if (*p == '.') {
        ++p;
        if (significant == 0) {
            const char* const fractionZeros = p;
            while (p < last && *p == '0') ++p;
            scale = fractionZeros - p;
            anyDigit |= p != fractionZeros;
        }
        for (;;) {
            if (p >= last) return false;
            chunk = LoadEightBytes(p);
            run = LeadingDigitCount(chunk);
            if (significant + run > 19) return false;
            digits = digits * kPowersOfTenUpTo8[run] + LeadingDigitsValue(chunk, run);
            significant += run;
            scale -= run;
            p += run;
            anyDigit |= run != 0;
            if (run != 8) break;
        }
    }
    if (!anyDigit) return false;
    std::int64_t exponent = 0;
    if ((*p | 0x20) == 'e') {
        const char* q = p + 1;
        if (q >= last) return false;
        const bool negativeExponent = *q == '-';
        q += (*q == '-') | (*q == '+');
        chunk = LoadEightBytes(q);
        run = LeadingDigitCount(chunk);
        if (run == 0 || run == 8) return false;
        exponent = LeadingDigitsValue(chunk, run);
        if (negativeExponent) exponent = -exponent;
        p = q + run;
    }
    d.digits = digits;
    d.power = scale + exponent;
    d.significant = significant;
    d.dropped = false;
    s = p;
    return true;
}

// Any number, a byte at a time after its first 8 digits; false when what was read is not a
// number. s is left where the reading stopped.
inline bool ScanAnyShape(const char*& s, const char* limit, Decimal& d) {
    const char* const start = s;
    const char* p = s;  // a local: stores through the digits must not reload it
    d.negative = false;
    if (*p == '+' || *p == '-') {
        d.negative = *p == '-';
        ++p;
    }
    d.mantissa = p;

    // The first 19 significant digits go into an integer, so that most numbers convert
    // exactly without the general algorithm.
    std::uint64_t digits = 0;
    int significant = 0;
    bool dropped = false;    // a nonzero digit beyond the first 19 significant ones
    std::int64_t scale = 0;  // value ~ digits * 10^(scale + exponent)
    while (p != limit && *p == '0') ++p;
    while (significant <= 11 && limit - p >= 8) {
        const int taken = TakeEightDigits(p, digits);
        if (taken == 0) break;
        significant += taken;
    }
    while (p != limit && IsDigit(*p)) {
        if (significant < 19) {
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
            ++significant;
        } else {
            dropped |= *p != '0';
            ++scale;
        }
        ++p;
    }
    if (p != limit && *p == '.') {
        ++p;
        if (significant == 0) {
            for (; p != limit && *p == '0'; ++p) --scale;
        }
        while (significant <= 11 && limit - p >= 8) {
            const int taken = TakeEightDigits(p, digits);
            if (taken == 0) break;
            significant += taken;
            scale -= taken;
        }
        while (p != limit && IsDigit(*p)) {
            if (significant < 19) {
                digits = digits * 10 + static_cast<unsigned>(*p - '0');
                ++significant;
                --scale;
            } else {
                dropped |= *p != '0';
            }
            ++p;
        }
    }
    std::int64_t exponent = 0;
    if (p != limit && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p != limit && (*p == '+' || *p == '-')) {
            negativeExponent = *p == '-';
            ++p;
        }
        if (p == limit || !IsDigit(*p)) {
            s = p;
            return false;
        }
        for (; p != limit && IsDigit(*p); ++p) {
            if (exponent < kExponentCap) exponent = exponent * 10 + (*p - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    s = p;
    if (p == d.mantissa && d.mantissa != start) return false;  // a sign alone
    d.digits = digits;
    d.power = scale + exponent;
    d.significant = significant;
    d.dropped = dropped;
    return true;
}

// value := the double nearest to d, which was read from [d.mantissa, end) after its sign.
// False for a magnitude beyond the double range; one below it rounds to the nearest subnormal
// or zero.
inline bool ConvertDecimal(const Decimal& d, const char* end, double& value) {
    if (d.digits == 0) {  // no digit or only zeros, whatever the exponent
        value = d.negative ? -0.0 : 0.0;
        return true;
    }
    const std::int64_t power = d.power;
    if (!d.dropped && power >= -27 && power <= 27) {
        if (d.digits <= (std::uint64_t{1} << 53) && power >= -22 && power <= 22) {
            // Both operands are exact, so the one IEEE operation rounds correctly.
            const double exactDouble = static_cast<double>(d.digits);
            const double magnitude = power >= 0 ? exactDouble * kExactPowersOfTen[power]
                                                : exactDouble / kExactPowersOfTen[-power];
            value = d.negative ? -magnitude : magnitude;
            return true;
        }
        if (ConvertThroughExtended<Extended>(d.digits, power, d.negative, value)) return true;
    }

    // General case. from_chars sees only the unsigned mantissa and exponent accepted by the
    // scan, so it never decides on words, hex or a leading "+".
    double magnitude = 0;
    const auto [ptr, ec] = std::from_chars(d.mantissa, end, magnitude, std::chars_format::general);
    if (ptr != end) return false;
    if (ec == std::errc::result_out_of_range) {
        // Out of range either way: an overflow is invalid, an underflow rounds to zero.
        const std::int64_t leadingExponent = power + d.significant - 1;
        if (leadingExponent > 0) return false;
        magnitude = 0;
    } else if (ec != std::errc{}) {
        return false;
    }
    value = d.negative ? -magnitude : magnitude;
    return true;
}

}  // namespace detail

// Reads the number that starts at s and ends at limit or at the first character that cannot
// continue it; s is left there. The syntax: an optional sign; digits; optionally "." and
// digits; optionally "E" or "e", an optional sign and at least one digit. Either mantissa run
// may be empty (a mantissa without digits is 0), a sign alone is not a number. A magnitude
// beyond the double range is invalid; one below it rounds to the nearest subnormal or zero.
// Returns false when what was read is not a number. The caller decides whether the character
// at s (if s != limit) may end the number.
inline bool ReadNumberPrefix(const char*& s, const char* limit, double& value) {
    detail::Decimal decimal;
    if (!detail::ScanCommonShape(s, limit, decimal) && !detail::ScanAnyShape(s, limit, decimal))
        return false;
    return detail::ConvertDecimal(decimal, s, value);
}

// Parses [begin, end), a whole run of 1 to 64 non-blank characters; false for an invalid
// number.
inline bool ParseNumber(const char* begin, const char* end, double& value) {
    const char* s = begin;
    return ReadNumberPrefix(s, end, value) && s == end;
}

}  // namespace morvik::reader
