#pragma once
// The frames of the step 5 and step 6 animations: the position of every point in one frame,
// written by index into X and Y spans (point i shows vector i). The window draws them; the
// benchmarks and tests call the same functions. Large data sets are computed on two threads.

#include <span>

#include "analysis/eigen.h"
#include "analysis/rotation.h"
#include "analysis/vectors.h"

namespace morvik {

// Step 5, frame 1..kProjectionFrames: each vector on its straight way to its projection onto
// pc (AnimationPosition). xs, ys and zeroMean have the same size.
void ProjectionFrame(Eigenvector pc, std::span<const DataVector> zeroMean, int frame,
                     std::span<double> xs, std::span<double> ys);

// Step 6, one frame of the turn: the new value of each vector turned by rotation (RotatedPoint).
void RotationFrame(Eigenvector pc, std::span<const DataVector> zeroMean, const Rotation& rotation,
                   std::span<double> xs, std::span<double> ys);

// Step 6 at its end: each vector's new value on the X axis.
void NewDataSetFrame(Eigenvector pc, std::span<const DataVector> zeroMean, std::span<double> xs,
                     std::span<double> ys);

}  // namespace morvik
