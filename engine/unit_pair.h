// Two units advanced and read at once, one in each lane of an SSE2 register.
// Lane by lane these are the operations of DelayUnit::advanceAndRead in the
// same order, so each unit gets the same bits; where a lane leaves the ranges
// that the shortcuts hold for, the units take the general road.
#pragma once

#include "delay_unit.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace unit_pair {

// The low lane takes a and the high lane takes b. Every pair in this file keeps unit a in the low
// lane.
inline __m128d load(const double& a, const double& b) { return _mm_loadh_pd(_mm_load_sd(&a), &b); }

// Writes the low lane to a and the high lane to b, the inverse of load.
inline void store(__m128d pair, double& a, double& b) {
    _mm_storel_pd(&a, pair);
    _mm_storeh_pd(&b, pair);
}

}  // namespace unit_pair

inline void advanceAndReadPair(DelayUnit& a, DelayUnit& b, int32_t bufferLength, double& readA, double& readB) {
    using namespace unit_pair;
    const __m128d zero = _mm_setzero_pd();
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d two = _mm_set1_pd(2.0);
    const __m128d half = _mm_set1_pd(0.5);

    const __m128d advanced = _mm_add_pd(load(a.phase, b.phase), load(a.phaseIncrement, b.phaseIncrement));
    // Nothing has been stored yet. When either advanced phase is below 0, at or above 2, or not a
    // number, both units run the scalar path from their untouched state.
    if (_mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(advanced, zero), _mm_cmplt_pd(advanced, two))) != 3) {
        readA = a.advanceAndRead(bufferLength);
        readB = b.advanceAndRead(bufferLength);
        return;
    }
    // Subtracting 0 leaves a lane below 1 as it is.
    const __m128d phase = _mm_sub_pd(advanced, _mm_and_pd(_mm_cmpge_pd(advanced, one), one));
    store(phase, a.phase, b.phase);
    // arc runs from −1 up to just below 1 as phase runs over [0, 1).
    const __m128d arc = _mm_sub_pd(_mm_add_pd(phase, phase), one);
    // Clearing the sign bit gives |arc|.
    const __m128d magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), arc);
    // 4·arc·(1 − |arc|) is made of two parabola halves: arc 0.5 gives 1, arc −0.5 gives −1, and
    // arc 0 gives 0.
    const __m128d s = _mm_mul_pd(_mm_mul_pd(_mm_set1_pd(4.0), arc), _mm_sub_pd(one, magnitude));
    // Maps s from [−1, 1] onto [0, 1].
    const __m128d m = _mm_add_pd(_mm_mul_pd(s, half), half);

    a.writeIndex = nextSlot(a.writeIndex, bufferLength);
    b.writeIndex = nextSlot(b.writeIndex, bufferLength);
    // The guard keeps the prefetched address inside the buffer, and the second argument asks for a
    // write.
    if (a.writeIndex + 64 < bufferLength) __builtin_prefetch(a.buffer.get() + a.writeIndex + 64, 1);
    if (b.writeIndex + 64 < bufferLength) __builtin_prefetch(b.buffer.get() + b.writeIndex + 64, 1);

    const __m128d length = load(a.length, b.length);
    // delay = length − m·depth·length + 1. For length 1000, depth 0.5 and m 1 it is 501.
    const __m128d delay = _mm_add_pd(_mm_sub_pd(length, _mm_mul_pd(_mm_mul_pd(m, load(a.depth, b.depth)), length)), one);
    const __m128d n = _mm_set1_pd(bufferLength);
    // Packs the two write indices into the low two 32-bit lanes and converts them, with a in the
    // low lane.
    const __m128d slot = _mm_cvtepi32_pd(_mm_unpacklo_epi32(_mm_cvtsi32_si128(a.writeIndex), _mm_cvtsi32_si128(b.writeIndex)));
    const __m128d position = _mm_add_pd(_mm_sub_pd(n, delay), slot);
    // Phase and write index are already stored, so when either position lies outside [0,
    // 2·bufferLength) or is not a number, only the read falls back, for both lanes.
    if (_mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(position, zero), _mm_cmplt_pd(position, _mm_add_pd(n, n)))) != 3) {
        double p[2];
        _mm_storeu_pd(p, position);
        readA = readInterpolated(libraryFmod(p[0], bufferLength), a.buffer.get(), bufferLength);
        readB = readInterpolated(libraryFmod(p[1], bufferLength), b.buffer.get(), bufferLength);
        return;
    }
    // One subtraction of n wraps [0, 2n) into [0, n). With n 176400, delay 501 and slot 700, the
    // position 176599 becomes 199.
    const __m128d within = _mm_sub_pd(position, _mm_and_pd(_mm_cmpge_pd(position, n), n));
    // Truncation equals floor here because within is never negative.
    const __m128i below = _mm_cvttpd_epi32(within);
    const __m128d fraction = _mm_sub_pd(within, _mm_cvtepi32_pd(below));
    const int32_t a0 = _mm_cvtsi128_si32(below);
    const int32_t b0 = _mm_cvtsi128_si32(_mm_shuffle_epi32(below, 1));
    // The upper neighbour of the last slot is slot 0.
    const int32_t a1 = a0 + 1 < bufferLength ? a0 + 1 : 0;
    const int32_t b1 = b0 + 1 < bufferLength ? b0 + 1 : 0;
    const __m128d upper = load(a.buffer[a1], b.buffer[b1]);
    const __m128d lower = load(a.buffer[a0], b.buffer[b0]);
    // A fraction of 0.25 between lower 2 and upper 6 gives 0.25·6 + 0.75·2 = 3.
    store(_mm_add_pd(_mm_mul_pd(fraction, upper), _mm_mul_pd(_mm_sub_pd(one, fraction), lower)), readA, readB);
}

#else

// Without SSE2 the pair is two scalar calls, a before b.
inline void advanceAndReadPair(DelayUnit& a, DelayUnit& b, int32_t bufferLength, double& readA, double& readB) {
    readA = a.advanceAndRead(bufferLength);
    readB = b.advanceAndRead(bufferLength);
}

#endif
