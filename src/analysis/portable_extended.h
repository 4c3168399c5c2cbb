#pragma once
// Extended precision in plain integer arithmetic: a 64-bit significand with an explicit integer
// bit, a 15-bit exponent and round to nearest, ties to even, after every operation. The value
// layout is the x87 80-bit format, so every result, subnormals and infinities included, has
// the same bits as on an x87 unit running at 64-bit precision; reports computed with this type
// are the same on every processor.

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <utility>

// The common paths of the operations in the steps' inner loops must inline whole: a call per
// operation costs more than the operation.
#if defined(__GNUC__)
#define MORVIK_EXTENDED_INLINE [[gnu::always_inline]]
#else
#define MORVIK_EXTENDED_INLINE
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
