#include "chart/model/point_survey.h"

#include <cstdint>
#include <cstring>
#include <functional>

#include "analysis/avx512_intrinsics.h"
#include "parallel/two_parts.h"

namespace morvik::chart {
namespace {

#if MORVIK_HAS_AVX512_CODE

// The lane that comes first by before (std::less: the smallest). Not GCC's reduction
// intrinsics: they start from values that it then warns about as uninitialised.
template <class Value, class Lanes, class Before>
MORVIK_AVX512_TARGET Value FirstLane(Lanes lanes, Before before) {
    static_assert(sizeof(Lanes) == 8 * sizeof(Value));
    Value values[8];
    std::memcpy(values, &lanes, sizeof values);
    Value first = values[0];
    for (const Value v : values) first = before(v, first) ? v : first;
    return first;
}

// Takes the vectors of a block eight at a time into survey, where that gives exactly what taking
// them one by one gives: when no X is NaN (so the first X, the order and the last X need no
// skipping) and no bound of the block is zero (of values that compare equal, only +0 and -0
// differ, and which of them a bound keeps depends on the order in which the lanes met them).
// Otherwise returns false and leaves survey as it was. Takes a multiple of eight vectors.
MORVIK_AVX512_TARGET bool TryTakeEightAtATime(PointsSurvey& survey,
                                              std::span<const DataVector> block) {
    const __m512d infinity = _mm512_set1_pd(std::numeric_limits<double>::infinity());
    const __m512d negativeInfinity = _mm512_set1_pd(-std::numeric_limits<double>::infinity());
    const __m512d zero = _mm512_setzero_pd();
    const __m512i sign = _mm512_set1_epi64(static_cast<long long>(std::uint64_t{1} << 63));
    // The X (even doubles) and Y (odd doubles) of eight vectors from two registers of four.
    const __m512i evens = _mm512_setr_epi64(0, 2, 4, 6, 8, 10, 12, 14);
    const __m512i odds = _mm512_setr_epi64(1, 3, 5, 7, 9, 11, 13, 15);
    __m512d minX = infinity, maxX = negativeInfinity, minY = infinity, maxY = negativeInfinity;
    // Each X is compared with the one before it, the first with the last X taken before.
    __m512d previous = _mm512_set1_pd(survey.x.lastX);
    __mmask8 nan = 0, negativeZero = 0, descending = 0, positiveZeroY = 0, negativeZeroY = 0;
    const double* values = &block.data()->X;
    for (std::size_t i = 0; i < block.size(); i += 8) {
        const __m512d low = _mm512_loadu_pd(values + 2 * i);
        const __m512d high = _mm512_loadu_pd(values + 2 * i + 8);
        const __m512d x = _mm512_permutex2var_pd(low, evens, high);
        const __m512d y = _mm512_permutex2var_pd(low, odds, high);
        const __m512i xBits = _mm512_castpd_si512(x);
        nan |= _mm512_cmp_pd_mask(x, x, _CMP_UNORD_Q);
        negativeZero |= _mm512_cmpeq_epi64_mask(xBits, sign);
        const __m512d before =
            _mm512_castsi512_pd(_mm512_alignr_epi64(xBits, _mm512_castpd_si512(previous), 7));
        descending |= _mm512_cmp_pd_mask(x, before, _CMP_LT_OQ);
        previous = x;
        // A bound moves only to a value strictly beyond it, as in RunningBounds.
        minX = _mm512_mask_mov_pd(minX, _mm512_cmp_pd_mask(x, minX, _CMP_LT_OQ), x);
        maxX = _mm512_mask_mov_pd(maxX, _mm512_cmp_pd_mask(x, maxX, _CMP_GT_OQ), x);
        minY = _mm512_mask_mov_pd(minY, _mm512_cmp_pd_mask(y, minY, _CMP_LT_OQ), y);
        maxY = _mm512_mask_mov_pd(maxY, _mm512_cmp_pd_mask(y, maxY, _CMP_GT_OQ), y);
        const __mmask8 zeroY = _mm512_cmp_pd_mask(y, zero, _CMP_EQ_OQ);
        const __mmask8 signedY = _mm512_test_epi64_mask(_mm512_castpd_si512(y), sign);
        negativeZeroY |= zeroY & signedY;
        positiveZeroY |= zeroY & ~signedY;
    }
    RunningBounds bounds;
    bounds.minX = FirstLane<double>(minX, std::less<>());
    bounds.maxX = FirstLane<double>(maxX, std::greater<>());
    bounds.minY = FirstLane<double>(minY, std::less<>());
    bounds.maxY = FirstLane<double>(maxY, std::greater<>());
    if (nan != 0 || bounds.minX == 0 || bounds.maxX == 0 || bounds.minY == 0 || bounds.maxY == 0)
        return false;

    XOrderSurvey& x = survey.x;
    // Without NaN the keys keep the order of the values: the extreme keys are the bounds' keys.
    const std::uint64_t lowest = OrderedKey(bounds.minX), highest = OrderedKey(bounds.maxX);
    if (lowest < x.lowestKey) x.lowestKey = lowest;
    if (highest > x.highestKey) x.highestKey = highest;
    x.negativeZero |= negativeZero != 0;
    x.ascending &= descending == 0;
    if (x.firstX != x.firstX) x.firstX = block.front().X;
    x.lastX = block.back().X;
    survey.count += block.size();
    survey.bounds.Merge(bounds);
    survey.positiveZeroY |= positiveZeroY != 0;
    survey.negativeZeroY |= negativeZeroY != 0;
    return true;
}

#else

bool TryTakeEightAtATime(PointsSurvey&, std::span<const DataVector>) {
    return false;
}

#endif

}  // namespace

void PointsSurvey::Merge(const PointsSurvey& later) {
    count += later.count;
    x.Merge(later.x);
    bounds.Merge(later.bounds);
    positiveZeroY |= later.positiveZeroY;
    negativeZeroY |= later.negativeZeroY;
}

std::optional<RunningBounds> PointsSurvey::SortedBounds() const {
    const bool bothZeros = positiveZeroY && negativeZeroY;
    if (bothZeros && (bounds.minY == 0 || bounds.maxY == 0)) return std::nullopt;
    return bounds;
}

PointsSurvey SurveyPoints(std::span<const DataVector> points) {
    // The halves taken as a reading in two parts takes them.
    const std::size_t n = points.size();
    ReadingSurvey survey;
    RunInTwoParts(n >= kTwoPartsMinimum, [&](int part) {
        survey.Take(part,
                    points.subspan(PartBegin(n, part), PartEnd(n, part) - PartBegin(n, part)));
    });
    return survey.Result();
}

void ReadingSurvey::Start(int) {
    parts_ = {};
}

void ReadingSurvey::Take(int part, std::span<const DataVector> block) {
    // On a copy: the two parts' surveys are taken on two threads at once, and the copy keeps
    // the loop's writes off the memory the other thread may share a cache line with.
    PointsSurvey survey = parts_[static_cast<std::size_t>(part)];
    const std::span<const DataVector> wide = block.first(wide_ ? block.size() / 8 * 8 : 0);
    const bool tookWide = !wide.empty() && TryTakeEightAtATime(survey, wide);
    for (const DataVector v : block.subspan(tookWide ? wide.size() : 0)) survey.Take(v);
    parts_[static_cast<std::size_t>(part)] = survey;
}

void ReadingSurvey::Discard(int part) {
    parts_[static_cast<std::size_t>(part)] = {};
}

PointsSurvey ReadingSurvey::Result() const {
    PointsSurvey all = parts_[0];
    all.Merge(parts_[1]);
    return all;
}

}  // namespace morvik::chart
