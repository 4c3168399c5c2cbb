#pragma once
// The smallest and largest X and Y of points taken in index order, as the chart's automatic
// axes need them. A value replaces a bound only when it lies strictly beyond it: NaN never
// becomes a bound, and of values that compare equal (+0 and -0) the first one stays. Parts of a
// sequence taken separately and merged in index order give exactly the bounds of one pass.

#include <limits>
#include <span>

namespace morvik {

struct RunningBounds {
    double minX = std::numeric_limits<double>::infinity(), maxX = -minX;
    double minY = minX, maxY = -minX;

    // True while no X or no Y other than NaN has been taken.
    bool Empty() const { return !(minX <= maxX && minY <= maxY); }

    void AddX(double x) {
        if (x < minX) minX = x;
        if (x > maxX) maxX = x;
    }
    void AddY(double y) {
        if (y < minY) minY = y;
        if (y > maxY) maxY = y;
    }
    void Add(double x, double y) {
        AddX(x);
        AddY(y);
    }
    void Add(std::span<const double> xs, std::span<const double> ys) {
        for (double x : xs) AddX(x);
        for (double y : ys) AddY(y);
    }
    // Takes the bounds of the points that follow these in index order.
    void Merge(const RunningBounds& later) {
        if (later.minX < minX) minX = later.minX;
        if (later.maxX > maxX) maxX = later.maxX;
        if (later.minY < minY) minY = later.minY;
        if (later.maxY > maxY) maxY = later.maxY;
    }
};

}  // namespace morvik
