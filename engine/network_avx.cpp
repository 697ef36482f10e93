// Block processing four units a step, compiled for the AVX target and run
// only where widestLanes() finds it. Every header with functions that other
// files share is included before the target changes, so that no shared copy
// of a function is compiled for AVX; what follows the change is this file's
// own (the lane templates, instantiated here alone).
#include <cstdint>

#include <immintrin.h>

#include "delay_unit.h"
#include "network.h"
#include "velosca.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx")
#endif

#include "lanes_avx.h"
#include "network_lanes.h"

void runNetworkQuads(NetworkBlock& block, float** inputs, float** outputs, int32_t count) {
    runNetwork<Quads>(block, inputs, outputs, count);
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
