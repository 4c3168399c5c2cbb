#pragma once
// Adding a single arrow, as the tests of the order rule need it (the program adds arrows in
// bulk).

#include <array>
#include <cstddef>

#include "chart/model/chart_model.h"

namespace morvik::chart {

// The arrow from (x0, y0) to (x1, y1), added as one point is by AddXY; a point series keeps
// only its start.
inline void AddArrow(ChartSeries& series, double x0, double y0, double x1, double y1) {
    const std::array<double, 4> values = {x0, y0, x1, y1};
    series.AddArrows(1, [&values](std::size_t, std::size_t, const std::array<double*, 4>& out) {
        for (std::size_t c = 0; c < 4; ++c) out[c][0] = values[c];
    });
}

}  // namespace morvik::chart
