/*
 * Derives the principal component's angle in degrees, the whole-degree frame count, each next
 * angle toward zero and the rotation's cosine and sine, computing in extended precision before
 * rounding.
 */
#include "analysis/rotation.h"

#include <cmath>

#include "analysis/extended.h"

namespace morvik {

double StartAngle(Eigenvector pc) {
    if (pc.x == 0) return 90;  // a negative zero compares equal to 0 as well
    const Extended quotient = Extended(pc.y) / pc.x;
    return static_cast<double>(Atan(quotient) * 180 / kPi);
}

unsigned FrameCount(double startAngle) {
    // A start angle of -37.6 gives trunc(37.6) = 37 frames.
    return static_cast<unsigned>(Trunc(Fabs(Extended(startAngle)) / 1.0));
}

double NextAngle(double angle) {
    const Extended a = angle;
    return static_cast<double>(angle > 0 ? a - 1.0 : a + 1.0);
}

Rotation RotationFor(double angleDegrees) {
    const Extended theta = kPi * angleDegrees / 180;
    return {Cos(Fabs(theta)), Sin(theta)};
}

}  // namespace morvik
