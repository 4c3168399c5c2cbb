#include "analysis/rotation.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace morvik {
namespace {

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

Eigenvector UnitAt(double degrees) {
    const double radians = degrees * 3.141592653589793 / 180;
    return {std::cos(radians), std::sin(radians)};
}

TEST(RotationTest, StartAngleAndFrameCount) {
    struct {
        const char* Name;
        Eigenvector PC;
        double Angle;
        unsigned Frames;
    } const cases[] = {
        {"XAxis", {1, 0}, 0, 0},
        {"YAxis", {0, 1}, 90, 90},
        {"YAxisNegativeZeroX", {-0.0, 1}, 90, 90},
        {"Diagonal", {0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bccp-1}, 45, 45},
        {"BelowOneDegree", {0.99997, 0.007}, 0.40107593785179779, 0},
        {"Fractional", UnitAt(30.7), 30.699999999999992, 30},
        {"FractionalNegative", UnitAt(-30.7), -30.699999999999992, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const double a0 = StartAngle(c.PC);
        EXPECT_EQ(Bits(a0), Bits(c.Angle)) << std::hexfloat << a0;
        EXPECT_EQ(FrameCount(a0), c.Frames);
    }
}

TEST(RotationTest, AnglesStepOneDegreeTowardZero) {
    for (double a0 : {90.0, 30.699999999999992, -30.699999999999992}) {
        double a = a0;
        for (unsigned frame = FrameCount(a0); frame > 0; --frame) a = NextAngle(a);
        // Removing whole degrees is exact, so the last frame shows the fractional remainder.
        EXPECT_EQ(Bits(a), Bits(a0 - std::trunc(a0))) << a0;
    }
}

// A frame's point: theta = pi * a / 180 in extended precision, (cos|theta| * t, sin theta * t)
// each rounded to a double. The expected bits were worked out with 300-bit arithmetic rounded
// the same way; double arithmetic, or a double pi, misses several of them.
TEST(RotationTest, FramePointsToTheLastBit) {
    struct {
        double Angle, T, X, Y;
    } const cases[] = {
        {29.699999999999992, 2.5, 0x1.15f64b2d7bd5bp+1, 0x1.3d17f2bf979d4p+0},
        {29.699999999999992, -1.75, -0x1.85259c72e0919p+0, -0x1.bbee53d90775dp-1},
        // A negative angle: the same X, the opposite Y.
        {-29.699999999999992, 2.5, 0x1.15f64b2d7bd5bp+1, -0x1.3d17f2bf979d4p+0},
        {-29.699999999999992, -1.75, -0x1.85259c72e0919p+0, 0x1.bbee53d90775dp-1},
        {89, 2.5, 0x1.656cdf66c5466p-5, 0x1.3ff385ef98db6p+1},
        {89, -1.75, -0x1.f46538c3142f5p-6, -0x1.bfee884f6f999p+0},
        {0.69999999999999218, -1.75, -0x1.bff770d7fb4b3p+0, -0x1.5e492d54c5290p-6},
        // On the axis the sine is zero and keeps the sign of t.
        {0, -2.5, -2.5, -0.0},
        {0, 2.5, 2.5, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Angle << " degrees, t = " << c.T);
        const DataVector p = RotatedPoint(RotationFor(c.Angle), c.T);
        EXPECT_EQ(Bits(p.X), Bits(c.X)) << std::hexfloat << p.X;
        EXPECT_EQ(Bits(p.Y), Bits(c.Y)) << std::hexfloat << p.Y;
    }
}

}  // namespace
}  // namespace morvik
