#include "analysis/animation_frames.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "analysis/animation_timing.h"
#include "analysis/position_sink.h"
#include "analysis/projection.h"
#include "common/address_space_limit.h"
#include "common/animation_position.h"
#include "parallel/two_parts.h"

namespace morvik {
namespace {

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Every point of a frame is the formula's value for its own vector, for a data set one thread
// computes and for one split over two.
class AnimationFramesTest : public ::testing::TestWithParam<std::size_t> {
  protected:
    void SetUp() override {
        std::mt19937_64 random(9);
        std::normal_distribution<double> along(0, 5), across(0, 1);
        for (std::size_t i = 0; i < GetParam(); ++i) {
            const double a = along(random), b = across(random);
            vectors_.push_back({a - 0.5 * b, 0.5 * a + b});
        }
        xs_.assign(vectors_.size(), -1);
        ys_.assign(vectors_.size(), -1);
    }
    // The number of points whose position differs from expected(z) in any bit.
    template <class Expected>
    std::size_t Mismatches(const Expected& expected) const {
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < vectors_.size(); ++i) {
            const DataVector at = expected(vectors_[i]);
            mismatches += Bits(xs_[i]) != Bits(at.X) || Bits(ys_[i]) != Bits(at.Y);
        }
        return mismatches;
    }
    // bounds are, bit for bit, those of one pass over the frame's points in index order.
    void ExpectBoundsOfOnePass(const RunningBounds& bounds) const {
        RunningBounds expected;
        expected.Add(xs_, ys_);
        EXPECT_EQ(Bits(bounds.minX), Bits(expected.minX));
        EXPECT_EQ(Bits(bounds.maxX), Bits(expected.maxX));
        EXPECT_EQ(Bits(bounds.minY), Bits(expected.minY));
        EXPECT_EQ(Bits(bounds.maxY), Bits(expected.maxY));
    }
    // A step 6 frame from the zero-mean vectors, or from their new values computed once.
    RunningBounds Turn(bool fromNewValues, const Rotation& rotation) {
        if (!fromNewValues) return RotationFrame(pc_, vectors_, rotation, xs_, ys_);
        EXPECT_TRUE(newValues_.TryCompute(pc_, vectors_));
        return RotationFrame(newValues_.Values(), rotation, xs_, ys_);
    }
    RunningBounds LastFrame(bool fromNewValues) {
        if (!fromNewValues) return NewDataSetFrame(pc_, vectors_, xs_, ys_);
        EXPECT_TRUE(newValues_.TryCompute(pc_, vectors_));
        return NewDataSetFrame(newValues_.Values(), xs_, ys_);
    }
    const Eigenvector pc_{0x1.c9f25c5bfedd9p-1, 0x1.c9f25c5bfedd9p-2};
    NewValues newValues_;
    std::vector<DataVector> vectors_;
    std::vector<double> xs_, ys_;
};

TEST_P(AnimationFramesTest, ProjectionFramesMoveEachVectorOntoItsProjection) {
    for (int frame : {1, 17, kProjectionTiming.frames}) {
        SCOPED_TRACE(frame);
        ProjectionFrame(pc_, vectors_, frame, xs_, ys_);
        EXPECT_EQ(Mismatches([&](DataVector z) {
                      return test::AnimationPosition(z, ProjectionPoint(pc_, NewValue(pc_, z)),
                                                     frame);
                  }),
                  0u);
    }
}

TEST_P(AnimationFramesTest, FramesFromThePathsComputedOnceAreTheSame) {
    ProjectionPaths paths;
    ASSERT_TRUE(paths.TryCompute(pc_, vectors_));
    for (int frame : {1, 17, kProjectionTiming.frames}) {
        SCOPED_TRACE(frame);
        ProjectionFrame(paths.Paths(), vectors_, frame, xs_, ys_);
        EXPECT_EQ(Mismatches([&](DataVector z) {
                      return test::AnimationPosition(z, ProjectionPoint(pc_, NewValue(pc_, z)),
                                                     frame);
                  }),
                  0u);
    }
}

// Records the blocks a frame hands to its sink, checking each against the order it promises.
class BlockRecorder final : public PositionSink {
  public:
    BlockRecorder(std::size_t n, std::span<const double> xs, std::span<const double> ys)
        : xs_(xs),
          ys_(ys),
          next_{PartEnd(n, 0), PartEnd(n, 1)},
          begin_{PartBegin(n, 0), PartBegin(n, 1)} {}
    void Take(int part, std::size_t first, std::span<const double> xs,
              std::span<const double> ys) override {
        const auto p = static_cast<std::size_t>(part);
        // Each half's blocks from its end to its beginning, seen in the frame's own arrays.
        EXPECT_EQ(first + xs.size(), next_[p]);
        EXPECT_EQ(xs.data(), xs_.data() + first);
        EXPECT_EQ(ys.data(), ys_.data() + first);
        EXPECT_EQ(ys.size(), xs.size());
        EXPECT_FALSE(xs.empty());
        next_[p] = first;
    }
    bool CoveredAll() const { return next_ == begin_; }

