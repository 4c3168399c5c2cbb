#pragma once
// Extended precision in plain integer arithmetic: a 64-bit significand with an explicit integer
// bit, a 15-bit exponent and round to nearest, ties to even, after every operation. The value
// layout is the x87 80-bit format, so every result, subnormals and infinities included, has
// the same bits as on an x87 unit running at 64-bit precision; reports computed with this type
// are the same on every processor.
//
// The operations the animation frames repeat for every point (a product, sum or difference
// rounded to extended and then stored as a double, and the sum of two products) also come
// fused, in one step each: mostly double arithmetic, exact sums and products of doubles that
// decide both roundings, with the integer arithmetic where that does not apply.

#include <bit>
#include <cfloat>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <utility>

// The common paths of the operations in the steps' inner loops must inline whole: a call per
// operation costs more than the operation. Their rare general paths stay out of the loops.
#if defined(__GNUC__)
#define MORVIK_EXTENDED_INLINE [[gnu::always_inline]]
#define MORVIK_EXTENDED_OUT_OF_LINE [[gnu::noinline, gnu::cold]]
#else
#define MORVIK_EXTENDED_INLINE
#define MORVIK_EXTENDED_OUT_OF_LINE
#endif

namespace morvik {

class PortableExtended {
  public:
    static constexpr int kBias = 16383;
    static constexpr std::uint16_t kMaxBiasedExponent = 0x7FFF;  // infinities and NaNs

    constexpr PortableExtended() = default;  // +0

    // Conversions from double and from integers are exact, as every such value fits.
    MORVIK_EXTENDED_INLINE constexpr PortableExtended(
        double value) {  // NOLINT: implicit like long double
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const bool negative = bits >> 63;
        const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        if (static_cast<unsigned>(biased) - 1 < 0x7FE) [[likely]] {
            significand_ = (std::uint64_t{1} << 63) | (fraction << 11);
            signExponent_ = Pack(negative, static_cast<std::uint16_t>(biased - 1023 + kBias));
        } else if (biased == 0x7FF) {
            significand_ = (std::uint64_t{1} << 63) | (fraction << 11);
            if (fraction != 0) significand_ |= std::uint64_t{1} << 62;  // quiet, as x87 loads
            signExponent_ = Pack(negative, kMaxBiasedExponent);
        } else if (fraction != 0) {
            const int shift = std::countl_zero(fraction);
            significand_ = fraction << shift;
            signExponent_ = Pack(negative, static_cast<std::uint16_t>(kBias - 1022 + 11 - shift));
        } else {
            signExponent_ = Pack(negative, 0);
        }
    }
    template <std::integral Integer>
    constexpr PortableExtended(Integer value) {  // NOLINT: implicit like long double
        const bool negative = value < 0;
        const std::uint64_t magnitude = negative
                                            ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                            : static_cast<std::uint64_t>(value);
        if (magnitude == 0) return;
        const int shift = std::countl_zero(magnitude);
        significand_ = magnitude << shift;
        signExponent_ = Pack(negative, static_cast<std::uint16_t>(kBias + 63 - shift));
    }

    // The value significand * 2^(exponent - 63); the bits as given, not checked.
    static constexpr PortableExtended FromBits(bool negative, std::uint16_t biasedExponent,
                                               std::uint64_t significand) {
        PortableExtended x;
        x.significand_ = significand;
        x.signExponent_ = Pack(negative, biasedExponent);
        return x;
    }

    constexpr std::uint64_t Significand() const { return significand_; }
    constexpr std::uint16_t BiasedExponent() const { return signExponent_ & 0x7FFF; }
    constexpr bool Negative() const { return signExponent_ >> 15; }

