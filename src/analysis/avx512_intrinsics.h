#pragma once
// The intrinsics for the functions marked MORVIK_AVX512_TARGET. For source files only: GCC's
// AVX-512 intrinsics fill their unused results with a self-initialised variable, which GCC
// itself then reports as maybe uninitialised, so that warning is off for the rest of the file.

#include "analysis/cpu_features.h"

#if MORVIK_HAS_AVX512_CODE
#include <immintrin.h>
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif
