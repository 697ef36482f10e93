// A recording host for the tests, and a view of the plug-in's protected state.
#pragma once

#include <vector>

#include "velosca.h"

struct RecordedHostCall {
    AEffect* effect;
    VstInt32 opcode;
    VstInt32 index;
    VstIntPtr value;
    float opt;
};

namespace test_host {
// Calls the plug-in made to the host since the last reset, oldest first.
std::vector<RecordedHostCall>& calls();
// What the host answers to audioMasterVersion (2400 unless a test changes it).
void setVersionAnswer(VstIntPtr version);
void reset();
VstIntPtr VSTCALLBACK callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt);
}  // namespace test_host

// The plug-in object with its fields opened up for inspection.
struct VeloscaProbe : Velosca {
    explicit VeloscaProbe(audioMasterCallback master = test_host::callback) : Velosca(master) {}

    using Velosca::applyDefaults;
    using Velosca::bufferLength;
    using Velosca::engineReady;
    using Velosca::guiEditor;
    using Velosca::laneWidth;
    using Velosca::lastLeft;
    using Velosca::lastRight;
    using Velosca::lfoBasePeriod;
    using Velosca::lfoVariation;
    using Velosca::mix;
    using Velosca::params;
    using Velosca::programName;
    using Velosca::recycle;
    using Velosca::units;
    using Velosca::unitSampleRate;
    using Velosca::updateKnob;
};

inline float floatFromBits(uint32_t bits) {
    float f;
    static_assert(sizeof f == sizeof bits, "32-bit float");
    __builtin_memcpy(&f, &bits, sizeof f);
    return f;
}

inline uint32_t bitsOf(float f) {
    uint32_t bits;
    __builtin_memcpy(&bits, &f, sizeof f);
    return bits;
}
