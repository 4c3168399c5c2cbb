#pragma once
// The inner loop of marker planning: the points of one part of a series, walked backwards,
// each mapped to the centre pixel of its marker, keeping the centres not covered yet. Private to
// the marker blitter; a vector form runs where the processor has AVX-512, with the same result.

#include <cstddef>
#include <cstdint>

#include "chart/view/axis_mapping.h"

namespace morvik::chart {

struct CentreWalk {
    AxisMapping::Terms x, y;
    const double* xs;
    const double* ys;
    // Positions at or beyond these bounds are left out before rounding (NaN too).
    double loX, hiX, loY, hiY;
    int areaLeft, areaTop;
    unsigned areaWidth, areaHeight;
};

// Walks points end - 1 down to begin: each centre inside the area is written at out[kept] and
// kept (kept grows) when seen[centre] was 0; seen[centre] becomes 1. Returns kept. out must have
// room for one more centre than are kept.
std::size_t WalkCentres(const CentreWalk& walk, std::size_t begin, std::size_t end,
                        std::int32_t* out, std::uint8_t* seen);
// The same with AVX-512; only where cpu::HasAvx512().
std::size_t WalkCentresWide(const CentreWalk& walk, std::size_t begin, std::size_t end,
                            std::int32_t* out, std::uint8_t* seen);

}  // namespace morvik::chart
