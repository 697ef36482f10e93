/*
 * Draws the unit's pseudo-random numbers and turns them into a random delay length and oscillator
 * rate. Reset reseeds the generator and then calls both setters in a fixed order, so each draw
 * depends on every one before it.
 */
#include "delay_unit.h"

#include "crt_rand.h"

double DelayUnit::nextRandom() {
    seed = (seed + 109) % 123094;
    const double u = ((seed + lastRandom) + 10.0) * 134987.489798 + 1987.19687;
    const double v = parabolicSine(u) * 1987.4987 + 98497.19879;
    const double r = parabolicSine(v);
    lastRandom = r;
    return r * 0.5 + 0.5;
}

void DelayUnit::setSize(double size, int32_t bufferLength) {
    const double n = bufferLength;
    const double r = nextRandom();
    // The length runs from 1 to about size * 0.1 * bufferLength + 1 samples: size 0.06, n 100000
    // and r 0.5 give 301.005.
    length = (size * 0.1 + 1e-7) * (r * n) + 1.0;
}

void DelayUnit::setRate(double basePeriod, double variation, double unitSampleRate) {
    const double r = nextRandom();
    const double period = r * variation + basePeriod;
    phaseIncrement = (1.0 / period) / unitSampleRate;
}

void DelayUnit::reset(int32_t bufferLength, double unitSampleRate) {
    writeIndex = 0;
    gain = 0.0;
    seed = crtRand();
    // The first draws only stir the generator.
    nextRandom();
    nextRandom();
    nextRandom();
    setSize(0.06, bufferLength);
    nextRandom();
    phase = startPhase;
    setRate(1.0, 0.001, unitSampleRate);
    depth = 0.0;
}
