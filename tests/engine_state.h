// The plug-in's engine state as bits, for comparing two objects, or one object
// before and after a call, exactly (NaNs and signed zeros included).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "crt_rand.h"
#include "test_host.h"

inline uint64_t bitsOf(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}

// Every engine field of every unit; with memory, the delay memory as well.
inline std::vector<uint64_t> engineBits(const VeloscaProbe& plugin, bool withMemory = true) {
    std::vector<uint64_t> bits = {bitsOf(plugin.mix),        bitsOf(plugin.lfoBasePeriod), bitsOf(plugin.lfoVariation),
                                  bitsOf(plugin.lastLeft),   bitsOf(plugin.lastRight),     bitsOf(plugin.recycle),
                                  bitsOf(plugin.unitSampleRate), static_cast<uint64_t>(plugin.bufferLength),
                                  plugin.engineReady ? 1u : 0u};
    bits.reserve(bits.size() + kNumUnits * (9 + (withMemory ? std::max(plugin.bufferLength, 0) : 0)));
    for (const DelayUnit& unit : plugin.units) {
        const uint64_t fields[] = {static_cast<uint64_t>(unit.writeIndex), bitsOf(unit.gain),
                                   static_cast<uint64_t>(unit.seed),       bitsOf(unit.lastRandom),
                                   bitsOf(unit.length),                    bitsOf(unit.phase),
                                   bitsOf(unit.phaseIncrement),            bitsOf(unit.depth),
                                   bitsOf(unit.startPhase)};
        bits.insert(bits.end(), std::begin(fields), std::end(fields));
        if (withMemory && unit.buffer) {
            for (int32_t i = 0; i < plugin.bufferLength; ++i) bits.push_back(bitsOf(unit.buffer[i]));
        }
    }
    return bits;
}

// A plug-in whose units draw their seeds from rand's sequence as a fresh
// process would, so that two of them made this way are equal.
inline std::unique_ptr<VeloscaProbe> freshPlugin(float sampleRate = 44100.0f, bool setUp = true) {
    crtSrand(1);
    std::unique_ptr<VeloscaProbe> plugin(new VeloscaProbe());
    if (setUp) plugin->setSampleRate(sampleRate);
    return plugin;
}

// Stereo float buffers for processing, separate for input and output.
struct StereoBuffers {
    explicit StereoBuffers(int frames) : left(frames), right(frames), outLeft(frames), outRight(frames) {
        inputs[0] = left.data();
        inputs[1] = right.data();
        outputs[0] = outLeft.data();
        outputs[1] = outRight.data();
    }
    StereoBuffers(const StereoBuffers&) = delete;
    StereoBuffers& operator=(const StereoBuffers&) = delete;

    std::vector<float> left, right, outLeft, outRight;
    float* inputs[2];
    float* outputs[2];
};

// Noise from a fixed sequence, within -level to level.
inline void fillNoise(std::vector<float>& samples, uint32_t& state, float level = 1.0f) {
    for (float& s : samples) {
        state = state * 1664525u + 1013904223u;
        s = level * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
}
