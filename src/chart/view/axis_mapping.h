#pragma once
// Maps axis values to pixel positions and back, safely for any double range.

#include "analysis/extended.h"

namespace morvik::chart {

class AxisMapping {
  public:
    AxisMapping() = default;
    // minimum maps to pixelAtMin and maximum to pixelAtMax (the Y axis runs upwards, so its
    // pixelAtMin is the bottom row). A range of zero width maps its one value to the middle
    // between the two pixels and every other value far off any plot (so nothing outside the
    // range is drawn inside it); a range with a non-finite or reversed limit maps every finite
    // value to the middle.
    // Pixel positions are pixel centres; they may fall between pixels on a high-density canvas.
    AxisMapping(double minimum, double maximum, double pixelAtMin, double pixelAtMax);

    // The same range on a canvas with ratio device pixels per pixel: a pixel centre p lands on
    // the device position (p + 0.5) * ratio - 0.5. At ratio 1 this is the mapping itself.
    AxisMapping Scaled(double ratio) const;

    // ToPixel = base + (v * pre - offset) * scale. pre is 0.5 when maximum - minimum overflows a
    // double, so the difference never becomes infinite; a zero scale puts values at the middle.
    struct Terms {
        double base = 0, pre = 0, offset = 0, scale = 0;
        double ToPixel(double value) const {
            double pixel;
            ToPixels(value, pixel);
            return pixel;
        }
        // The same for one double or eight at once (__m512d, in the marker planning's vector
        // walk), so both map every value with the same operations. The build contracts no
        // product and sum into one fused operation (-ffp-contract=off), so they round alike.
        // Written to an out-parameter: returning a vector type from code built without AVX-512
        // would change the calling convention.
        template <class Values>
        void ToPixels(const Values& values, Values& pixels) const {
            pixels = base + (values * pre - offset) * scale;
        }
    };
    // The pixel position as a double: NaN for NaN, possibly far outside or infinite; callers
    // range-check before converting to int.
    double ToPixel(double value) const { return terms_.ToPixel(value); }
    // ToPixel's terms, for loops that map many values at once with the same operations.
    const Terms& PixelTerms() const { return terms_; }
    // The value at a pixel position, in the extended precision of the range arithmetic.
    Extended ToValue(double pixel) const;

    bool MapsAllToMiddle() const { return middle_; }
    double Minimum() const { return minimum_; }
    double Maximum() const { return maximum_; }
    double PixelAtMin() const { return pixelAtMin_; }
    double PixelAtMax() const { return pixelAtMax_; }

  private:
    // The terms of a range without width: value at the middle, everything else far off.
    void ExactValueOnly(double value, bool upwards);

    double minimum_ = 0, maximum_ = 0;
    double pixelAtMin_ = 0, pixelAtMax_ = 0;
    bool middle_ = true;
    Terms terms_;
};

// Pixel positions round to the nearest pixel (halves upwards) by adding kRoundingBias + 0.5
// and truncating: for |p| < 2^30 the sum is positive, where truncating is rounding down.
inline constexpr int kRoundingBias = 1 << 30;

// Rounds a pixel position already checked to lie well within the int range (|p| < 2^30).
inline int RoundPixel(double p) {
    return static_cast<int>(p + (kRoundingBias + 0.5)) - kRoundingBias;
}

}  // namespace morvik::chart
