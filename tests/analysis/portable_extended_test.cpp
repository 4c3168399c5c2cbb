// The portable extended type against the x87 unit, operation by operation and bit for bit:
// tables of edge operands, then random operands (MORVIK_IDENTITY_OPERANDS of them; the long
// run outside CI sets millions).

#include "analysis/portable_extended.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace morvik {
namespace {

constexpr bool kNativeExtended = std::numeric_limits<long double>::digits == 64;

struct Bits {
    bool negative;
    std::uint16_t exponent;  // biased
    std::uint64_t significand;
};

Bits BitsOf(long double x) {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, &x, 8);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return {static_cast<bool>(signExponent >> 15),
            static_cast<std::uint16_t>(signExponent & 0x7FFF), significand};
}

Bits BitsOf(PortableExtended x) {
    return {x.Negative(), x.BiasedExponent(), x.Significand()};
}

long double Native(Bits b) {
    long double x = 0;
    const auto signExponent = static_cast<std::uint16_t>((b.negative ? 0x8000 : 0) | b.exponent);
    std::memcpy(&x, &b.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&x) + 8, &signExponent, 2);
    return x;
}

PortableExtended Portable(Bits b) {
    return PortableExtended::FromBits(b.negative, b.exponent, b.significand);
}

std::string Show(Bits b) {
    std::ostringstream out;
    out << (b.negative ? '-' : '+') << std::hex << b.exponent << ':' << b.significand;
    return out.str();
}

bool Same(Bits a, Bits b) {
    const bool aNaN = a.exponent == 0x7FFF && (a.significand << 1) != 0;
    const bool bNaN = b.exponent == 0x7FFF && (b.significand << 1) != 0;
    if (aNaN || bNaN) return aNaN && bNaN;  // which NaN is not part of the contract
    return a.negative == b.negative && a.exponent == b.exponent && a.significand == b.significand;
}

Bits FromDoubleBits(double d) {
    return BitsOf(static_cast<long double>(d));
}

// Canonical encodings only: a set integer bit exactly for the normal exponents.
bool Canonical(Bits b) {
    const bool integerBit = b.significand >> 63;
    if (b.exponent == 0) return !integerBit;
    return integerBit;
}

struct BinaryOperation {
    const char* name;
    std::function<long double(long double, long double)> native;
    std::function<PortableExtended(PortableExtended, PortableExtended)> portable;
};

const std::vector<BinaryOperation>& BinaryOperations() {
    static const std::vector<BinaryOperation> operations = {
        {"+", std::plus<long double>{}, std::plus<PortableExtended>{}},
        {"-", std::minus<long double>{}, std::minus<PortableExtended>{}},
        {"*", std::multiplies<long double>{}, std::multiplies<PortableExtended>{}},
        {"/", std::divides<long double>{}, std::divides<PortableExtended>{}},
    };
    return operations;
}

// Checks every operation on (a, b) and on a alone; returns the number of mismatches and
// reports the first few.
class IdentityChecker {
  public:
    void Pair(Bits a, Bits b) {
        if (!Canonical(a) || !Canonical(b)) return;
        const long double na = Native(a), nb = Native(b);
        const PortableExtended pa = Portable(a), pb = Portable(b);
        for (const BinaryOperation& op : BinaryOperations()) {
            Expect(op.name, a, b, BitsOf(op.native(na, nb)), BitsOf(op.portable(pa, pb)));
        }
        ExpectCompare(a, b, na, nb, pa, pb);
        const double db = static_cast<double>(nb);
        ExpectDouble("* to double", a, b, static_cast<double>(na * static_cast<long double>(db)),
                     PortableExtended::ProductToDouble(pa, db));
        const double da = static_cast<double>(na);
        DoublesToDouble(da, db);
        for (const auto& [x, y, z, w] :
             {std::array{da, db, db, da}, std::array{da, da, db, -db}, std::array{da, db, 1.0, 0.0},
              std::array{-0.0, da, db, 1.0}, std::array{da, 0x1.8p0, db, -0x1.4p0}}) {
            SumOfProducts(x, y, z, w);
        }
    }

