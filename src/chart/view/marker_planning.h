#pragma once
// The inner loop of marker planning: points walked backwards, each mapped to the centre pixel
// of its marker, keeping the centres not covered yet. Private to the marker blitter; a vector
// form runs where the processor has AVX-512, with the same result.

#include <cstddef>
#include <cstdint>

#include "chart/view/axis_mapping.h"

namespace morvik::chart {

// Where the centres of a plan can lie: the pixels of the centres whose marker can touch the
// clip rectangle, numbered row by row (a plan's offsets), and the mappings to them.
struct CentreGrid {
    AxisMapping::Terms x, y;
    double loX = 0, hiX = 0, loY = 0, hiY = 0;  // a pixel position outside is surely off it
    int left = 0, top = 0;
    unsigned width = 0, height = 0;

    // The offset of the centre pixel of the point (vx, vy); false when its marker cannot show.
    // Positions are range-checked as doubles before rounding, so huge, infinite and NaN
    // positions never reach an int.
    bool Offset(double vx, double vy, std::int32_t& offset) const {
        const double px = x.ToPixel(vx), py = y.ToPixel(vy);
        if (!(px > loX && px < hiX && py > loY && py < hiY)) return false;
        const auto cx = static_cast<unsigned>(RoundPixel(px) - left);
        const auto cy = static_cast<unsigned>(RoundPixel(py) - top);
        if (cx >= width || cy >= height) return false;
        offset = static_cast<std::int32_t>(cy * width + cx);
        return true;
    }
};

// Walks the points count - 1 down to 0 of xs, ys: each centre on the grid is written at
// out[kept] and kept (kept grows) when seen[centre] was 0; seen[centre] becomes 1. Returns kept.
// out must have room for one more centre than are kept.
std::size_t WalkCentres(const CentreGrid& grid, const double* xs, const double* ys,
                        std::size_t count, std::int32_t* out, std::uint8_t* seen);
// The same with AVX-512; only where cpu::HasAvx512(). It reads (never writes) the
// kSeenReadPast bytes after the grid's area in seen, which must be there.
constexpr std::size_t kSeenReadPast = 3;
std::size_t WalkCentresWide(const CentreGrid& grid, const double* xs, const double* ys,
                            std::size_t count, std::int32_t* out, std::uint8_t* seen);

}  // namespace morvik::chart
