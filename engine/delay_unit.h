// The reverb's one building block: a modulated delay line with its own
// oscillator and pseudo-random generator.
//
// Every formula is evaluated in 64-bit floating point in the order written;
// the generator's draws depend on each rounding. The units of one plug-in
// share its buffer length and sample rate, which are passed in rather than
// held, so that the record stays plain.
#pragma once

#include <cstdint>
#include <memory>

#include "fast_math.h"
#include "relaxed.h"

// The memory's value at a position from 0 up to bufferLength, interpolated
// linearly between the slot below and the one above (the last slot wraps to 0).
// readWithin is the same for a position already known to be within the memory.
inline double readWithin(double position, const double* buffer, int32_t bufferLength) {
    // floor(position) is its truncation, and the slot above is at most bufferLength.
    const int32_t i0 = static_cast<int32_t>(position);
    const int32_t i1 = i0 + 1 < bufferLength ? i0 + 1 : 0;
    const double fraction = position - i0;
    return fraction * buffer[i1] + (1.0 - fraction) * buffer[i0];
}

inline double readInterpolated(double position, const double* buffer, int32_t bufferLength) {
    if (VELOSCA_LIKELY(position >= 0.0 && position < bufferLength)) return readWithin(position, buffer, bufferLength);
    const double below = std::floor(position);
    const int32_t i0 = libraryRemainder(static_cast<int32_t>(below), bufferLength);
    const double fraction = position - i0;
    const int32_t i1 = libraryRemainder(static_cast<int32_t>(below + 1.0), bufferLength);
    return fraction * buffer[i1] + (1.0 - fraction) * buffer[i0];
}

// The arcs of parabolicSine for b = fmod(x + x, 2) - 1, from -1 to 1.
inline double parabolicArc(double b) { return (4.0 * b) * (1.0 - std::fabs(b)); }

// Two parabolic arcs per cycle, close to -sin(2 pi x); x is never negative.
inline double parabolicSine(double x) { return parabolicArc(fastFmod(x + x, 2.0) - 1.0); }

// The oscillator's and the write slot's advance and the read of the delayed
// sample, for a unit in any state: phase and writeIndex are advanced in place.
// DelayUnit::advanceAndRead and the network's lanes both take this road.
inline double advanceAndReadUnit(double& phase, int32_t& writeIndex, double phaseIncrement, double length,
                                 double depth, const double* buffer, int32_t bufferLength) {
    // Normally the phase is below 1 and its step far below 1: the sum then
    // wraps by one subtraction, and twice the new phase is below 2, where
    // fmod(x + x, 2) is x + x itself. Anything else goes to the library.
    const double advanced = phase + phaseIncrement;
    double s;
    if (VELOSCA_LIKELY(advanced >= 0.0 && advanced < 2.0)) {
        phase = advanced >= 1.0 ? advanced - 1.0 : advanced;
        s = parabolicArc((phase + phase) - 1.0);
    } else {
        phase = libraryFmod(advanced, 1.0);
        s = parabolicSine(phase);
    }
    const double m = s * 0.5 + 0.5;
    writeIndex = nextSlot(writeIndex, bufferLength);
    const double delay = (length - (m * depth) * length) + 1.0;
    const double n = bufferLength;
    // The position lies from 0 up to twice the memory: one subtraction wraps it.
    const double position = (n - delay) + writeIndex;
    if (VELOSCA_LIKELY(position >= 0.0 && position < n + n)) {
        return readWithin(position >= n ? position - n : position, buffer, bufferLength);
    }
    return readInterpolated(libraryFmod(position, n), buffer, bufferLength);
}

// Fields that the parameter setter writes while processing may run on
// another thread are Relaxed: each is stored and loaded whole.
struct DelayUnit {
    std::unique_ptr<double[]> buffer;      // bufferLength samples, absent until the first set-up
    int32_t writeIndex = 0;                // slot of the most recent sample
    Relaxed<double> gain{0.0};             // allpass coefficient
    Relaxed<int32_t> seed{0};              // generator counter
    Relaxed<double> lastRandom{0.0};       // previous raw draw, fed into the next
    Relaxed<double> length{1.0};           // nominal delay, samples
    double phase = 0.0;                    // oscillator phase, cycles
    Relaxed<double> phaseIncrement{0.0};   // cycles per sample
    Relaxed<double> depth{0.0};            // modulation depth, fraction of length
    double startPhase = 0.0;               // phase that reset gives the oscillator

    // A draw from 0 to 1; advances seed and lastRandom.
    double nextRandom();
    // A new random length for a size from 0 to 1.
    void setSize(double size, int32_t bufferLength);
    // A new random oscillator period from basePeriod to basePeriod + variation seconds.
    void setRate(double basePeriod, double variation, double unitSampleRate);
    // Seeds the generator from the runtime's rand; keeps the memory and lastRandom.
    void reset(int32_t bufferLength, double unitSampleRate);

    // One sample through the unit as a plain modulated delay.
    double processDelay(double x, int32_t bufferLength);
    // One sample through the unit as a modulated allpass.
    double processAllpass(double x, int32_t bufferLength);

    // The two halves of either: the first advances the oscillator and the
    // write slot and reads the delayed sample, which depends on the unit's
    // own memory alone; the second stores the new sample and gives the output.
    double advanceAndRead(int32_t bufferLength);
    void finishDelay(double x) { buffer[writeIndex] = x; }
    double finishAllpass(double x, double delayed) {
        const double g = gain;
        buffer[writeIndex] = (0.0 - x) - g * delayed;
        return x * g - delayed * (1.0 - g * g);
    }
};

// A unit on its own; the network runs its units in lanes (network_lanes.h)
// by the same arithmetic.

inline double DelayUnit::advanceAndRead(int32_t bufferLength) {
    return advanceAndReadUnit(phase, writeIndex, phaseIncrement, length, depth, buffer.get(), bufferLength);
}

inline double DelayUnit::processDelay(double x, int32_t bufferLength) {
    const double y = advanceAndRead(bufferLength);
    finishDelay(x);
    return y;
}

inline double DelayUnit::processAllpass(double x, int32_t bufferLength) {
    const double t = advanceAndRead(bufferLength);
    return finishAllpass(x, t);
}