    // a * b + c * d, each product and the sum rounded to extended, then stored as a double.
    void SumOfProducts(double a, double b, double c, double d) {
        const long double na = a, nc = c;
        const double native = static_cast<double>(na * b + nc * d);
        const double portable = PortableExtended::SumOfProductsToDouble(a, b, c, d);
        if (std::bit_cast<std::uint64_t>(native) == std::bit_cast<std::uint64_t>(portable)) return;
        std::ostringstream operands;
        operands << std::hexfloat << a << ' ' << b << ' ' << c << ' ' << d << ": ";
        ExpectDouble("a * b + c * d", FromDoubleBits(a), FromDoubleBits(c), native, portable,
                     operands.str());
    }

    // The sum and the difference of two doubles, rounded to extended and then to double.
    void DoublesToDouble(double x, double y) {
        const Bits a = FromDoubleBits(x), b = FromDoubleBits(y);
        const long double nx = x;
        ExpectDouble("+ to double", a, b, static_cast<double>(nx + y),
                     PortableExtended::SumToDouble(x, y));
        ExpectDouble("- to double", a, b, static_cast<double>(nx - y),
                     PortableExtended::DifferenceToDouble(x, y));
        SumOfProducts(x, 1.0, y, 1.0);
    }

    void Single(Bits a) {
        if (!Canonical(a)) return;
        const long double na = Native(a);
        const PortableExtended pa = Portable(a);
        Expect("sqrt", a, a, BitsOf(std::sqrt(na)), BitsOf(sqrt(pa)));
        ExpectDouble("to double", a, a, static_cast<double>(na), static_cast<double>(pa));
        Expect("trunc", a, a, BitsOf(std::trunc(na)), BitsOf(trunc(pa)));
        Expect("floor", a, a, BitsOf(std::floor(na)), BitsOf(floor(pa)));
        Expect("ceil", a, a, BitsOf(std::ceil(na)), BitsOf(ceil(pa)));
    }

    void FromDouble(double d) {
        const long double native = d;
        const PortableExtended portable = d;
        const Bits bits = BitsOf(native);
        Expect("from double", bits, bits, bits, BitsOf(portable));
        Single(bits);
    }

    int failures() const { return failures_; }

  private:
    void Expect(const char* op, Bits a, Bits b, Bits native, Bits portable) {
        if (!Same(native, portable)) Fail(op, a, b, Show(native) + " vs " + Show(portable));
    }
    void ExpectCompare(Bits a, Bits b, long double na, long double nb, PortableExtended pa,
                       PortableExtended pb) {
        const bool same = (na < nb) == (pa < pb) && (na <= nb) == (pa <= pb) &&
                          (na == nb) == (pa == pb) && (na != nb) == (pa != pb) &&
                          (na > nb) == (pa > pb) && (na >= nb) == (pa >= pb);
        if (!same) Fail("compare", a, b, "");
    }
    void ExpectDouble(const char* op, Bits a, Bits b, double native, double portable,
                      const std::string& about = "") {
        if (std::isnan(native) && std::isnan(portable)) return;
        if (std::bit_cast<std::uint64_t>(native) != std::bit_cast<std::uint64_t>(portable)) {
            std::ostringstream both;
            both << about << std::hexfloat << native << " vs " << portable;
            Fail(op, a, b, both.str());
        }
    }
    void Fail(const char* op, Bits a, Bits b, const std::string& what) {
        if (++failures_ <= 20) {
            ADD_FAILURE() << Show(a) << ' ' << op << ' ' << Show(b) << ": native vs portable "
                          << what;
        }
    }
    int failures_ = 0;
};

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr int kOne = 16383;  // biased exponent of 1