    // Rounds to the nearest double, ties to even, with double subnormals and overflow to
    // infinity.
    MORVIK_EXTENDED_INLINE constexpr explicit operator double() const {
        const std::uint64_t sign = std::uint64_t{Negative()} << 63;
        const int biased = BiasedExponent();
        if (biased - (kBias - 1022) >= 0 && biased - (kBias - 1022) < 2046) [[likely]] {
            // A normal double: the top 53 bits, rounded.
            const std::uint64_t rest = significand_ & 0x7FF;
            const std::uint64_t kept =
                (significand_ >> 11) +
                (static_cast<std::uint64_t>(rest > 0x400) |
                 (static_cast<std::uint64_t>(rest == 0x400) & (significand_ >> 11) & 1));
            return std::bit_cast<double>(
                sign | ((static_cast<std::uint64_t>(biased - (kBias - 1022)) << 52) + kept));
        }
        if (biased == kMaxBiasedExponent) {
            if (significand_ << 1 == 0) return std::bit_cast<double>(sign | 0x7FF0000000000000);
            return std::bit_cast<double>(sign | 0x7FF8000000000000 | ((significand_ << 1) >> 12));
        }
        if (significand_ == 0) return std::bit_cast<double>(sign);
        // Leading bit's exponent, as though normalised.
        const int lead = (biased == 0 ? 1 : biased) - kBias - std::countl_zero(significand_);
        if (lead > 1023) return std::bit_cast<double>(sign | 0x7FF0000000000000);
        const int floor = lead < -1022 ? -1022 : lead;
        // The significand's bit 63 stands for 2^(lead + clz); keep the bits from 2^(floor-52).
        const int shift = floor - 52 - ((biased == 0 ? 1 : biased) - kBias - 63);
        const std::uint64_t kept = RoundedShift(significand_, shift);
        const std::uint64_t biasedField = static_cast<std::uint64_t>(floor + 1022) << 52;
        return std::bit_cast<double>(sign | (biasedField + kept));
    }

    // Truncates toward zero, like a conversion of long double; the value must fit.
    template <std::integral Integer>
    constexpr explicit operator Integer() const {
        const int exponent = BiasedExponent() - kBias;  // of bit 63
        if (exponent < 0) return 0;
        const std::uint64_t magnitude =
            exponent >= 63 ? significand_ : significand_ >> (63 - exponent);
        return static_cast<Integer>(Negative() ? std::uint64_t{0} - magnitude : magnitude);
    }

    friend constexpr PortableExtended operator-(PortableExtended x) {
        x.signExponent_ ^= 0x8000;
        return x;
    }

    MORVIK_EXTENDED_INLINE friend constexpr PortableExtended operator+(PortableExtended a,
                                                                       PortableExtended b) {
        return Add(a, b, b.Negative());
    }
    MORVIK_EXTENDED_INLINE friend constexpr PortableExtended operator-(PortableExtended a,
                                                                       PortableExtended b) {
        return Add(a, b, !b.Negative());
    }

    MORVIK_EXTENDED_INLINE friend constexpr PortableExtended operator*(PortableExtended a,
                                                                       PortableExtended b) {
        const bool negative = a.Negative() != b.Negative();
        const unsigned ea = a.BiasedExponent(), eb = b.BiasedExponent();
        if (ea - 1 < kMaxBiasedExponent - 1 && eb - 1 < kMaxBiasedExponent - 1) [[likely]] {
            const unsigned __int128 product =
                static_cast<unsigned __int128>(a.significand_) * b.significand_;
            const int shift = static_cast<int>((product >> 127) ^ 1);
            return RoundNormalised(negative, static_cast<int>(ea + eb) - kBias + 1 - shift,
                                   product << shift);
        }
        if (a.IsNaN() || b.IsNaN()) return Propagate(a, b);
        if (a.IsInf() || b.IsInf()) {
            if (a.IsZero() || b.IsZero()) return DefaultNaN();
            return Infinity(negative);
        }
        if (a.IsZero() || b.IsZero()) return FromBits(negative, 0, 0);
        const unsigned __int128 product =
            static_cast<unsigned __int128>(a.significand_) * b.significand_;
        return Round(negative, a.EffectiveExponent() + b.EffectiveExponent() - kBias - 126,
                     product);
    }

