// The two animations as the window runs them: each frame of ProjectionAnimation and
// RotationAnimation is the frame function's, with the values kept across frames or, when memory
// is short, without them; points that have no vector are left as they are.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "analysis/animation_frames.h"
#include "analysis/animation_timing.h"
#include "analysis/position_sink.h"
#include "analysis/projection.h"
#include "analysis/projection_animation.h"
#include "analysis/rotation.h"
#include "analysis/rotation_animation.h"
#include "common/address_space_limit.h"
#include "common/animation_position.h"
#include "parallel/two_parts.h"

namespace morvik {
namespace {

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// The one place a change of the animations' timing shows up in the tests: the window, the
// benchmarks and the other tests read the values by name.
TEST(AnimationTimingTest, TodaysFramesAndPauses) {
    EXPECT_EQ(kProjectionTiming.frames, 30);
    EXPECT_EQ(kProjectionTiming.pauseMs, 33);
    EXPECT_EQ(kProjectionLinesShownMs, 1000);
    EXPECT_EQ(kRotationFramePauseMs, 30);
}

// Counts the positions a frame hands to its sink.
class CountingSink final : public PositionSink {
  public:
    void Take(int, std::size_t, std::span<const double> xs, std::span<const double>) override {
        taken += xs.size();
    }
    std::atomic<std::size_t> taken = 0;
};

constexpr double kUntouched = -7;
// Points without a vector: none, or a few more than the vectors.
constexpr std::size_t kPointsBeyondTheVectors[] = {0, 3};

// Vectors for one thread and for two; the series' points, some maybe beyond the vectors,
// start as kUntouched.
class AnimationsTest : public ::testing::TestWithParam<std::size_t> {
  protected:
    void SetUp() override {
        std::mt19937_64 random(5);
        std::normal_distribution<double> along(0, 5), across(0, 1);
        for (std::size_t i = 0; i < GetParam(); ++i) {
            const double a = along(random), b = across(random);
            vectors_.push_back({a - 0.5 * b, 0.5 * a + b});
        }
        expectedX_.resize(vectors_.size());
        expectedY_.resize(vectors_.size());
    }
    void MakePoints(std::size_t beyond) {
        xs_.assign(vectors_.size() + beyond, kUntouched);
        ys_.assign(vectors_.size() + beyond, kUntouched);
    }
    // Points that differ in any bit from the expected frame, or were written beyond it.
    std::size_t Mismatches() const {
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < xs_.size(); ++i) {
            const bool hasVector = i < vectors_.size();
            const double x = hasVector ? expectedX_[i] : kUntouched;
            const double y = hasVector ? expectedY_[i] : kUntouched;
            mismatches += Bits(xs_[i]) != Bits(x) || Bits(ys_[i]) != Bits(y);
        }
        return mismatches;
    }
    // The bounds of all the points, one pass in index order.
    RunningBounds BoundsOfAll() const {
        RunningBounds bounds;
        bounds.Add(xs_, ys_);
        return bounds;
    }

