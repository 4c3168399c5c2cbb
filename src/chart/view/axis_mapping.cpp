#include "chart/view/axis_mapping.h"

#include <cmath>

#include "analysis/extended.h"

namespace morvik::chart {

AxisMapping::AxisMapping(double minimum, double maximum, double pixelAtMin, double pixelAtMax)
    : minimum_(minimum), maximum_(maximum), pixelAtMin_(pixelAtMin), pixelAtMax_(pixelAtMax) {
    const bool finite = std::isfinite(minimum) && std::isfinite(maximum);
    middle_ = !finite || !(maximum > minimum) || pixelAtMin == pixelAtMax;
    if (middle_) {
        terms_.base = (pixelAtMin + pixelAtMax) / 2;
        return;
    }
    terms_.pre = std::isfinite(maximum - minimum) ? 1.0 : 0.5;
    terms_.offset = minimum * terms_.pre;
    terms_.scale = (pixelAtMax - pixelAtMin) / (maximum * terms_.pre - terms_.offset);
    terms_.base = pixelAtMin;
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