    MORVIK_EXTENDED_INLINE friend constexpr PortableExtended operator/(PortableExtended a,
                                                                       PortableExtended b) {
        const bool negative = a.Negative() != b.Negative();
        const unsigned ea = a.BiasedExponent(), eb = b.BiasedExponent();
        if (ea - 1 < kMaxBiasedExponent - 1 && eb - 1 < kMaxBiasedExponent - 1) [[likely]] {
            // Both normal: one division gives the 64-bit quotient, its remainder the rounding.
            const int extra = a.significand_ >= b.significand_ ? 63 : 64;
            const unsigned __int128 numerator = static_cast<unsigned __int128>(a.significand_)
                                                << extra;
            const auto quotient = static_cast<std::uint64_t>(numerator / b.significand_);
            const auto remainder = static_cast<std::uint64_t>(
                numerator - static_cast<unsigned __int128>(quotient) * b.significand_);
            const int biased = static_cast<int>(ea) - static_cast<int>(eb) + kBias + 63 - extra;
            if (biased >= 1 && biased < kMaxBiasedExponent) [[likely]] {
                const std::uint64_t rest = b.significand_ - remainder;  // > 0
                const std::uint64_t up = static_cast<std::uint64_t>(remainder > rest) |
                                         (static_cast<std::uint64_t>(remainder == rest) & quotient);
                // The quotient is below 2^64 - 1 whenever it can round up: no carry.
                return FromBits(negative, static_cast<std::uint16_t>(biased), quotient + (up & 1));
            }
        }
        if (a.IsNaN() || b.IsNaN()) return Propagate(a, b);
        if (a.IsInf()) return b.IsInf() ? DefaultNaN() : Infinity(negative);
        if (b.IsInf()) return FromBits(negative, 0, 0);
        if (b.IsZero()) return a.IsZero() ? DefaultNaN() : Infinity(negative);
        if (a.IsZero()) return FromBits(negative, 0, 0);
        const int shiftA = std::countl_zero(a.significand_);
        const int shiftB = std::countl_zero(b.significand_);
        const std::uint64_t dividend = a.significand_ << shiftA;
        const std::uint64_t divisor = b.significand_ << shiftB;
        // A 64-bit first quotient: dividend * 2^63 or * 2^64, so that it starts at bit 63.
        const int extra = dividend >= divisor ? 63 : 64;
        const unsigned __int128 numerator = static_cast<unsigned __int128>(dividend) << extra;
        const auto high = static_cast<std::uint64_t>(numerator / divisor);
        const auto remainder = static_cast<std::uint64_t>(numerator % divisor);
        const unsigned __int128 next = static_cast<unsigned __int128>(remainder) << 64;
        const auto low = static_cast<std::uint64_t>(next / divisor);
        const bool sticky = next % divisor != 0;
        const unsigned __int128 quotient = (static_cast<unsigned __int128>(high) << 64) | low |
                                           static_cast<unsigned __int128>(sticky);
        const int exponent = (a.EffectiveExponent() - shiftA) - (b.EffectiveExponent() - shiftB) -
                             extra - 64 + kBias;
        return Round(negative, exponent, quotient);
    }

    // static_cast<double>(x * y), static_cast<double>(PortableExtended(x) + y) and the
    // difference, each in one step: the frames compute one of these per coordinate and point.
    // The results are those of the two roundings, to the extended significand and then to
    // double, bit for bit.
    MORVIK_EXTENDED_INLINE static constexpr double ProductToDouble(PortableExtended x, double y) {
        const auto bits = std::bit_cast<std::uint64_t>(y);
        const auto yBiased = static_cast<unsigned>((bits >> 52) & 0x7FF);
        const unsigned xBiased = x.BiasedExponent();
        if (yBiased - 1 < 0x7FE && xBiased - 1 < kMaxBiasedExponent - 1) [[likely]] {
            const unsigned __int128 product = static_cast<unsigned __int128>(x.significand_) *
                                              ((bits << 11) | (std::uint64_t{1} << 63));
            const auto top = static_cast<unsigned>(product >> 127);
            return NormalisedToDouble(x.Negative() != static_cast<bool>(bits >> 63),
                                      static_cast<int>(xBiased + yBiased + top) - 1023,
                                      product << (top ^ 1));
        }
        return ProductToDoubleInTwoSteps(x, y);
    }
    MORVIK_EXTENDED_INLINE static constexpr double SumToDouble(double x, double y) {
        return SumOfDoublesToDouble(x, y, false);
    }
    MORVIK_EXTENDED_INLINE static constexpr double DifferenceToDouble(double x, double y) {
        return SumOfDoublesToDouble(x, y, true);
    }
    // static_cast<double>(PortableExtended(a) * b + PortableExtended(c) * d) in one step, for
    // the new values along the principal component.
    MORVIK_EXTENDED_INLINE static double SumOfProductsToDouble(double a, double b, double c,
                                                               double d);

