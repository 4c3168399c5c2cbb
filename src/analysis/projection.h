#pragma once
// Step 5: new values along the principal component, projection points and the straight
// paths of the projection animation.

#include "analysis/animation_timing.h"
#include "analysis/eigen.h"
#include "analysis/extended.h"
#include "analysis/vectors.h"

namespace morvik {

// Zero-mean values reaching this step are below about 1.34E154 in magnitude (larger ones
// overflow the covariance), so none of these sums and products can leave the double range.
// Inline: the animation evaluates them for every point in every frame.

// t = pc.x * z.X + pc.y * z.Y, stored as a double.
inline double NewValue(Eigenvector pc, DataVector z) {
    return SumOfProductsToDouble(pc.x, z.X, pc.y, z.Y);
}

// p = (pc.x * t, pc.y * t), each coordinate stored as a double.
inline DataVector ProjectionPoint(Eigenvector pc, double t) {
    return {ProductToDouble(pc.x, t), ProductToDouble(pc.y, t)};
}

// The whole way of a point from z to its projection p: p - z, each coordinate stored as a
// double. It does not change between frames, so the animation computes it once.
inline DataVector ProjectionPath(DataVector z, DataVector p) {
    return {DifferenceToDouble(p.X, z.X), DifferenceToDouble(p.Y, z.Y)};
}

// k / frames for frame k (1..kProjectionTiming.frames), formed from the integer k and the
// frame count as a double.
inline Extended FrameFraction(int frame) {
    return Extended(frame) / static_cast<double>(kProjectionTiming.frames);
}

// Position of a point at fraction f of its way from z along path: z + f * path, each product
// stored as a double.
inline DataVector PositionAtFraction(DataVector z, DataVector path, Extended f) {
    return {SumToDouble(z.X, ProductToDouble(f, path.X)),
            SumToDouble(z.Y, ProductToDouble(f, path.Y))};
}

}  // namespace morvik
