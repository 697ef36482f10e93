// The reverb's one building block: a modulated delay line with its own
// oscillator and pseudo-random generator.
#pragma once

#include <cstdint>
#include <memory>

struct DelayUnit {
    std::unique_ptr<double[]> buffer;
    int32_t writeIndex = 0;
    double gain = 0.0;
    int32_t seed = 0;
    double lastRandom = 0.0;
    double length = 1.0;
    double phase = 0.0;
    double phaseIncrement = 0.0;
    double depth = 0.0;
    double startPhase = 0.0;

    void reset(int32_t bufferLength, double unitSampleRate);
};
