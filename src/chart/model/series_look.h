#pragma once
// How the four series look: colours, pens and point markers as model data. Every colour and
// size of the chart is named once here; the drawing, the tests and the benchmarks read these
// names.

#include <cstdint>

namespace morvik::chart {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

enum class LineStyle { Solid, Dot };

// The outline of a point marker. The drawing turns a shape into pixel rows in one place,
// MarkerRowOf (chart/view/marker_rows.h); a new shape is a value here, its case there, and the
// cases the compiler then asks for (the blitter's fast whole markers, the tests' reference).
enum class MarkerShape {
    Square,  // 2 size + 1 pixels wide and high, centred on the point
};

// The marker size of both point series until SetPointSize changes it.
inline constexpr int kStartMarkerSize = 4;

// A point series' markers. size is half the marker's side less the centre pixel (HorizSize =
// VertSize); sizes below 1 are not taken.
struct MarkerStyle {
    MarkerShape shape = MarkerShape::Square;
    int size = kStartMarkerSize;
    Rgb fill;
    Rgb outline;  // one pixel wide
    friend bool operator==(const MarkerStyle&, const MarkerStyle&) = default;
};

// A series' look: the colour of its line or arrows (a point series has one too, hidden by its
// markers' fill), its pen, and its markers (drawn by point series only).
struct SeriesLook {
    Rgb colour;
    LineStyle pen = LineStyle::Solid;
    MarkerStyle marker;
};

// The colours, each by its role.
inline constexpr Rgb kDataPointColour{0, 128, 255};         // Series1's marker fill
inline constexpr Rgb kProjectionPointColour{0, 255, 0};     // Series3's marker fill (lime)
inline constexpr Rgb kMarkerOutlineColour{0, 0, 0};         // both point series' outline
inline constexpr Rgb kPrincipalComponentColour{255, 0, 0};  // Series2's dotted line (red)
inline constexpr Rgb kProjectionLineColour{255, 128, 0};    // Series4's arrows (orange)
// Colours the chart keeps but never shows: the point series' own colours (their markers' fill
// covers them) and the arrow heads' fill (heads of one pixel show only their outline).
inline constexpr Rgb kDataSeriesColour{255, 0, 0};
inline constexpr Rgb kProjectionSeriesColour{0, 128, 0};
inline constexpr Rgb kArrowHeadFill{255, 255, 255};

// The arrow heads' size: one pixel, so each arrow shows as a plain line.
inline constexpr int kArrowHeadSize = 1;

// The four series as the chart starts.
inline constexpr SeriesLook kSeries1Look{
    kDataSeriesColour,
    LineStyle::Solid,
    {MarkerShape::Square, kStartMarkerSize, kDataPointColour, kMarkerOutlineColour}};
inline constexpr SeriesLook kSeries2Look{kPrincipalComponentColour, LineStyle::Dot, {}};
inline constexpr SeriesLook kSeries3Look{
    kProjectionSeriesColour,
    LineStyle::Solid,
    {MarkerShape::Square, kStartMarkerSize, kProjectionPointColour, kMarkerOutlineColour}};
inline constexpr SeriesLook kSeries4Look{
    kProjectionLineColour,
    LineStyle::Solid,
    {MarkerShape::Square, kArrowHeadSize, kArrowHeadFill, kProjectionLineColour}};

}  // namespace morvik::chart