Bits Make(bool negative, int exponent, std::uint64_t significand) {
    return {negative, static_cast<std::uint16_t>(exponent), significand};
}

// Edge operands: ties at the last bit, subnormal results, the double range's ends, exact
// cancellation, signed zeros, infinities and NaNs, squares and values just off them.
std::vector<Bits> EdgeOperands() {
    std::vector<Bits> v;
    const std::uint64_t odd = kIntegerBit | 1, allOnes = ~std::uint64_t{0};
    for (const bool negative : {false, true}) {
        for (const int exponent : {kOne,
                                   kOne - 1,
                                   kOne + 1,
                                   kOne - 63,
                                   kOne - 64,
                                   kOne - 65,
                                   kOne - 66,
                                   kOne + 64,
                                   kOne + 65,
                                   1,
                                   2,
                                   64,
                                   65,
                                   32766,
                                   32765,
                                   16383 + 1023,
                                   16383 + 1024,
                                   16383 - 1022,
                                   16383 - 1074,
                                   16383 - 1075,
                                   16383 - 1076,
                                   8192,
                                   24574}) {
            for (const std::uint64_t significand :
                 {kIntegerBit, odd, allOnes, allOnes - 1, kIntegerBit | (kIntegerBit >> 1),
                  kIntegerBit | 0x400, kIntegerBit | 0x3FF, kIntegerBit | 0x7FF,
                  kIntegerBit | 0xC00, 0xB504F333F9DE6484}) {
                v.push_back(Make(negative, exponent, significand));
            }
        }
        for (const std::uint64_t subnormal :
             {std::uint64_t{1}, std::uint64_t{2}, std::uint64_t{3}, kIntegerBit - 1,
              kIntegerBit >> 1, std::uint64_t{0x12345}}) {
            v.push_back(Make(negative, 0, subnormal));
        }
        v.push_back(Make(negative, 0, 0));                 // zero
        v.push_back(Make(negative, 0x7FFF, kIntegerBit));  // infinity
        v.push_back(Make(negative, 0x7FFF, 3ULL << 62));   // NaN
        const double max = std::numeric_limits<double>::max();
        for (const double d : {max, std::nextafter(max, 0.0), std::numeric_limits<double>::min(),
                               std::numeric_limits<double>::denorm_min(), 1e300, 1e-300, 0.1}) {
            v.push_back(FromDoubleBits(negative ? -d : d));
        }
        // The largest double plus half and just under half of its last place: the first
        // rounds to infinity, the second to the largest double.
        v.push_back(Make(negative, 16383 + 1023, allOnes << 10));
        v.push_back(Make(negative, 16383 + 1023, (allOnes << 11) | 0x3FF));
        // Halfway between the two smallest subnormal doubles and just off it.
        v.push_back(Make(negative, 16383 - 1074, kIntegerBit | (kIntegerBit >> 1)));
        v.push_back(Make(negative, 16383 - 1075, kIntegerBit));
        v.push_back(Make(negative, 16383 - 1075, kIntegerBit | 1));
    }
    // Exact squares (of integers and of binary fractions) and their neighbours.
    for (const std::uint64_t root : {std::uint64_t{3}, std::uint64_t{0xFFFFFFFF},
                                     std::uint64_t{0xB504F333}, std::uint64_t{0x80000001}}) {
        const std::uint64_t square = root * root;  // roots below 2^32
        const std::uint64_t top = square << std::countl_zero(square);
        for (const std::uint64_t s : {top, top + 1, top - 1}) {
            for (const int exponent : {kOne, kOne + 1, kOne + 100, kOne - 101}) {
                v.push_back(Make(false, exponent, s));
            }
        }
    }
    return v;
}

TEST(PortableExtendedIdentity, EdgeOperandsOperationByOperation) {
    if (!kNativeExtended) GTEST_SKIP() << "no x87 unit to compare with";
    IdentityChecker check;
    const std::vector<Bits> operands = EdgeOperands();
    for (const Bits a : operands) {
        check.Single(a);
        for (const Bits b : operands) check.Pair(a, b);
    }
    EXPECT_EQ(check.failures(), 0);
}

