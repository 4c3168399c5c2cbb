#include "chart/view/marker_planning.h"

#include "analysis/avx512_intrinsics.h"

namespace morvik::chart {

namespace {

// Keeps key unless seen: it is written whether kept or not, without a branch on that. That
// follows the data, so a branch would often be mispredicted.
inline void KeepCentre(std::int32_t key, std::int32_t* out, std::uint8_t* seen, std::size_t& kept) {
    out[kept] = key;
    kept += seen[key] ^ 1u;
    seen[key] = 1;
}

// One point of the walk: the scalar walk's step, and the vector walk's for its last few points.
inline void TakePoint(const CentreGrid& grid, double x, double y, std::int32_t* out,
                      std::uint8_t* seen, std::size_t& kept) {
    std::int32_t key;
    if (grid.Offset(x, y, key)) KeepCentre(key, out, seen, kept);
}

}  // namespace

std::size_t WalkCentres(const CentreGrid& grid, const double* xs, const double* ys,
                        std::size_t count, std::int32_t* out, std::uint8_t* seen) {
    // The grid in a local: the byte stores may alias anything reached through a reference,
    // which would then be loaded again for every point.
    const CentreGrid g = grid;
    std::size_t kept = 0;
    for (std::size_t i = count; i-- > 0;) TakePoint(g, xs[i], ys[i], out, seen, kept);
    return kept;
}

#if MORVIK_HAS_AVX512_CODE

// In two stages a block at a time. First the centres of eight points at a time are mapped,
// range-checked and rounded in vector registers with the scalar operations' exact steps, and those
// inside the area are packed into a small buffer in index order. Then the buffer is walked
// backwards, keeping centres. Kept apart, the two stages each run at their own pace: the keeping,
// whose loads and stores land all over the covered map, no longer waits on the vector work of every
// eighth point.
MORVIK_AVX512_TARGET std::size_t WalkCentresWide(const CentreGrid& grid, const double* xs,
                                                 const double* ys, std::size_t count,
                                                 std::int32_t* out, std::uint8_t* seen) {
    // A block's centres fit the core's first-level cache beside the points just written.
    constexpr std::size_t kBlockGroups = 256;
    const CentreGrid w = grid;
    const __m512d loX = _mm512_set1_pd(w.loX), hiX = _mm512_set1_pd(w.hiX);
    const __m512d loY = _mm512_set1_pd(w.loY), hiY = _mm512_set1_pd(w.hiY);
    // RoundPixel's steps; the bias comes off with the area's corner.
    const __m512d bias = _mm512_set1_pd(kRoundingBias + 0.5);
    const __m256i left = _mm256_set1_epi32(kRoundingBias + w.left);
    const __m256i top = _mm256_set1_epi32(kRoundingBias + w.top);
    const __m256i width = _mm256_set1_epi32(static_cast<int>(w.width));
    const __m256i height = _mm256_set1_epi32(static_cast<int>(w.height));
    // Eight more than a block holds: each group's store writes all eight lanes.
    alignas(64) std::int32_t keys[kBlockGroups * 8 + 8];
    std::size_t kept = 0;
    std::size_t end = count;
    while (end >= 8) {
        const std::size_t begin = end - 8 * std::min(kBlockGroups, end / 8);
        std::size_t found = 0;
        for (std::size_t i = begin; i < end; i += 8) {
            __m512d px, py;
            w.x.ToPixels(_mm512_loadu_pd(xs + i), px);
            w.y.ToPixels(_mm512_loadu_pd(ys + i), py);
            const __mmask8 inside =
                _mm512_cmp_pd_mask(px, loX, _CMP_GT_OQ) & _mm512_cmp_pd_mask(px, hiX, _CMP_LT_OQ) &
                _mm512_cmp_pd_mask(py, loY, _CMP_GT_OQ) & _mm512_cmp_pd_mask(py, hiY, _CMP_LT_OQ);
            // Lanes outside convert to anything; they are masked out below.
            const __m256i cx = _mm256_sub_epi32(_mm512_cvttpd_epi32(_mm512_add_pd(px, bias)), left);
            const __m256i cy = _mm256_sub_epi32(_mm512_cvttpd_epi32(_mm512_add_pd(py, bias)), top);
            const __mmask8 inArea = _mm256_mask_cmplt_epu32_mask(inside, cx, width) &
                                    _mm256_cmplt_epu32_mask(cy, height);
            const __m256i key = _mm256_add_epi32(_mm256_mullo_epi32(cy, width), cx);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(keys + found),
                                _mm256_maskz_compress_epi32(inArea, key));
            found += static_cast<std::size_t>(_mm_popcnt_u32(inArea));
        }
        // Sixteen centres at a time, from the last: once most of the area is covered, all
        // sixteen often are, and then nothing changes and nothing needs keeping. A dword
        // gathered at a centre's byte holds its covered byte lowest.
        std::size_t k = found;
        for (; k >= 16; k -= 16) {
            const __m512i sixteen = _mm512_loadu_si512(keys + k - 16);
            const __m512i covered = _mm512_i32gather_epi32(sixteen, seen, 1);
            if (_mm512_testn_epi32_mask(covered, _mm512_set1_epi32(0xFF)) == 0) continue;
            for (std::size_t j = k; j-- > k - 16;) KeepCentre(keys[j], out, seen, kept);
        }
        while (k-- > 0) KeepCentre(keys[k], out, seen, kept);
        end = begin;
    }
    while (end-- > 0) TakePoint(w, xs[end], ys[end], out, seen, kept);
    return kept;
}

#else

std::size_t WalkCentresWide(const CentreGrid& grid, const double* xs, const double* ys,
                            std::size_t count, std::int32_t* out, std::uint8_t* seen) {
    return WalkCentres(grid, xs, ys, count, out, seen);
}

#endif

}  // namespace morvik::chart
