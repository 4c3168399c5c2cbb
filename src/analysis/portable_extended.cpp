/*
 * Implements the out-of-line PortableExtended operations: the square root, rounding to integers,
 * and the conversions to and from long double. The square root scales the significand into a
 * 128-bit integer, takes its integer root, and passes a half bit and a sticky bit to Round so that
 * the result is correctly rounded. trunc clears fraction bits, and floor and ceil adjust its
 * result by one. The transcendental functions convert to long double, call the standard function
 * and convert back, so their results depend on the platform's long double.
 */
#include "analysis/portable_extended.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace morvik {

namespace {

// floor(sqrt(m)) for m < 2^128.
std::uint64_t IntegerSquareRoot(unsigned __int128 m) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    // A double estimate is within 2^12 of the root; one Newton step from it lands within 1.
    const double estimate = std::sqrt(static_cast<double>(m));
    unsigned __int128 s = estimate >= 0x1p64 ? kMax : static_cast<std::uint64_t>(estimate);
    // A zero estimate, which only a tiny m gives, would divide by zero in the Newton step.
    if (s == 0) s = 1;
    s = (s + m / s) / 2;
    // The two loops below then fix the last unit. For example, m = 10 gives estimate 3; the Newton
    // step keeps 3, and 3*3 <= 10 < 4*4.
    if (s > kMax) s = kMax;
    while (s * s > m) --s;
    while (s < kMax && (s + 1) * (s + 1) <= m) ++s;
    return static_cast<std::uint64_t>(s);
}

}  // namespace

PortableExtended sqrt(PortableExtended x) {
    if (x.IsNaN()) return x + x;  // quieted
    // Returning x keeps the sign, so sqrt(-0) is -0.
    if (x.IsZero()) return x;
    if (x.Negative()) return PortableExtended::DefaultNaN();
    if (x.IsInf()) return x;
    using Wide = unsigned __int128;
    const int leading = std::countl_zero(x.Significand());
    const int biased = x.BiasedExponent() == 0 ? 1 : x.BiasedExponent();
    // x = normalised * 2^e, then M = normalised * 2^shift with e - shift even, M in [2^126, 2^128).
    const std::uint64_t normalised = x.Significand() << leading;
    const int e = biased - leading - PortableExtended::kBias - 63;
    // e - shift must be even so that it halves exactly. In C++ an odd negative number % 2 is -1,
    // which is still not 0. For x = 2: e = -62, so shift = 64, M = 2^127 and e - shift = -126.
    const int shift = (e - 63) % 2 == 0 ? 63 : 64;
    const Wide m = static_cast<Wide>(normalised) << shift;
    const std::uint64_t root = IntegerSquareRoot(m);
    // m < (root + 1)^2, so the remainder lies in [0, 2 * root].
    const Wide remainder = m - static_cast<Wide>(root) * root;
    // sqrt(M) > root + 1/2 exactly when the remainder exceeds root; it never equals it.
    const std::uint64_t below = remainder > root ? (std::uint64_t{1} << 63) | 1
                                : remainder != 0 ? 1
                                                 : 0;
    // The root sits in the high 64 bits. A low word above half rounds up, and a low word of 1 is a
    // sticky bit below half, which rounds down.
    const Wide rounded = (static_cast<Wide>(root) << 64) | below;
    // sqrt(M * 2^(e - shift)) = sqrt(M) * 2^((e - shift) / 2), and rounded stands for sqrt(M) *
    // 2^64. For x = 2 this is kBias - 127, giving root * 2^-63, about 1.414.
    return PortableExtended::Round(false, (e - shift) / 2 - 64 + PortableExtended::kBias, rounded);
}

PortableExtended trunc(PortableExtended x) {
    if (!isfinite(x)) return x + x;
    const int exponent = x.BiasedExponent() - PortableExtended::kBias;  // of bit 63
    if (exponent >= 63) return x;
    // Any magnitude below 1, subnormals included, truncates to a zero of x's sign.
    if (exponent < 0) return PortableExtended::FromBits(x.Negative(), 0, 0);
    // For exponent 1 (x in [2, 4)), the mask covers bits 61..0 and leaves the top two.
    const std::uint64_t fraction = (std::uint64_t{1} << (63 - exponent)) - 1;
    return PortableExtended::FromBits(x.Negative(), x.BiasedExponent(),
                                      x.Significand() & ~fraction);
}