TEST(PortableExtendedIdentity, ConversionFromAndToDoubleAtTheEdges) {
    if (!kNativeExtended) GTEST_SKIP() << "no x87 unit to compare with";
    IdentityChecker check;
    const double max = std::numeric_limits<double>::max();
    for (const double d :
         {0.0, -0.0, 1.0, -1.0, 0.1, max, -max, std::numeric_limits<double>::min(),
          std::numeric_limits<double>::denorm_min(), 0x1.fffffffffffffp-1023,
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        check.FromDouble(d);
    }
    EXPECT_EQ(check.failures(), 0);
}

// The subtraction that a 64-bit cpp_bin_float rounds wrongly: exponents 65 apart.
TEST(PortableExtendedIdentity, SubtractionWithExponentsSixtyFiveApart) {
    if (!kNativeExtended) GTEST_SKIP() << "no x87 unit to compare with";
    IdentityChecker check;
    std::mt19937_64 random(65);
    for (int i = 0; i < 20000; ++i) {
        const Bits a = Make(false, kOne, random() | kIntegerBit);
        const Bits b = Make(false, kOne - 65, random() | kIntegerBit);
        check.Pair(a, b);
        check.Pair(b, a);
    }
    EXPECT_EQ(check.failures(), 0);
}

// Sums of doubles whose extended rounding lands on the midpoint between two doubles, or just
// off it, so that the double result depends on both roundings; addends 63 to 65 places below;
// carries into the next power of two, exact cancellation and signed zeros; at the ends of the
// double range.
TEST(PortableExtendedIdentity, SumsOfDoublesAroundTheMidpoints) {
    if (!kNativeExtended) GTEST_SKIP() << "no x87 unit to compare with";
    IdentityChecker check;
    const double max = std::numeric_limits<double>::max();
    std::vector<double> xs = {0.0, max, std::nextafter(max, 0.0), 0x1p-1022, 0x1p-1074};
    for (const double significand :
         {1.0, 1 + 0x1p-52, 1.5, 2 - 0x1p-52, 1 + 0x1p-51, 1 + 0x3p-52, 0x1.6a09e667f3bcdp0}) {
        for (const int exponent : {0, 1, -1, 52, 1000, 1023, -1000, -1021, -1022}) {
            xs.push_back(std::ldexp(significand, exponent));
        }
    }
    for (const double x : xs) {
        const int exponent = x == 0 ? -1074 : std::ilogb(x) - 52;  // of x's last place
        std::vector<double> ys = {x, 0.0};
        // Half a last place less 0, 1/2, 1 (the first place off the midpoint), 3/2 and 2
        // extended half places, and their neighbours; a quarter place; 63 to 65 places down.
        for (const int halves : {0, 1, 2, 3, 4}) {
            const double y =
                std::ldexp(1.0, exponent - 1) - halves * std::ldexp(1.0, exponent - 13);
            ys.insert(ys.end(), {y, std::nextafter(y, 0.0), std::nextafter(y, 1.0)});
        }
        ys.push_back(std::ldexp(1.0, exponent - 2));
        for (const int below : {11, 12, 63, 64, 65}) {
            for (const double significand : {1.0, 1.5, 2 - 0x1p-52}) {
                ys.push_back(std::ldexp(significand, exponent + 52 - below));
            }
        }
        for (const double y : ys) {
            for (const double sx : {x, -x}) {
                for (const double sy : {y, -y}) {
                    check.DoublesToDouble(sx, sy);
                    check.DoublesToDouble(sy, sx);
                }
            }
        }
    }
    EXPECT_EQ(check.failures(), 0);
}

// Products whose last bits make a tie at the extended significand's last bit, which then sits
// on a double midpoint or next to one: small multipliers of significands 2^63 + t.
TEST(PortableExtendedIdentity, ProductsToDoubleWithTiesAtBothRoundings) {
    if (!kNativeExtended) GTEST_SKIP() << "no x87 unit to compare with";
    IdentityChecker check;
    for (std::uint64_t t = 0; t < 1 << 14; ++t) {
        for (const double y : {1.5, -1.25, 1.75, 1 + 0x1p-52, 0x1.8000000000001p0}) {
            for (const std::uint64_t significand : {kIntegerBit + t, ~std::uint64_t{0} - t}) {
                check.Pair(Make(false, kOne, significand), FromDoubleBits(y));
            }
        }
    }
    EXPECT_EQ(check.failures(), 0);
}

// Sums of two products of doubles: products with ties at the extended significand's last bit
// (1 + k 2^-52 times 1 + j 2^-52 with k j near 2^40), second products that cancel the first
// one nearly or exactly, exponents of the products 31 to 33 apart, and zero products.
TEST(PortableExtendedIdentity, SumsOfProductsOfDoubles) {
    if (!kNativeExtended) GTEST_SKIP() << "no x87 unit to compare with";
    IdentityChecker check;
    for (const double k : {0x1p20, 0x1p20 + 1, 0x1p20 - 1, 0x3p19, 0x1p26, 0x1p26 + 3}) {
        for (const double j : {0x1p20, 0x1p20 + 1, 0x1p20 - 1, 0x1p14, 0x5p18}) {
            const double a = 1 + k * 0x1p-52, b = 1 + j * 0x1p-52;
            for (const double c : {0.0, -1.0, -a, -b, -(1 + (k + j) * 0x1p-52), 0x1p-31, 0x1p-32,
                                   0x1p-33, -0x1p32, 0x1.8p-53, -0x1.0000000000001p-1}) {
                for (const double d : {1.0, -1.0, b, 0x1.0000000000001p0}) {
                    check.SumOfProducts(a, b, c, d);
                    check.SumOfProducts(c, d, -a, b);
                }
            }
        }
    }
    // A product 54 binades below the first whose last bits decide the extended rounding of
    // the sum: 2767 * 6663439419752371 = 2^64 - 2^53 - 67, so the sum lies 67 * 2^-117 below
    // the midpoint between two extended values that is itself next to a double midpoint.
    for (const double sign : {1.0, -1.0}) {
        const double a = sign * (1 + 0x1p-52), c = sign * 2767 * 0x1p-58;
        check.SumOfProducts(a, 1.0, c, 6663439419752371 * 0x1p-59);
        check.SumOfProducts(c, 6663439419752371 * 0x1p-59, 1.0, a);
    }
    EXPECT_EQ(check.failures(), 0);
}

std::uint64_t OperandCount() {
    if (const char* wanted = std::getenv("MORVIK_IDENTITY_OPERANDS")) {
        return std::strtoull(wanted, nullptr, 10);
    }
    return 200000;
}

// Random operands of several shapes: random significands near one another in exponent (so
// that sums align and cancel), significands ending in runs that make ties, doubles, and
// exponents at the ends of the extended and double ranges.
class RandomOperands {
  public:
    explicit RandomOperands(std::uint64_t seed) : random_(seed) {}

    Bits Next(int centre) {
        const bool negative = random_() & 1;
        std::uint64_t significand = random_() | kIntegerBit;
        switch (random_() % 6) {
            case 0:
                break;
            case 1: {  // a short significand: exact products, ties
                const int kept = 1 + static_cast<int>(random_() % 40);
                significand &= ~std::uint64_t{0} << (64 - kept);
                break;
            }
            case 2: {  // a run of equal bits at the end
                const int run = 1 + static_cast<int>(random_() % 20);
                const std::uint64_t mask = (std::uint64_t{1} << run) - 1;
                significand = (random_() & 1) ? significand | mask : significand & ~mask;
                break;
            }
            case 3: {  // a double
                const auto d = std::bit_cast<double>(random_());
                if (std::isfinite(d)) return FromDoubleBits(d);
                break;
            }
            case 4: {  // near the ends of the double and extended ranges
                static constexpr int kEnds[] = {16383 + 1023, 16383 - 1022, 16383 - 1074, 1, 32766};
                const int end = kEnds[random_() % 5];
                const int exponent = end + static_cast<int>(random_() % 9) - 4;
                if (exponent <= 0) return Make(negative, 0, significand >> (random_() % 63 + 1));
                if (exponent >= 0x7FFF) break;
                return Make(negative, exponent, significand);
            }
            case 5:
                return Make(negative, 0, significand >> (1 + random_() % 63));
        }
        const int exponent = centre + static_cast<int>(random_() % 141) - 70;
        return Make(negative, exponent, significand);
    }

    std::uint64_t Raw() { return random_(); }

  private:
    std::mt19937_64 random_;
};

TEST(PortableExtendedIdentity, RandomOperands) {
    if (!kNativeExtended) GTEST_SKIP() << "no x87 unit to compare with";
    IdentityChecker check;
    RandomOperands operands(14);
    const std::uint64_t count = OperandCount();
    for (std::uint64_t i = 0; i < count; ++i) {
        const int centre =
            i % 4 == 0 ? kOne + static_cast<int>(operands.Raw() % 20001) - 10000 : kOne;
        const Bits a = operands.Next(centre);
        Bits b = operands.Next(centre);
        if (i % 8 == 0) {  // a near neighbour of a: cancellation
            b = a;
            b.significand ^= operands.Raw() & 0xFFFF;
            b.significand |= a.exponent == 0 ? 0 : kIntegerBit;
            if (a.exponent == 0) b.significand &= ~kIntegerBit;
        }
        check.Pair(a, b);
        check.Single(a);
        check.FromDouble(std::bit_cast<double>(operands.Raw()));
        const Bits c = operands.Next(centre), d = operands.Next(centre);
        check.SumOfProducts(static_cast<double>(Native(a)), static_cast<double>(Native(c)),
                            static_cast<double>(Native(b)), static_cast<double>(Native(d)));
        if (check.failures() > 20) break;
    }
    EXPECT_EQ(check.failures(), 0) << "of " << count << " random operand pairs";
}

// The steps' pi: two doubles summed, which rounds to the nearest extended value of pi.
TEST(PortableExtended, PiFromTwoDoublesIsTheNearestExtendedPi) {
    constexpr PortableExtended pi =
        PortableExtended(0x1.921fb54442d18p+1) + PortableExtended(0x1.1a62633145c07p-53);
    static_assert(pi.Significand() == 0xC90FDAA22168C235 && pi.BiasedExponent() == 16384);
    if (kNativeExtended) {
        EXPECT_TRUE(Same(BitsOf(pi), BitsOf(3.1415926535897932385L)));
        EXPECT_TRUE(Same(BitsOf(pi), BitsOf(0x1.921fb54442d18p+1L + 0x1.1a62633145c07p-53L)));
    }
}

// Constant folding: the type's arithmetic works at compile time, so tables of constants can
// be built from exact operations.
TEST(PortableExtended, ComputesAtCompileTime) {
    constexpr PortableExtended tenth = PortableExtended(1) / 10;
    static_assert(tenth.Significand() == 0xCCCCCCCCCCCCCCCD);
    static_assert(static_cast<double>(tenth) == 0.1);
    static_assert(PortableExtended(0.5) + 0.25 == 0.75);
    static_assert(static_cast<unsigned>(PortableExtended(89.75)) == 89);
    static_assert(static_cast<int>(PortableExtended(-2.5)) == -2);
    static_assert(static_cast<std::uint64_t>(PortableExtended(0x1p63)) == std::uint64_t{1} << 63);
}

}  // namespace
}  // namespace morvik
