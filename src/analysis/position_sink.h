#pragma once
// An animation frame tells a sink of the positions it writes, a block at a time. Whoever draws
// them (the chart plans where the markers go) learns what it needs there, on the frame's
// threads and while each block is still in the cache, instead of in a pass of its own over all
// of them afterwards.
//
// The order of the blocks, which the frames keep and the marker planner relies on (this is the
// one place that states it): the frame's n points are split into the halves PartBegin(n, part)
// to PartEnd(n, part) of parallel/two_parts.h, for every n; each half is handed over in blocks
// from its end to its beginning (so the later of two points arrives first), and together its
// blocks cover it exactly. Backwards because a marker drawn later covers an earlier one at the
// same place: the planner, walking the points from the last, meets the one that shows first.

#include <cstddef>
#include <span>

namespace morvik {

class PositionSink {
  public:
    virtual ~PositionSink() = default;
    // Positions just written at the indices [first, first + xs.size()) of half `part`, in the
    // order above. Both halves may be written at the same time on two threads, so Take may be
    // called for both at once (never for one twice at once).
    virtual void Take(int part, std::size_t first, std::span<const double> xs,
                      std::span<const double> ys) = 0;
};

}  // namespace morvik
