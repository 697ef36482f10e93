// The stereo network: six allpass diffusers per channel in series, joined into
// one figure-of-eight loop by two modulated delays. Processing runs it a block
// at a time, reading every unit's delayed sample first, two or four units at
// once (the lanes), and then the signal through the chains.
#pragma once

#include <cstdint>

#include <emmintrin.h>

#include "delay_unit.h"

// Two units a step run on every machine with SSE2; four need AVX.
enum class LaneWidth : uint8_t { kPairs, kQuads };

// kQuads where both the processor and the system run AVX.
LaneWidth widestLanes();

// What a block of frames works on besides the units' memory.
struct NetworkBlock {
    DelayUnit* units;      // kNumUnits of them
    int32_t bufferLength;  // at least kMinBufferLength
    double mix;            // as the setter last wrote them when the block began
    double recycle;
    double lastLeft;  // the chains' latest outputs, carried from block to block
    double lastRight;
};

// Processes count frames (at least one) with the given lanes; channels as processReplacing takes them.
void runNetworkPairs(NetworkBlock& block, float** inputs, float** outputs, int32_t count);
void runNetworkQuads(NetworkBlock& block, float** inputs, float** outputs, int32_t count);

// What the network takes in from an input sample: the sample itself, or 0
// for one that is not a finite number, which would circulate in the loop
// for ever. x - x is 0 exactly for every finite x; the select is a mask,
// with no branch.
inline double networkInput(double x) {
    const __m128d sample = _mm_set1_pd(x);
    const __m128d finite = _mm_cmpeq_sd(_mm_sub_sd(sample, sample), _mm_setzero_pd());
    return _mm_cvtsd_f64(_mm_and_pd(sample, finite));
}