    constexpr PortableExtended& operator+=(PortableExtended b) { return *this = *this + b; }
    constexpr PortableExtended& operator-=(PortableExtended b) { return *this = *this - b; }
    constexpr PortableExtended& operator*=(PortableExtended b) { return *this = *this * b; }
    constexpr PortableExtended& operator/=(PortableExtended b) { return *this = *this / b; }
    constexpr PortableExtended& operator++() { return *this = *this + 1; }

    // IEEE comparisons: NaN is unordered with everything, -0 equals +0.
    friend constexpr bool operator==(PortableExtended a, PortableExtended b) {
        return (a <=> b) == std::partial_ordering::equivalent;
    }
    friend constexpr std::partial_ordering operator<=>(PortableExtended a, PortableExtended b) {
        if (a.IsNaN() || b.IsNaN()) return std::partial_ordering::unordered;
        if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
        if (a.Negative() != b.Negative()) {
            return a.Negative() ? std::partial_ordering::less : std::partial_ordering::greater;
        }
        const unsigned __int128 ma = a.MagnitudeKey(), mb = b.MagnitudeKey();
        if (ma == mb) return std::partial_ordering::equivalent;
        return (ma < mb) != a.Negative() ? std::partial_ordering::less
                                         : std::partial_ordering::greater;
    }

    constexpr bool IsNaN() const {
        return BiasedExponent() == kMaxBiasedExponent && (significand_ << 1) != 0;
    }
    constexpr bool IsInf() const {
        return BiasedExponent() == kMaxBiasedExponent && (significand_ << 1) == 0;
    }
    constexpr bool IsZero() const { return significand_ == 0 && BiasedExponent() == 0; }

    // The correctly rounded square root; NaN for negative operands, -0 for -0.
    friend PortableExtended sqrt(PortableExtended x);

    // Rounds m * 2^(exponent - kBias), m != 0, with the lowest bit of m standing for every bit
    // lost below it, to the format: normal, subnormal or infinity.
    static constexpr PortableExtended Round(bool negative, int exponent, unsigned __int128 m);
    static constexpr PortableExtended Infinity(bool negative) {
        return FromBits(negative, kMaxBiasedExponent, std::uint64_t{1} << 63);
    }
    // The x87 "real indefinite" produced by invalid operations.
    static constexpr PortableExtended DefaultNaN() {
        return FromBits(true, kMaxBiasedExponent, std::uint64_t{3} << 62);
    }

  private:
    static constexpr std::uint16_t Pack(bool negative, std::uint16_t biased) {
        return static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased);
    }
    static constexpr PortableExtended Propagate(PortableExtended a, PortableExtended b) {
        // x87 returns the NaN with the larger significand, quieted.
        PortableExtended nan = !a.IsNaN()                                       ? b
                               : !b.IsNaN()                                     ? a
                               : (a.significand_ << 1) >= (b.significand_ << 1) ? a
                                                                                : b;
        nan.significand_ |= std::uint64_t{1} << 62;
        return nan;
    }
    // Subnormals share the exponent of the smallest normals.
    constexpr int EffectiveExponent() const { return BiasedExponent() == 0 ? 1 : BiasedExponent(); }
    constexpr unsigned __int128 MagnitudeKey() const {
        return (static_cast<unsigned __int128>(BiasedExponent()) << 64) | significand_;
    }

    // value >> shift rounded to nearest, ties to even (shift >= 0).
    static constexpr std::uint64_t RoundedShift(std::uint64_t value, int shift) {
        if (shift == 0) return value;
        if (shift > 64) return 0;
        const std::uint64_t kept = shift == 64 ? 0 : value >> shift;
        const std::uint64_t rest = shift == 64 ? value : value & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        return kept + (rest > half || (rest == half && (kept & 1)));
    }

