#pragma once
// The frames of the step 5 and step 6 animations: the position of every point in one frame,
// written by index into X and Y spans (point i shows vector i). The window draws them; the
// benchmarks and tests call the same functions. Large data sets are computed on two threads.

#include <cstddef>
#include <memory>
#include <span>
#include <type_traits>

#include "analysis/eigen.h"
#include "analysis/huge_pages.h"
#include "analysis/position_sink.h"
#include "analysis/rotation.h"
#include "analysis/running_bounds.h"
#include "analysis/vectors.h"

namespace morvik {

// Step 5, frame 1..kProjectionTiming.frames: each vector on its straight way to its projection
// onto pc (PositionAtFraction along ProjectionPath). xs, ys and zeroMean have the same size. A
// sink, if given, takes the positions as they are written (see PositionSink); the positions
// are the same either way. ProjectionAnimation runs these frames for the window.
void ProjectionFrame(Eigenvector pc, std::span<const DataVector> zeroMean, int frame,
                     std::span<double> xs, std::span<double> ys, PositionSink* sink = nullptr);

// A value of every vector that does not change between the frames of an animation, computed
// once for all of them (each derived class's TryCompute: false, holding nothing, when the
// memory for them cannot be had) and kept until Release.
template <class Value>
class KeptPerVector {
  public:
    std::span<const Value> Values() const { return {values_.get(), size_}; }
    void Release() {
        values_.reset();
        size_ = 0;
    }

  protected:
    // values[i] := value(i) for each of n indices, on two threads when n is large. The room is
    // not cleared first: each thread writes its half once, so the half's pages are faulted in
    // once, by that thread. False, holding nothing, when the room cannot be had. (Defined in
    // the source file, beside the TryCompute functions that use it.)
    template <class Compute>
    bool TryComputeEach(std::size_t n, const Compute& value);

  private:
    static_assert(std::is_trivially_copyable_v<Value> &&
                  std::is_trivially_default_constructible_v<Value>);
    std::unique_ptr<Value[], FreeLargeArray> values_;
    std::size_t size_ = 0;
};

// The ways of the step 5 animation: the path p - z of every vector (ProjectionPath), 16 bytes
// a vector.
class ProjectionPaths : public KeptPerVector<DataVector> {
  public:
    bool TryCompute(Eigenvector pc, std::span<const DataVector> zeroMean);
    std::span<const DataVector> Paths() const { return Values(); }
};

// The same frame as above from the paths computed once (same bits, less arithmetic a frame).
void ProjectionFrame(std::span<const DataVector> paths, std::span<const DataVector> zeroMean,
                     int frame, std::span<double> xs, std::span<double> ys,
                     PositionSink* sink = nullptr);

// Step 6, one frame of the turn: the new value of each vector turned by rotation (RotatedPoint).
// Returns the bounds of the written points (those one pass over xs and ys in index order gives).
RunningBounds RotationFrame(Eigenvector pc, std::span<const DataVector> zeroMean,
                            const Rotation& rotation, std::span<double> xs, std::span<double> ys);

// Step 6 at its end: each vector's new value on the X axis. Returns the bounds as above.
RunningBounds NewDataSetFrame(Eigenvector pc, std::span<const DataVector> zeroMean,
                              std::span<double> xs, std::span<double> ys);

// The new values of step 6 (NewValue): 8 bytes a vector, half of what a frame would otherwise
// read of the zero-mean vectors, and no dot product a frame.
class NewValues : public KeptPerVector<double> {
  public:
    bool TryCompute(Eigenvector pc, std::span<const DataVector> zeroMean);
};

// The same two frames from the new values computed once (same bits).
RunningBounds RotationFrame(std::span<const double> newValues, const Rotation& rotation,
                            std::span<double> xs, std::span<double> ys);
RunningBounds NewDataSetFrame(std::span<const double> newValues, std::span<double> xs,
                              std::span<double> ys);

}  // namespace morvik
