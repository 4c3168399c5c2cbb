#pragma once
// Step 6: turning the projection points about the origin onto the X axis, one degree a frame.

#include "analysis/eigen.h"
#include "analysis/extended.h"
#include "analysis/vectors.h"

namespace morvik {

// The extended-precision pi the degree/radian conversions use: pi rounded to extended precision,
// from the two doubles whose sum is within 2^-107 of it.
inline constexpr Extended kPi = Extended(0x1.921fb54442d18p+1) + Extended(0x1.1a62633145c07p-53);

// Direction of pc in degrees, -90..90 (90 when pc.x is zero, negative zero included).
double StartAngle(Eigenvector pc);
// Number of one-degree frames: trunc(|a0| / 1.0).
unsigned FrameCount(double startAngle);
// The angle one degree closer to zero (a - 1 when a > 0, otherwise a + 1).
double NextAngle(double angle);

struct Rotation {
    Extended CosAbs;  // cos(|theta|)
    Extended Sin;     // sin(theta)
};
// theta = pi * a / 180 in extended precision.
Rotation RotationFor(double angleDegrees);
// (cos|theta| * t, sin(theta) * t), each product stored as a double.
inline DataVector RotatedPoint(const Rotation& r, double t) {
    return {ProductToDouble(r.CosAbs, t), ProductToDouble(r.Sin, t)};
}

}  // namespace morvik