    static constexpr int CountLeadingZeros(unsigned __int128 m) {
        const auto high = static_cast<std::uint64_t>(m >> 64);
        return high != 0 ? std::countl_zero(high)
                         : 64 + std::countl_zero(static_cast<std::uint64_t>(m));
    }

    // Round for m with bit 127 set, standing for 2^(biased - kBias).
    MORVIK_EXTENDED_INLINE static constexpr PortableExtended RoundNormalised(bool negative,
                                                                             int biased,
                                                                             unsigned __int128 m) {
        if (biased < 1 || biased >= kMaxBiasedExponent) [[unlikely]] {
            return Round(negative, biased - 127, m);
        }
        auto high = static_cast<std::uint64_t>(m >> 64);
        const auto low = static_cast<std::uint64_t>(m);
        constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
        // Without branches: the rounding direction is as good as random.
        high += static_cast<std::uint64_t>(low > kHalf) |
                (static_cast<std::uint64_t>(low == kHalf) & high & 1);
        if (high == 0) [[unlikely]] {  // carried out of the significand
            high = kHalf;
            if (++biased == kMaxBiasedExponent) return Infinity(negative);
        }
        return FromBits(negative, static_cast<std::uint16_t>(biased), high);
    }

    // The general operations behind the fused ones above, kept out of the loops they sit in.
    MORVIK_EXTENDED_OUT_OF_LINE static constexpr double ProductToDoubleInTwoSteps(
        PortableExtended x, double y) {
        return static_cast<double>(x * PortableExtended(y));
    }
    MORVIK_EXTENDED_OUT_OF_LINE static constexpr double SumToDoubleInTwoSteps(double x, double y,
                                                                              bool subtract) {
        const PortableExtended wide = PortableExtended(x);
        return static_cast<double>(subtract ? wide - y : wide + y);
    }
    MORVIK_EXTENDED_OUT_OF_LINE static double SumOfProductsToDoubleInTwoSteps(double a, double b,
                                                                              double c, double d) {
        // An exactly zero product leaves the other one as it is (along an axis, pc = (1, 0)).
        const bool firstZero = (a == 0 && std::isfinite(b)) || (b == 0 && std::isfinite(a));
        const bool secondZero = (c == 0 && std::isfinite(d)) || (d == 0 && std::isfinite(c));
        if (firstZero && !secondZero) return ProductToDouble(c, d);
        if (secondZero && !firstZero) return ProductToDouble(a, b);
        return static_cast<double>(PortableExtended(a) * b + PortableExtended(c) * d);
    }
    MORVIK_EXTENDED_OUT_OF_LINE static constexpr double NormalisedToDoubleInTwoSteps(
        bool negative, int biased, unsigned __int128 m) {
        return static_cast<double>(RoundNormalised(negative, biased, m));
    }

    // m, with bit 127 set and standing for 2^(biased - kBias), rounded to the extended
    // significand and then to double.
    MORVIK_EXTENDED_INLINE static constexpr double NormalisedToDouble(bool negative, int biased,
                                                                      unsigned __int128 m) {
        const int doubleBiased = biased - kBias + 1023;
        if (doubleBiased >= 1 && doubleBiased <= 0x7FE) [[likely]] {
            const auto high = static_cast<std::uint64_t>(m >> 64);
            const auto low = static_cast<std::uint64_t>(m);
            constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
            // To the extended significand: its last bit is the 2^0 of rest.
            const std::uint64_t rest =
                (high & 0x7FF) + (static_cast<std::uint64_t>(low > kHalf) |
                                  (static_cast<std::uint64_t>(low == kHalf) & high & 1));
            // Then to double; a rest of 0x800 (carried) rounds up too. The kept bits reaching
            // 2^53 carry into the exponent, up to infinity.
            const std::uint64_t kept = high >> 11;
            const std::uint64_t up = static_cast<std::uint64_t>(rest > 0x400) |
                                     (static_cast<std::uint64_t>(rest == 0x400) & kept & 1);
            return std::bit_cast<double>(
                (std::uint64_t{negative} << 63) |
                ((static_cast<std::uint64_t>(doubleBiased - 1) << 52) + kept + up));
        }
        return NormalisedToDoubleInTwoSteps(negative, biased, m);
    }

