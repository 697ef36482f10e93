// Two units at a time, one in each lane of an SSE2 register: every machine
// the plug-in runs on has these. Each operation is the 64-bit one of the
// scalar code, lane by lane, so each lane gets the same bits.
#pragma once

#include <cstdint>

#include <emmintrin.h>

struct Pairs {
    static constexpr int kWidth = 2;

    struct Doubles {
        __m128d v;
    };
    // All ones in a lane where a comparison holds, zeros elsewhere.
    struct Mask {
        __m128d v;
    };

    static Doubles all(double x) { return {_mm_set1_pd(x)}; }
    static Doubles load(const double* at) { return {_mm_load_pd(at)}; }
    static void store(double* at, Doubles x) { _mm_store_pd(at, x.v); }
    static bool allOf(Mask m) { return _mm_movemask_pd(m.v) == 3; }
    static Doubles magnitude(Doubles x) { return {_mm_andnot_pd(_mm_set1_pd(-0.0), x.v)}; }

    // Whole numbers of a lane from 0 up to 2^31, as 32-bit slot numbers.
    static void storeSlots(int32_t* at, Doubles wholeNumbers) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_cvttpd_epi32(wholeNumbers.v));
    }
    // Truncation toward zero, as a conversion to a 32-bit integer and back.
    static Doubles truncate(Doubles x) { return {_mm_cvtepi32_pd(_mm_cvttpd_epi32(x.v))}; }

    // memories[lane][slots[lane]] for each lane.
    static Doubles gather(double* const* memories, const int32_t* slots) {
        return {_mm_loadh_pd(_mm_load_sd(memories[0] + slots[0]), memories[1] + slots[1])};
    }
    // memories[lane][slots[lane]] into lower and the slot after it into upper,
    // for slots below the memory's last.
    static void gatherPairs(double* const* memories, const int32_t* slots, Doubles& lower, Doubles& upper) {
        const __m128d first = _mm_loadu_pd(memories[0] + slots[0]);
        const __m128d second = _mm_loadu_pd(memories[1] + slots[1]);
        lower.v = _mm_unpacklo_pd(first, second);
        upper.v = _mm_unpackhi_pd(first, second);
    }
};

inline Pairs::Doubles operator+(Pairs::Doubles a, Pairs::Doubles b) { return {_mm_add_pd(a.v, b.v)}; }
inline Pairs::Doubles operator-(Pairs::Doubles a, Pairs::Doubles b) { return {_mm_sub_pd(a.v, b.v)}; }
inline Pairs::Doubles operator*(Pairs::Doubles a, Pairs::Doubles b) { return {_mm_mul_pd(a.v, b.v)}; }
inline Pairs::Mask operator>=(Pairs::Doubles a, Pairs::Doubles b) { return {_mm_cmpge_pd(a.v, b.v)}; }
inline Pairs::Mask operator<(Pairs::Doubles a, Pairs::Doubles b) { return {_mm_cmplt_pd(a.v, b.v)}; }
inline Pairs::Mask operator<=(Pairs::Doubles a, Pairs::Doubles b) { return {_mm_cmple_pd(a.v, b.v)}; }
inline Pairs::Mask operator&(Pairs::Mask a, Pairs::Mask b) { return {_mm_and_pd(a.v, b.v)}; }
// The lane where the mask holds, +0 where it doesn't.
inline Pairs::Doubles operator&(Pairs::Mask m, Pairs::Doubles x) { return {_mm_and_pd(m.v, x.v)}; }
