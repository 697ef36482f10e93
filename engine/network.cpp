// The stereo network: six allpass diffusers per channel in series, joined into
// one figure-of-eight loop by two modulated delays.
#include "unit_pair.h"
#include "velosca.h"

void Velosca::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    if (sampleFrames <= 0) return;
    const float* inLeft = inputs[0];
    const float* inRight = inputs[1];
    float* outLeft = outputs[0];
    float* outRight = outputs[1];

    // Without a completed set-up the units have no memory to run on: the host
    // hears the dry signal and nothing in the engine moves.
    if (!engineReady) {
        for (VstInt32 i = 0; i < sampleFrames; ++i) {
            const float inR = inRight[i];
            const float inL = inLeft[i];
            outLeft[i] = inL;
            outRight[i] = inR;
        }
        return;
    }

    const int32_t n = bufferLength;
    for (VstInt32 i = 0; i < sampleFrames; ++i) {
        // Both inputs are read before an output is written: the host may process in place.
        const double inR = inRight[i];
        const double inL = inLeft[i];

        // What a unit reads depends on its own memory alone, so every unit
        // reads first, two at a time, and the signal then runs through the
        // chains without waiting on the oscillators. The result is that of
        // running each unit whole in the chains' order: 12, 10, 8, ..., 0,
        // 13, 11, ..., 1.
        double delayed[kNumUnits];
#pragma GCC unroll 7
        for (int unit = 0; unit < kNumUnits; unit += 2) {
            advanceAndReadPair(units[unit], units[unit + 1], n, delayed[unit], delayed[unit + 1]);
        }

        units[kLeftDelayUnit].finishDelay(lastRight);
        double y = delayed[kLeftDelayUnit] * recycle + inL;
        for (int unit = 10; unit >= 0; unit -= 2) y = units[unit].finishAllpass(y, delayed[unit]);
        lastLeft = y;

        units[kRightDelayUnit].finishDelay(y);
        y = delayed[kRightDelayUnit] * recycle + inR;
        for (int unit = 11; unit >= 1; unit -= 2) y = units[unit].finishAllpass(y, delayed[unit]);
        lastRight = y;

        const double wet = mix;
        const double dry = 1.0 - wet;
        outLeft[i] = static_cast<float>(lastLeft * wet + inL * dry);
        outRight[i] = static_cast<float>(y * wet + inR * dry);
    }
}
