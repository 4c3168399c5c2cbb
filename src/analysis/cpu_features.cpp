/*
 * Asks the processor, once, whether it offers every feature MORVIK_AVX512_TARGET code is compiled
 * for; builds without that code answer false.
 */
#include "analysis/cpu_features.h"

namespace morvik::cpu {

bool HasAvx512() {
#if MORVIK_HAS_AVX512_CODE
    // A function-local static, so the query runs on the first call only.
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi") &&
               __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") &&
               __builtin_cpu_supports("popcnt");
    }();
    return available;
#else
    return false;
#endif
}

}  // namespace morvik::cpu