  private:
    std::span<const double> xs_, ys_;
    std::array<std::size_t, 2> next_, begin_;
};

// With a sink the frame writes the same positions, and hands every one of them to the sink.
TEST_P(AnimationFramesTest, ProjectionFramesHandTheirPositionsToASink) {
    ProjectionPaths paths;
    ASSERT_TRUE(paths.TryCompute(pc_, vectors_));
    const std::size_t n = vectors_.size();
    std::vector<double> plainX(n), plainY(n);
    for (bool fromPaths : {false, true}) {
        SCOPED_TRACE(fromPaths);
        BlockRecorder recorder(n, xs_, ys_);
        if (fromPaths) {
            ProjectionFrame(paths.Paths(), vectors_, 7, plainX, plainY);
            ProjectionFrame(paths.Paths(), vectors_, 7, xs_, ys_, &recorder);
        } else {
            ProjectionFrame(pc_, vectors_, 7, plainX, plainY);
            ProjectionFrame(pc_, vectors_, 7, xs_, ys_, &recorder);
        }
        EXPECT_TRUE(recorder.CoveredAll());
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < n; ++i)
            mismatches += Bits(xs_[i]) != Bits(plainX[i]) || Bits(ys_[i]) != Bits(plainY[i]);
        EXPECT_EQ(mismatches, 0u);
    }
}

TEST_P(AnimationFramesTest, RotationFramesTurnEachNewValue) {
    for (bool fromNewValues : {false, true}) {
        for (double angle : {26.0, -3.0, 1.0}) {
            SCOPED_TRACE(testing::Message() << angle << (fromNewValues ? " kept" : ""));
            const Rotation rotation = RotationFor(angle);
            const RunningBounds bounds = Turn(fromNewValues, rotation);
            EXPECT_EQ(
                Mismatches([&](DataVector z) { return RotatedPoint(rotation, NewValue(pc_, z)); }),
                0u);
            ExpectBoundsOfOnePass(bounds);
        }
    }
}

TEST_P(AnimationFramesTest, TheLastFramePutsEachNewValueOnTheXAxis) {
    for (bool fromNewValues : {false, true}) {
        SCOPED_TRACE(fromNewValues ? "kept" : "");
        const RunningBounds bounds = LastFrame(fromNewValues);
        EXPECT_EQ(Mismatches([&](DataVector z) { return DataVector{NewValue(pc_, z), 0.0}; }), 0u);
        ExpectBoundsOfOnePass(bounds);
    }
}

// Zeros of both signs where each half begins and ends: the bounds a frame returns keep the
// sign that one pass in index order gives (the first of equal values), also when the two
// halves are merged. Angle 0 turns every point onto the X axis (Y = +0 or -0 by the sign of
// t), and a zero vector has t = -0 or +0.
TEST_P(AnimationFramesTest, BoundsKeepTheSignOfZeroOfOnePass) {
    const std::size_t n = vectors_.size();
    if (n == 0) return;
    const DataVector zeros[] = {{-0.0, -0.0}, {0.0, 0.0}, {-0.0, 0.0}};
    for (std::size_t at : {std::size_t{0}, n / 2 - (n > 1), n / 2, n - 1})
        vectors_[at] = zeros[at % 3];
    for (bool fromNewValues : {false, true}) {
        for (double angle : {0.0, -0.0, 1.0, -1.0, 45.0}) {
            SCOPED_TRACE(testing::Message() << angle << (fromNewValues ? " kept" : ""));
            ExpectBoundsOfOnePass(Turn(fromNewValues, RotationFor(angle)));
        }
    }
    // All points at the origin: every bound is a zero.
    for (DataVector& v : vectors_) v = zeros[&v - vectors_.data() < 2 ? 1 : 0];
    for (bool fromNewValues : {false, true}) {
        SCOPED_TRACE(fromNewValues ? "kept" : "");
        ExpectBoundsOfOnePass(Turn(fromNewValues, RotationFor(0)));
        ExpectBoundsOfOnePass(LastFrame(fromNewValues));
    }
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoThreads, AnimationFramesTest,
                         ::testing::Values(std::size_t{0}, std::size_t{5}, kTwoPartsMinimum + 3));

// Values kept per vector that find no room say so and hold nothing (the window then computes
// every frame anew); computed again with room, they are complete. Shown in a child whose address
// space may grow by 16 MiB, too little for the 64 MiB of paths or 32 MiB of new values of 4M
// vectors.
TEST(KeptPerVectorTest, WithoutRoomTheyAreNotKept) {
    if (const char* whyNot = test::WhyNoAddressSpaceLimit()) GTEST_SKIP() << whyNot;
    const std::vector<DataVector> vectors(std::size_t{4} << 20, DataVector{1.5, -2});
    const Eigenvector pc{0x1.c9f25c5bfedd9p-1, 0x1.c9f25c5bfedd9p-2};
    ProjectionPaths paths;
    NewValues newValues;
    const int code = test::RunWithAddressSpaceHeadroom(std::size_t{16} << 20, [&] {
        if (paths.TryCompute(pc, vectors)) return 1;
        if (!paths.Paths().empty()) return 2;
        if (newValues.TryCompute(pc, vectors)) return 3;
        if (!newValues.Values().empty()) return 4;
        return 0;
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(paths.TryCompute(pc, vectors));
    ASSERT_EQ(paths.Paths().size(), vectors.size());
    const DataVector path =
        ProjectionPath(vectors[0], ProjectionPoint(pc, NewValue(pc, vectors[0])));
    EXPECT_EQ(Bits(paths.Paths().back().X), Bits(path.X));
    EXPECT_EQ(Bits(paths.Paths().back().Y), Bits(path.Y));
}

}  // namespace
}  // namespace morvik
