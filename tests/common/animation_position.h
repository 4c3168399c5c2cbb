#pragma once
// The step 5 animation's position of one point, straight from the formula: what the frames,
// which compute many points at once, are checked against.

#include "analysis/projection.h"

namespace morvik::test {

// Position of a point in frame k (1..kProjectionTiming.frames) on its way from z to p.
inline DataVector AnimationPosition(DataVector z, DataVector p, int frame) {
    return PositionAtFraction(z, ProjectionPath(z, p), FrameFraction(frame));
}

}  // namespace morvik::test
