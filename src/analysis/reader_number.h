#pragma once
// Checks one number of a data file against the number syntax and converts it to the
// correctly rounded double. Private to the data file reader.

#include <fast_float/fast_float.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "analysis/extended.h"
#include "analysis/portable_extended.h"
#include "analysis/reader_syntax.h"

namespace morvik::reader {

namespace detail {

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

// When the 8 bytes at s are all digits, appends them to digits, advances s and returns 8;
// otherwise returns 0. Eight digits at once keep long mantissas cheap.
inline int TakeEightDigits(const char*& s, std::uint64_t& digits) {
    std::uint64_t chunk;
    std::memcpy(&chunk, s, sizeof chunk);
    // Every byte 0x30..0x39: high nibble 3, and adding 6 must not carry into it.
    if ((((chunk & 0xF0F0F0F0F0F0F0F0) |
          (((chunk + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) != 0x3333333333333333)) {
        return 0;
    }
    // The first digit is the lowest byte: pairs, then quadruples, then all eight.
    chunk -= 0x3030303030303030;
    chunk = (chunk * 10) + (chunk >> 8);
    chunk = (((chunk & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
             (((chunk >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
            32;
    digits = digits * 100000000 + static_cast<std::uint32_t>(chunk);
    s += 8;
    return 8;
}

// Exponents are only compared against the double range, so they saturate far beyond it.
inline constexpr std::int64_t kExponentCap = 100000000;

}  // namespace detail

// The decimal a number's text stands for, as the scan found it: value ~ digits * 10^power.
struct DecimalNumber {
    std::uint64_t digits = 0;  // its first 19 significant digits
    std::int64_t power = 0;
    bool dropped = false;  // a nonzero digit beyond them
    bool negative = false;
    const char* mantissa = nullptr;  // the text without its sign, for the general case
    const char* end = nullptr;
};

// Converts a scanned number to the correctly rounded double; false when it lies beyond the
// double range.
inline bool ConvertDecimal(const DecimalNumber& number, double& value) {
    const std::uint64_t digits = number.digits;
    const std::int64_t power = number.power;
    const bool negative = number.negative;
    if (digits == 0) {  // no digit or only zeros, whatever the exponent
        value = negative ? -0.0 : 0.0;
        return true;
    }

    if (!number.dropped && power >= -27 && power <= 27) {
        if (digits <= (std::uint64_t{1} << 53) && power >= -22 && power <= 22) {
            // Both operands are exact, so the one IEEE operation rounds correctly.
            const double exactDouble = static_cast<double>(digits);
            const double magnitude = power >= 0 ? exactDouble * detail::kExactPowersOfTen[power]
                                                : exactDouble / detail::kExactPowersOfTen[-power];
            value = negative ? -magnitude : magnitude;
            return true;
        }
        if (detail::ConvertThroughExtended<Extended>(digits, power, negative, value)) {
            return true;
        }
    }

    // General case, correctly rounded by fast_float (as fast as std::from_chars, and
    // present with every standard library). It sees only the unsigned mantissa and exponent
    // accepted by the scan, so it never decides on words, hex or a leading "+". Beyond the
    // double range it gives infinity (invalid here); below it, the nearest subnormal or zero.
    double magnitude = 0;
    const auto [ptr, ec] =
        fast_float::from_chars(number.mantissa, number.end, magnitude, fast_float::general);
    if (ptr != number.end || ec != std::errc{} || std::isinf(magnitude)) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

// Reads the number (the grammar of reader_syntax.h) that starts at s and ends at limit or at
// the first character that cannot continue it; s is left there. A magnitude beyond the double
// range is invalid; one below it rounds to the nearest subnormal or zero. Returns false when
// what was read is not a number. The caller decides whether the character at s (if s != limit)
// may end the number.
inline bool ReadNumberPrefix(const char*& s, const char* limit, double& value) {
    bool negative = false;
    if (s != limit && IsSign(*s)) {
        negative = IsMinus(*s);
        ++s;
    }
    const char* const mantissa = s;

    // The first 19 significant digits go into an integer, so that most numbers convert
    // exactly without the general algorithm.
    std::uint64_t digits = 0;
    int significant = 0;
    bool dropped = false;    // a nonzero digit beyond the first 19 significant ones
    std::int64_t scale = 0;  // value ~ digits * 10^(scale + exponent)
    while (s != limit && *s == '0') ++s;
    while (significant <= 11 && limit - s >= 8) {
        const int taken = detail::TakeEightDigits(s, digits);
        if (taken == 0) break;
        significant += taken;
    }
    while (s != limit && IsDigit(*s)) {
        if (significant < 19) {
            digits = digits * 10 + static_cast<unsigned>(*s - '0');
            ++significant;
        } else {
            dropped |= *s != '0';
            ++scale;
        }
        ++s;
    }
    if (s != limit && IsDecimalPoint(*s)) {
        ++s;
        if (significant == 0) {
            for (; s != limit && *s == '0'; ++s) --scale;
        }
        while (significant <= 11 && limit - s >= 8) {
            const int taken = detail::TakeEightDigits(s, digits);
            if (taken == 0) break;
            significant += taken;
            scale -= taken;
        }
        while (s != limit && IsDigit(*s)) {
            if (significant < 19) {
                digits = digits * 10 + static_cast<unsigned>(*s - '0');
                ++significant;
                --scale;
            } else {
                dropped |= *s != '0';
            }
            ++s;
        }
    }
    std::int64_t exponent = 0;
    if (s != limit && IsExponentMark(*s)) {
        ++s;
        bool negativeExponent = false;
        if (s != limit && IsSign(*s)) {
            negativeExponent = IsMinus(*s);
            ++s;
        }
        if (s == limit || !IsDigit(*s)) return false;
        for (; s != limit && IsDigit(*s); ++s) {
            if (exponent < detail::kExponentCap) exponent = exponent * 10 + (*s - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    // Nothing after the sign: a sign alone, or no number at all. An empty number is refused
    // here, not read as 0, whatever byte the caller finds after it.
    if (s == mantissa) return false;

    return ConvertDecimal({digits, scale + exponent, dropped, negative, mantissa, s}, value);
}

// Parses [begin, end), a whole run of 1 to 64 non-blank characters; false for an invalid
// number.
inline bool ParseNumber(const char* begin, const char* end, double& value) {
    const char* s = begin;
    return ReadNumberPrefix(s, end, value) && s == end;
}

}  // namespace morvik::reader