    const Eigenvector pc_{0x1.c9f25c5bfedd9p-1, 0x1.c9f25c5bfedd9p-2};  // about 26.6 degrees
    std::vector<DataVector> vectors_;
    std::vector<double> xs_, ys_, expectedX_, expectedY_;
};

TEST_P(AnimationsTest, ProjectionFramesAreTheFrameFunctions) {
    for (std::size_t beyond : kPointsBeyondTheVectors) {
        MakePoints(beyond);
        const ProjectionAnimation animation(pc_, vectors_, xs_, ys_);
        EXPECT_TRUE(animation.KeepsPaths());
        for (int frame = 1; frame <= animation.Frames(); ++frame) {
            SCOPED_TRACE(testing::Message() << beyond << " beyond, frame " << frame);
            CountingSink sink;
            animation.Frame(frame)(&sink);
            ProjectionFrame(pc_, vectors_, frame, expectedX_, expectedY_);
            EXPECT_EQ(Mismatches(), 0u);
            EXPECT_EQ(sink.taken, vectors_.size());
        }
    }
}

TEST_P(AnimationsTest, RotationFramesAreTheFrameFunctions) {
    for (std::size_t beyond : kPointsBeyondTheVectors) {
        MakePoints(beyond);
        RotationAnimation animation(pc_, vectors_, xs_, ys_);
        EXPECT_TRUE(animation.KeepsNewValues());
        double angle = StartAngle(pc_);
        ASSERT_EQ(animation.Frames(), FrameCount(angle));
        // Bounds only of frames that wrote every point, bit for bit those of one pass.
        const auto expectBounds = [&](const std::optional<RunningBounds>& bounds) {
            ASSERT_EQ(bounds.has_value(), beyond == 0);
            if (!bounds) return;
            const RunningBounds expected = BoundsOfAll();
            EXPECT_EQ(Bits(bounds->minX), Bits(expected.minX));
            EXPECT_EQ(Bits(bounds->maxX), Bits(expected.maxX));
            EXPECT_EQ(Bits(bounds->minY), Bits(expected.minY));
            EXPECT_EQ(Bits(bounds->maxY), Bits(expected.maxY));
        };
        for (unsigned frame = 1; frame <= animation.Frames(); ++frame) {
            SCOPED_TRACE(testing::Message() << beyond << " beyond, frame " << frame);
            const std::optional<RunningBounds> bounds = animation.WriteNextFrame();
            angle = NextAngle(angle);
            RotationFrame(pc_, vectors_, RotationFor(angle), expectedX_, expectedY_);
            EXPECT_EQ(Mismatches(), 0u);
            expectBounds(bounds);
        }
        SCOPED_TRACE(testing::Message() << beyond << " beyond, final positions");
        const std::optional<RunningBounds> bounds = animation.WriteFinalPositions();
        NewDataSetFrame(pc_, vectors_, expectedX_, expectedY_);
        EXPECT_EQ(Mismatches(), 0u);
        expectBounds(bounds);
    }
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoThreads, AnimationsTest,
                         ::testing::Values(std::size_t{5}, kTwoPartsMinimum + 3));

// Without room for the values kept across frames, both animations compute each frame anew,
// with the same bits. Shown in a child whose address space may grow by 16 MiB, too little for
// the 144 MiB of paths or 72 MiB of new values of 9M vectors. (Both are larger than the 64 MiB
// a malloc arena reserves beforehand, which earlier tests may have left mostly free.)
TEST(AnimationsWithoutRoomTest, ComputeEveryFrameAnew) {
    if (const char* whyNot = test::WhyNoAddressSpaceLimit()) GTEST_SKIP() << whyNot;
    const Eigenvector pc{0x1.c9f25c5bfedd9p-1, 0x1.c9f25c5bfedd9p-2};
    std::vector<DataVector> vectors(std::size_t{9} << 20);
    for (std::size_t i = 0; i < vectors.size(); ++i)
        vectors[i] = {static_cast<double>(i) * 0.5 - 1e6, static_cast<double>(i % 1000) * 0.25};
    std::vector<double> xs(vectors.size()), ys(vectors.size());
    // Points that differ in any bit from position(z).
    const auto mismatches = [&](const auto& position) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < vectors.size(); ++i) {
            const DataVector at = position(vectors[i]);
            n += Bits(xs[i]) != Bits(at.X) || Bits(ys[i]) != Bits(at.Y);
        }
        return n;
    };
    const int code = test::RunWithAddressSpaceHeadroom(std::size_t{16} << 20, [&] {
        constexpr int kFrame = 7;
        const ProjectionAnimation projection(pc, vectors, xs, ys);
        if (projection.KeepsPaths()) return 1;
        projection.WriteFrame(kFrame);
        if (mismatches([&](DataVector z) {
                return test::AnimationPosition(z, ProjectionPoint(pc, NewValue(pc, z)), kFrame);
            }) != 0)
            return 2;
        RotationAnimation rotation(pc, vectors, xs, ys);
        if (rotation.KeepsNewValues()) return 3;
        rotation.WriteNextFrame();
        const Rotation turn = RotationFor(NextAngle(StartAngle(pc)));
        if (mismatches([&](DataVector z) { return RotatedPoint(turn, NewValue(pc, z)); }) != 0)
            return 4;
        rotation.WriteFinalPositions();
        if (mismatches([&](DataVector z) { return DataVector{NewValue(pc, z), 0.0}; }) != 0)
            return 5;
        return 0;
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace morvik
