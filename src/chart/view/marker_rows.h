#pragma once
// Where a marker's shape becomes pixels: its box of device pixels around the centre, and row by
// row the runs of outline and fill that MarkerRowOf gives. Every marker drawn goes through
// these rows, the fast whole markers of the blitter as well as the clipped ones.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "chart/model/series_look.h"

namespace morvik::chart {

// The device pixels of a marker: it spans [c - before, c + after] in both directions around
// its centre pixel c = round(position + shift). An even side has no middle pixel, so its
// centre lies half a pixel off and the shift rounds the position to the nearer pair.
struct MarkerBox {
    int before = 0, after = 0;
    int outlineWidth = 1;
    double shift = 0;
    constexpr int Side() const { return before + after + 1; }
    friend constexpr bool operator==(const MarkerBox&, const MarkerBox&) = default;
};

// The box of a marker of size at ratio 1: 2 size + 1 pixels with a one-pixel outline.
constexpr MarkerBox UnscaledMarkerBox(int size) {
    return {size, size, 1, 0};
}

// The box on a canvas of ratio device pixels per pixel: about (2 size + 1) * ratio pixels with
// an outline of about ratio pixels, so the marker looks as at ratio 1, only sharper.
inline MarkerBox ScaledMarkerBox(int size, double ratio) {
    MarkerBox box;
    box.outlineWidth = std::max(1, static_cast<int>(std::lround(ratio)));
    // At least one fill pixel between the outlines.
    const long side = std::max(std::lround((2.0 * size + 1) * ratio), 2L * box.outlineWidth + 1);
    box.before = static_cast<int>(side / 2);
    box.after = static_cast<int>(side - 1 - box.before);
    box.shift = side % 2 == 0 ? 0.5 : 0.0;
    return box;
}

// One row of a marker in columns of its box (0 = the box's left edge): outline in
// [begin, fillBegin), fill in [fillBegin, fillEnd), outline in [fillEnd, end); nothing outside
// [begin, end). A row without fill has fillBegin = fillEnd.
struct MarkerRow {
    int begin = 0, fillBegin = 0, fillEnd = 0, end = 0;
};

// Row row (0 at the top) of a marker of shape in box: the one function from shape to pixels.
constexpr MarkerRow MarkerRowOf(MarkerShape shape, const MarkerBox& box, int row) {
    const int side = box.Side();
    switch (shape) {
        case MarkerShape::Square: {
            const int edge = std::min(box.outlineWidth, side);
            if (row < edge || row >= side - edge) return {0, 0, 0, side};
            return {0, edge, side - edge, side};
        }
    }
    return {};
}

// Writes the columns [from, to) of a marker row (columns of its box) to pixels, which points
// at column from. With constant arguments (the blitter's whole markers) the runs compile to
// plain stores.
[[gnu::always_inline]] inline void WriteMarkerRow(const MarkerRow& row, int from, int to,
                                                  std::uint32_t* pixels, std::uint32_t fill,
                                                  std::uint32_t outline) {
    const auto run = [&](int begin, int end, std::uint32_t value) {
        for (int x = std::max(begin, from); x < std::min(end, to); ++x) pixels[x - from] = value;
    };
    run(row.begin, row.fillBegin, outline);
    run(row.fillBegin, row.fillEnd, fill);
    run(row.fillEnd, row.end, outline);
}

}  // namespace morvik::chart
