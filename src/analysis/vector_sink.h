#pragma once
// A reader of data files tells a sink of the vectors as it stores them, a block at a time.
// Whoever keeps the vectors in another form (the chart keeps them sorted by X) learns what it
// needs of them there, on the reading's threads and while each block is still in the cache,
// instead of in passes of its own over all of them afterwards.

#include <span>

#include "analysis/vectors.h"

namespace morvik {

class VectorSink {
  public:
    virtual ~VectorSink() = default;
    // A reading in `parts` parts (1 or 2) starts, or starts again: forget every block taken.
    virtual void Start(int parts) = 0;
    // Vectors just stored by part `part`, following the part's earlier blocks in file order.
    // Index 0 is the first half of the file, index 1 the second. Both halves are read at the
    // same time on two threads, so Take may be called for both at once (never for one twice).
    virtual void Take(int part, std::span<const DataVector> block) = 0;
    // The vectors of part `part` were not kept: forget its blocks.
    virtual void Discard(int part) = 0;
};

}  // namespace morvik
