#pragma once
// Which vector instructions this processor offers the few loops written for them. Everything
// else, and every result, is the same on any processor.

// Marks a function compiled for AVX-512 (F, BW, VL, VBMI with BMI2 and POPCNT); call it only
// when HasAvx512() is true. Empty where the compiler or processor family has none.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define MORVIK_HAS_AVX512_CODE 1
#define MORVIK_AVX512_TARGET \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,bmi,bmi2,popcnt")))
#else
#define MORVIK_HAS_AVX512_CODE 0
#define MORVIK_AVX512_TARGET
#endif

namespace morvik::cpu {

// True when this build has AVX-512 code and this processor (and its system) runs it. Asked of
// the processor once. Under valgrind, which does not emulate AVX-512, it is false.
bool HasAvx512();

}  // namespace morvik::cpu