    // x + y = s + e exactly, s the double nearest to it, from double arithmetic (which rounds
    // each operation to nearest, ties to even).
    struct ExactSum {
        double s;
        double e;
    };
    MORVIK_EXTENDED_INLINE static constexpr ExactSum TwoSum(double x, double y) {
        const double s = x + y;
        const double yPart = s - x;
        return {s, (x - (s - yPart)) + (y - yPart)};
    }
    // For s + e exact, s the nearest double to it: s + e rounded to the extended significand
    // and then to double, into result; false where this does not apply.
    MORVIK_EXTENDED_INLINE static constexpr bool RoundTwice(double s, double e, double& result);
    // x + y, or x - y when subtract, rounded to the extended significand and then to double.
    MORVIK_EXTENDED_INLINE static constexpr double SumOfDoublesToDouble(double x, double y,
                                                                        bool subtract);

    // a + b with b's sign taken as bNegative.
    MORVIK_EXTENDED_INLINE static constexpr PortableExtended Add(PortableExtended a,
                                                                 PortableExtended b,
                                                                 bool bNegative);
    // Add for operands that are not both normal.
    static constexpr PortableExtended AddSpecial(PortableExtended a, PortableExtended b,
                                                 bool bNegative);

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

constexpr PortableExtended PortableExtended::Round(bool negative, int exponent,
                                                   unsigned __int128 m) {
    const int shift = CountLeadingZeros(m);
    m <<= shift;
    // Now bit 127 stands for 2^(exponent - kBias + 127 - shift).
    int biased = exponent + 127 - shift;
    if (biased >= kMaxBiasedExponent) return Infinity(negative);
    if (biased < 1) {
        // Subnormal: denormalise to the smallest exponent, keeping a sticky bit.
        const int denormalise = 1 - biased;
        biased = 0;
        if (denormalise >= 128) {
            m = 1;
        } else {
            const bool lost = (m & ((static_cast<unsigned __int128>(1) << denormalise) - 1)) != 0;
            m = (m >> denormalise) | static_cast<unsigned __int128>(lost);
        }
    }
    auto high = static_cast<std::uint64_t>(m >> 64);
    const auto low = static_cast<std::uint64_t>(m);
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (low > kHalf || (low == kHalf && (high & 1))) {
        ++high;
        if (high == 0) {  // carried out of the significand
            high = kHalf;
            if (++biased == kMaxBiasedExponent) return Infinity(negative);
        } else if (biased == 0 && high == kHalf) {
            biased = 1;  // rounded up from the subnormals to the smallest normal
        }
    }
    return FromBits(negative, static_cast<std::uint16_t>(biased), high);
}

constexpr PortableExtended PortableExtended::Add(PortableExtended a, PortableExtended b,
                                                 bool bNegative) {
    const unsigned ea = a.BiasedExponent(), eb = b.BiasedExponent();
    if (ea - 1 < kMaxBiasedExponent - 1 && eb - 1 < kMaxBiasedExponent - 1) [[likely]] {
        // Both normal: the same steps as below without the special cases, and without
        // branches on the operands' order, which is as good as random.
        const bool aLarger = a.MagnitudeKey() >= b.MagnitudeKey();  // no branch
        const std::uint64_t swap = std::uint64_t{0} - !aLarger;
        const std::uint64_t large = a.significand_ ^ ((a.significand_ ^ b.significand_) & swap);
        const std::uint64_t small = b.significand_ ^ ((a.significand_ ^ b.significand_) & swap);
        const int exponent = static_cast<int>(ea ^ ((ea ^ eb) & swap));
        const bool negative = a.Negative() ^ ((a.Negative() ^ bNegative) & !aLarger);
        const int distance = exponent - static_cast<int>(ea ^ eb ^ exponent);
        // Beyond 65 places the smaller operand is below a quarter of the larger one's last
        // place and cannot change its rounding.
        if (distance > 65) return FromBits(negative, static_cast<std::uint16_t>(exponent), large);
        const unsigned __int128 big = static_cast<unsigned __int128>(large) << 62;
        unsigned __int128 aligned = (static_cast<unsigned __int128>(small) << 62) >> distance;
        if (distance > 62) aligned |= (small & ((std::uint64_t{1} << (distance - 62)) - 1)) != 0;
        // Subtraction adds the two's complement, without a branch.
        const unsigned __int128 subtract =
            -static_cast<unsigned __int128>(a.Negative() != bNegative);
        const unsigned __int128 sum = big + ((aligned ^ subtract) - subtract);
        if (sum == 0) return FromBits(false, 0, 0);
        const int shift = CountLeadingZeros(sum);
        return RoundNormalised(negative, exponent + 2 - shift, sum << shift);
    }
    return AddSpecial(a, b, bNegative);
}

constexpr bool PortableExtended::RoundTwice(double s, double e, double& result) {
    // The extended rounding of s + e changes the double result only when it lands on the
    // midpoint next to s: when |e| is within half an extended last place (2^-12 of s's last
    // place) of half of s's last place. The double rounding of that midpoint goes to the even
    // one of s and its neighbour toward e.
    if (e == 0) {  // exact, signed zeros included
        result = s;
        return true;
    }
    const auto sBits = std::bit_cast<std::uint64_t>(s);
    const auto eBits = std::bit_cast<std::uint64_t>(e);
    const auto biased = static_cast<unsigned>((sBits >> 52) & 0x7FF);
    constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
    // Away from the ends of the double range and from powers of two, where the neighbour
    // below is nearer than the one above.
    if (biased - 64 >= 0x7FE - 64 || (sBits & kFraction) == 0) [[unlikely]]
        return false;
    // |e| >= (1 - 2^-11) * 2^(biased - 1076), as the bits of positive doubles.
    const std::uint64_t threshold =
        (static_cast<std::uint64_t>(biased - 54) << 52) | (std::uint64_t{0x3FF} << 42);
    const std::uint64_t magnitude = eBits & ~(std::uint64_t{1} << 63);
    const std::uint64_t change = static_cast<std::uint64_t>(magnitude >= threshold) & sBits & 1;
    // Toward e: one place up in magnitude when e has s's sign, else one down.
    const std::uint64_t down = (sBits ^ eBits) >> 63;
    result = std::bit_cast<double>(sBits + change - 2 * (change & down));
    return true;
}

constexpr double PortableExtended::SumOfDoublesToDouble(double x, double y, bool subtract) {
    if constexpr (FLT_EVAL_METHOD == 0) {  // not where double arithmetic is done wider
        const ExactSum sum = TwoSum(x, subtract ? -y : y);
        double result = 0;
        if (RoundTwice(sum.s, sum.e, result)) [[likely]]
            return result;
    }
    return SumToDoubleInTwoSteps(x, y, subtract);
}

inline double PortableExtended::SumOfProductsToDouble(double a, double b, double c, double d) {
    if constexpr (FLT_EVAL_METHOD == 0) {
        // Each product p exactly as p + its error (a fused multiply-add), and rounded to the
        // extended significand as p + r, r the error rounded to 2^-11 of p's last place.
        const double p1 = a * b, p2 = c * d;
        const auto bits1 = std::bit_cast<std::uint64_t>(p1);
        const auto bits2 = std::bit_cast<std::uint64_t>(p2);
        const auto biased1 = static_cast<unsigned>((bits1 >> 52) & 0x7FF);
        const auto biased2 = static_cast<unsigned>((bits2 >> 52) & 0x7FF);
        constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
        // Away from the ends of the double range (errors exact, no overflow) and from powers
        // of two (a product just below one rounds in the finer places below it), and the
        // products within 2^32 of each other, so that the small parts below sum exactly.
        if (biased1 - 128 < 0x7F0 - 128 && biased2 - 128 < 0x7F0 - 128 &&
            (bits1 & kFraction) != 0 && (bits2 & kFraction) != 0 && biased1 - biased2 + 32 <= 64)
            [[likely]] {
            const double e1 = std::fma(a, b, -p1), e2 = std::fma(c, d, -p2);
            // Adding and subtracting 1.5 * 2^52 of the extended last place rounds to it.
            const auto shifter1 = std::bit_cast<double>(
                (static_cast<std::uint64_t>(biased1 - 11) << 52) | (std::uint64_t{1} << 51));
            const auto shifter2 = std::bit_cast<double>(
                (static_cast<std::uint64_t>(biased2 - 11) << 52) | (std::uint64_t{1} << 51));
            const double r1 = (e1 + shifter1) - shifter1, r2 = (e2 + shifter2) - shifter2;
            // p1 + p2 = s + e exactly; e + r1 + r2 is exact too (at most 45 bits wide).
            const ExactSum products = TwoSum(p1, p2);
            const ExactSum sum = TwoSum(products.s, (products.e + r1) + r2);
            double result = 0;
            if (RoundTwice(sum.s, sum.e, result)) [[likely]]
                return result;
        }
    }
    return SumOfProductsToDoubleInTwoSteps(a, b, c, d);
}

constexpr PortableExtended PortableExtended::AddSpecial(PortableExtended a, PortableExtended b,
                                                        bool bNegative) {
    if (a.IsNaN() || b.IsNaN()) return Propagate(a, b);
    b.signExponent_ = Pack(bNegative, b.BiasedExponent());
    if (a.IsInf() || b.IsInf()) {
        if (a.IsInf() && b.IsInf() && a.Negative() != bNegative) return DefaultNaN();
        return a.IsInf() ? a : b;
    }
    if (b.IsZero()) {
        if (a.IsZero()) return FromBits(a.Negative() && bNegative, 0, 0);
        return a;
    }
    if (a.IsZero()) return b;
    if (a.MagnitudeKey() < b.MagnitudeKey()) std::swap(a, b);
    // The larger operand's significand at bits 125..62, the smaller aligned below it, so
    // that a carry has room and a cancellation keeps enough exact bits.
    const unsigned __int128 big = static_cast<unsigned __int128>(a.significand_) << 62;
    unsigned __int128 small = static_cast<unsigned __int128>(b.significand_) << 62;
    const int distance = a.EffectiveExponent() - b.EffectiveExponent();
    if (distance >= 127) {
        small = 1;
    } else if (distance > 0) {
        const bool lost = (small & ((static_cast<unsigned __int128>(1) << distance) - 1)) != 0;
        small = (small >> distance) | static_cast<unsigned __int128>(lost);
    }
    const bool subtract = a.Negative() != b.Negative();
    const unsigned __int128 sum = subtract ? big - small : big + small;
    if (sum == 0) return FromBits(false, 0, 0);  // exact cancellation gives +0
    return Round(a.Negative(), a.EffectiveExponent() - 125, sum);
}

constexpr PortableExtended fabs(PortableExtended x) {
    return x.Negative() ? -x : x;
}
constexpr bool isfinite(PortableExtended x) {
    return x.BiasedExponent() != PortableExtended::kMaxBiasedExponent;
}
constexpr bool isnan(PortableExtended x) {
    return x.IsNaN();
}
constexpr bool isinf(PortableExtended x) {
    return x.IsInf();
}
constexpr bool signbit(PortableExtended x) {
    return x.Negative();
}

// Rounding to integers, exact.
PortableExtended trunc(PortableExtended x);
PortableExtended floor(PortableExtended x);
PortableExtended ceil(PortableExtended x);

// The transcendental functions go through the platform's long double: exact conversions where
// it has at least 64 significand bits, so on x86-64 they give the native results.
long double ToLongDouble(PortableExtended x);
PortableExtended FromLongDouble(long double x);
PortableExtended atan(PortableExtended x);
PortableExtended sin(PortableExtended x);
PortableExtended cos(PortableExtended x);
PortableExtended log10(PortableExtended x);
PortableExtended pow(PortableExtended x, PortableExtended y);

}  // namespace morvik