PortableExtended floor(PortableExtended x) {
    const PortableExtended t = trunc(x);
    // For -2.5, trunc gives -2, which differs from x, so the result is -3.
    return x.Negative() && t != x ? t - 1 : t;
}

PortableExtended ceil(PortableExtended x) {
    const PortableExtended t = trunc(x);
    return !x.Negative() && t != x ? t + 1 : t;
}

long double ToLongDouble(PortableExtended x) {
    // This branch takes long double to be the x87 layout: significand in bytes 0 to 7, sign and
    // exponent in bytes 8 and 9.
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        const std::uint64_t significand = x.Significand();
        const auto signExponent =
            static_cast<std::uint16_t>((x.Negative() ? 0x8000 : 0) | x.BiasedExponent());
        long double value = 0;
        std::memcpy(&value, &significand, 8);
        std::memcpy(reinterpret_cast<char*>(&value) + 8, &signExponent, 2);
        return value;
    } else {
        const bool negative = x.Negative();
        long double magnitude;
        if (x.IsNaN()) {
            magnitude = std::numeric_limits<long double>::quiet_NaN();
        } else if (x.IsInf()) {
            magnitude = std::numeric_limits<long double>::infinity();
        } else {
            const int biased = x.BiasedExponent() == 0 ? 1 : x.BiasedExponent();
            // The cast rounds when long double has fewer than 64 significand bits.
            magnitude = std::ldexp(static_cast<long double>(x.Significand()),
                                   biased - PortableExtended::kBias - 63);
        }
        return negative ? -magnitude : magnitude;
    }
}

PortableExtended FromLongDouble(long double x) {
    if constexpr (std::numeric_limits<long double>::digits == 64) {
        std::uint64_t significand = 0;
        std::uint16_t signExponent = 0;
        std::memcpy(&significand, &x, 8);
        std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
        return PortableExtended::FromBits(
            signExponent >> 15, static_cast<std::uint16_t>(signExponent & 0x7FFF), significand);
    } else {
        // Every NaN becomes the default NaN, so the payload is lost.
        if (std::isnan(x)) return PortableExtended::DefaultNaN();
        const bool negative = std::signbit(x);
        if (std::isinf(x)) return PortableExtended::Infinity(negative);
        if (x == 0) return PortableExtended::FromBits(negative, 0, 0);
        int exponent = 0;
        // frexp gives a fraction in [0.5, 1), and the scaling by 2^64 puts it in [2^63, 2^64).
        const long double scaled = std::ldexp(std::frexp(std::fabs(x), &exponent), 64);
        // scaled = value * 2^(64 - exponent) in [2^63, 2^64): its integer part is the
        // significand, the rest rounds it (at most 49 further bits for a binary128).
        const auto whole = static_cast<std::uint64_t>(scaled);
        const long double rest = scaled - static_cast<long double>(whole);
        const long double low = std::ldexp(rest, 64);
        const auto lowBits = static_cast<std::uint64_t>(low);
        const unsigned __int128 m = (static_cast<unsigned __int128>(whole) << 64) | lowBits |
                                    (low != static_cast<long double>(lowBits));
        // m stands for |x| * 2^(128 - exponent), hence the exponent - 128.
        return PortableExtended::Round(negative, exponent - 128 + PortableExtended::kBias, m);
    }
}

PortableExtended atan(PortableExtended x) {
    return FromLongDouble(std::atan(ToLongDouble(x)));
}
PortableExtended sin(PortableExtended x) {
    return FromLongDouble(std::sin(ToLongDouble(x)));
}
PortableExtended cos(PortableExtended x) {
    return FromLongDouble(std::cos(ToLongDouble(x)));
}
PortableExtended log10(PortableExtended x) {
    return FromLongDouble(std::log10(ToLongDouble(x)));
}
PortableExtended pow(PortableExtended x, PortableExtended y) {
    return FromLongDouble(std::pow(ToLongDouble(x), ToLongDouble(y)));
}

}  // namespace morvik
