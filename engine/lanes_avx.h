// Four units at a time, one in each lane of an AVX register, for processors
// and systems that run AVX (chosen at run time). AVX has no fused
// multiply-add: each operation is the 64-bit one of the scalar code, lane by
// lane, so each lane gets the same bits. Include only where the AVX target
// is on (network_avx.cpp).
#pragma once

#include <cstdint>

#include <immintrin.h>

#include "lanes_sse2.h"

struct AvxTarget;

struct Quads {
    static constexpr int kWidth = 4;
    // The two units that four at a time leave over, in the lower half.
    using Rest = Pairs<AvxTarget>;

    struct Doubles {
        __m256d v;
    };
    // All ones in a lane where a comparison holds, zeros elsewhere.
    struct Mask {
        __m256d v;
    };

    static Doubles all(double x) { return {_mm256_set1_pd(x)}; }
    static Doubles load(const double* at) { return {_mm256_load_pd(at)}; }
    static void store(double* at, Doubles x) { _mm256_store_pd(at, x.v); }
    static bool allOf(Mask m) { return _mm256_movemask_pd(m.v) == 15; }
    static Doubles magnitude(Doubles x) { return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), x.v)}; }

    // Truncation toward zero of values from 0 up to 2^31, as 64-bit floats
    // and as 32-bit slot numbers.
    static Doubles truncate(Doubles x, int32_t* slots) {
        const __m128i whole = _mm256_cvttpd_epi32(x.v);
        _mm_store_si128(reinterpret_cast<__m128i*>(slots), whole);
        return {_mm256_cvtepi32_pd(whole)};
    }
    static void storeSlots(int32_t* slots, Doubles wholeNumbers) {
        _mm_store_si128(reinterpret_cast<__m128i*>(slots), _mm256_cvttpd_epi32(wholeNumbers.v));
    }

    // memories[lane][slots[lane]] for each lane.
    static Doubles gather(double* const* memories, const int32_t* slots) {
        const __m128d low = _mm_loadh_pd(_mm_load_sd(memories[0] + slots[0]), memories[1] + slots[1]);
        const __m128d high = _mm_loadh_pd(_mm_load_sd(memories[2] + slots[2]), memories[3] + slots[3]);
        return {_mm256_insertf128_pd(_mm256_castpd128_pd256(low), high, 1)};
    }
    // memories[lane][slots[lane]] into lower and the slot after it into upper,
    // for slots below the memory's last.
    static void gatherPairs(double* const* memories, const int32_t* slots, Doubles& lower, Doubles& upper) {
        const __m256d evenLanes = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(memories[0] + slots[0])),
                                                       _mm_loadu_pd(memories[2] + slots[2]), 1);
        const __m256d oddLanes = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(memories[1] + slots[1])),
                                                      _mm_loadu_pd(memories[3] + slots[3]), 1);
        lower.v = _mm256_unpacklo_pd(evenLanes, oddLanes);
        upper.v = _mm256_unpackhi_pd(evenLanes, oddLanes);
    }
};

inline Quads::Doubles operator+(Quads::Doubles a, Quads::Doubles b) { return {_mm256_add_pd(a.v, b.v)}; }
inline Quads::Doubles operator-(Quads::Doubles a, Quads::Doubles b) { return {_mm256_sub_pd(a.v, b.v)}; }
inline Quads::Doubles operator*(Quads::Doubles a, Quads::Doubles b) { return {_mm256_mul_pd(a.v, b.v)}; }
// Ordered comparisons: false where a lane is not a number, as in the scalar code.
inline Quads::Mask operator>=(Quads::Doubles a, Quads::Doubles b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_GE_OQ)}; }
inline Quads::Mask operator<(Quads::Doubles a, Quads::Doubles b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)}; }
inline Quads::Mask operator&(Quads::Mask a, Quads::Mask b) { return {_mm256_and_pd(a.v, b.v)}; }
// The lane where the mask holds, +0 where it doesn't.
inline Quads::Doubles operator&(Quads::Mask m, Quads::Doubles x) { return {_mm256_and_pd(m.v, x.v)}; }
