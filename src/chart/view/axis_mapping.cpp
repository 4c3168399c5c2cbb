#include "chart/view/axis_mapping.h"

#include <algorithm>
#include <cmath>

#include "analysis/extended.h"

namespace morvik::chart {

AxisMapping::AxisMapping(double minimum, double maximum, double pixelAtMin, double pixelAtMax)
    : minimum_(minimum), maximum_(maximum), pixelAtMin_(pixelAtMin), pixelAtMax_(pixelAtMax) {
    const bool finite = std::isfinite(minimum) && std::isfinite(maximum);
    middle_ = !finite || !(maximum > minimum) || pixelAtMin == pixelAtMax;
    if (middle_) {
        terms_.base = (pixelAtMin + pixelAtMax) / 2;
        if (finite && minimum == maximum) ExactValueOnly(minimum, pixelAtMax >= pixelAtMin);
        return;
    }
    terms_.pre = std::isfinite(maximum - minimum) ? 1.0 : 0.5;
    terms_.offset = minimum * terms_.pre;
    terms_.scale = (pixelAtMax - pixelAtMin) / (maximum * terms_.pre - terms_.offset);
    terms_.base = pixelAtMin;
}

void AxisMapping::ExactValueOnly(double value, bool upwards) {
    // v * pre is exact near the value, since pre is a power of two; it lies in [1, 2) in
    // magnitude (or below 1 for zero and subnormals, whose steps become 2^-52), so any other
    // value differs from it by at least 2^-53 and lands at least 2^31 pixels from the middle,
    // or at an infinite position. The value itself lands exactly on the middle.
    constexpr int kFarExponent = 84;
    const int exponent = value == 0 ? -1022 : std::max(std::ilogb(value), -1022);
    terms_.pre = std::ldexp(1.0, exponent == -1022 ? 1022 : -exponent);
    terms_.offset = value * terms_.pre;
    terms_.scale = std::ldexp(upwards ? 1.0 : -1.0, kFarExponent);
}

AxisMapping AxisMapping::Scaled(double ratio) const {
    if (ratio == 1) return *this;
    return AxisMapping(minimum_, maximum_, (pixelAtMin_ + 0.5) * ratio - 0.5,
                       (pixelAtMax_ + 0.5) * ratio - 0.5);
}

Extended AxisMapping::ToValue(double pixel) const {
    if (middle_) return (Extended(minimum_) + maximum_) / 2;
    const Extended width = Extended(maximum_) - minimum_;
    return minimum_ +
           (Extended(pixel) - pixelAtMin_) * width / (Extended(pixelAtMax_) - pixelAtMin_);
}

}  // namespace morvik::chart
