// The sample-rate set-up: the one place where the engine gets its delay memory.
#include <new>

#include "velosca.h"

void Velosca::setSampleRate(float sampleRate) {
    // Nothing may run on memory that is being replaced, nor on memory that a
    // failed set-up left behind.
    engineReady = false;
    try {
        setUpEngine(sampleRate);
    } catch (const std::bad_alloc&) {
        // The dispatcher has no way to report this. The engine passes audio
        // through until a later set-up completes.
        return;
    }
    engineReady = bufferLength >= kMinBufferLength;
}

void Velosca::setUpEngine(float sampleRate) {
    AudioEffectX::setSampleRate(sampleRate);
    unitSampleRate = sampleRate;

    // Four seconds of samples. The product of a float and 4 is exact in 64 bits;
    // only the conversion rounds, toward zero. A length that is negative, not a
    // number or beyond what a 32-bit process could hold for all units is
    // refused before anything is allocated.
    const double samples = static_cast<double>(sampleRate) * 4.0;
    if (!(samples > -1.0 && samples < kMaxBufferLength + 1.0)) {
        bufferLength = 0;
        throw std::bad_array_new_length();
    }
    bufferLength = static_cast<int32_t>(samples);

    for (DelayUnit& unit : units) unit.buffer.reset(new double[bufferLength]());
    for (DelayUnit& unit : units) unit.reset(bufferLength, unitSampleRate);
    applyDefaults();
}
