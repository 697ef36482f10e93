// What both fuzz targets share: the host side of the interface and the bounds
// that keep a run fast.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "aeffect.h"

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster);

// A finding: says what went wrong and ends the run as a crash.
#define FUZZ_CHECK(condition, what)                                   \
    do {                                                              \
        if (!(condition)) {                                           \
            std::fprintf(stderr, "fuzz check failed: %s\n", (what)); \
            std::abort();                                             \
        }                                                             \
    } while (0)

namespace fuzz {

// No single allocation of a run may take more: larger requests fail as they
// would in a host that has run short.
constexpr size_t kAllocationCap = size_t{8} << 20;
// Sample rates whose delay memory the cap would grant are kept below this, so
// that a set-up stays cheap; rates the engine or the cap refuse pass unchanged.
constexpr float kMaxRate = 1000.0f;

inline float boundedRate(float rate) {
    const double unitBytes = static_cast<double>(rate) * 4.0 * sizeof(double);
    if (std::isfinite(rate) && rate > kMaxRate && unitBytes <= kAllocationCap) return std::fmod(rate, kMaxRate);
    return rate;
}

// A host that answers as a current one does: version 2400, window resizes done.
inline VstIntPtr VSTCALLBACK hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    switch (opcode) {
        case audioMasterVersion: return kVstVersion;
        case audioMasterSizeWindow: return 1;
        default: return 0;
    }
}

// The window a host gives the editor to open in.
inline void* hostWindow() {
    static char window;
    return &window;
}

}  // namespace fuzz
