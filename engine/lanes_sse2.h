// Two units at a time, one in each lane of an SSE2 register: every machine
// the plug-in runs on has these. Each operation is the 64-bit one of the
// scalar code, lane by lane, so each lane gets the same bits.
//
// Target names the file that compiles them: the AVX file takes two lanes for
// the units that four at a time leave over, compiled for its own target, and
// the distinct types keep the two copies apart.
#pragma once

#include <cstdint>

#include <emmintrin.h>

template <class Target>
struct PairDoubles {
    __m128d v;
};

// All ones in a lane where a comparison holds, zeros elsewhere.
template <class Target>
struct PairMask {
    __m128d v;
};

template <class Target>
struct Pairs {
    static constexpr int kWidth = 2;
    using Doubles = PairDoubles<Target>;
    using Mask = PairMask<Target>;
    using Rest = Pairs;  // two at a time leave no unit over

    static Doubles all(double x) { return {_mm_set1_pd(x)}; }
    static Doubles load(const double* at) { return {_mm_load_pd(at)}; }
    static void store(double* at, Doubles x) { _mm_store_pd(at, x.v); }
    static bool allOf(Mask m) { return _mm_movemask_pd(m.v) == 3; }
    static Doubles magnitude(Doubles x) { return {_mm_andnot_pd(_mm_set1_pd(-0.0), x.v)}; }

    // Truncation toward zero of values from 0 up to 2^31, as 64-bit floats
    // and as 32-bit slot numbers.
    static Doubles truncate(Doubles x, int32_t* slots) {
        const __m128i whole = _mm_cvttpd_epi32(x.v);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(slots), whole);
        return {_mm_cvtepi32_pd(whole)};
    }
    static void storeSlots(int32_t* slots, Doubles wholeNumbers) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(slots), _mm_cvttpd_epi32(wholeNumbers.v));
    }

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

template <class T> PairDoubles<T> operator+(PairDoubles<T> a, PairDoubles<T> b) { return {_mm_add_pd(a.v, b.v)}; }
template <class T> PairDoubles<T> operator-(PairDoubles<T> a, PairDoubles<T> b) { return {_mm_sub_pd(a.v, b.v)}; }
template <class T> PairDoubles<T> operator*(PairDoubles<T> a, PairDoubles<T> b) { return {_mm_mul_pd(a.v, b.v)}; }
template <class T> PairMask<T> operator>=(PairDoubles<T> a, PairDoubles<T> b) { return {_mm_cmpge_pd(a.v, b.v)}; }
template <class T> PairMask<T> operator<(PairDoubles<T> a, PairDoubles<T> b) { return {_mm_cmplt_pd(a.v, b.v)}; }
template <class T> PairMask<T> operator&(PairMask<T> a, PairMask<T> b) { return {_mm_and_pd(a.v, b.v)}; }
// The lane where the mask holds, +0 where it doesn't.
template <class T> PairDoubles<T> operator&(PairMask<T> m, PairDoubles<T> x) { return {_mm_and_pd(m.v, x.v)}; }
