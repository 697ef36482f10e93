// The engine's arithmetic written out plainly: the library's floor, fmod and
// remainder, each unit run whole in the chains' order, every field read where
// the arithmetic uses it (once for a formula that uses it twice, as a
// compiler reads a plain field). The engine must match it bit for bit (the
// bit-exact test), and the benchmark runs it beside the engine as the
// yardstick.
#pragma once

#include <cmath>
#include <cstdint>

#include "delay_unit.h"

namespace plain {

inline double readInterpolated(double position, const double* buffer, int32_t bufferLength) {
    const double a = std::floor(position);
    const int32_t i0 = static_cast<int32_t>(a) % bufferLength;
    const double f = position - i0;
    const int32_t i1 = static_cast<int32_t>(a + 1.0) % bufferLength;
    return f * buffer[i1] + (1.0 - f) * buffer[i0];
}

inline double parabolicSine(double x) {
    const double a = std::fmod(x + x, 2.0);
    const double b = a - 1.0;
    return (4.0 * b) * (1.0 - std::fabs(b));
}

inline double nextRandom(DelayUnit& unit) {
    unit.seed = (unit.seed + 109) % 123094;
    const double u = ((unit.seed + unit.lastRandom) + 10.0) * 134987.489798 + 1987.19687;
    const double v = parabolicSine(u) * 1987.4987 + 98497.19879;
    const double r = parabolicSine(v);
    unit.lastRandom = r;
    return r * 0.5 + 0.5;
}

inline double advanceAndRead(DelayUnit& unit, int32_t bufferLength) {
    unit.phase = std::fmod(unit.phase + unit.phaseIncrement, 1.0);
    const double s = parabolicSine(unit.phase);
    const double m = s * 0.5 + 0.5;
    unit.writeIndex = (unit.writeIndex + 1) % bufferLength;
    const double length = unit.length;
    const double d = (length - (m * unit.depth) * length) + 1.0;
    const double n = bufferLength;
    const double p = std::fmod((n - d) + unit.writeIndex, n);
    return readInterpolated(p, unit.buffer.get(), bufferLength);
}

inline double processDelay(DelayUnit& unit, double x, int32_t bufferLength) {
    const double y = advanceAndRead(unit, bufferLength);
    unit.buffer[unit.writeIndex] = x;
    return y;
}

inline double processAllpass(DelayUnit& unit, double x, int32_t bufferLength) {
    const double t = advanceAndRead(unit, bufferLength);
    const double g = unit.gain;
    unit.buffer[unit.writeIndex] = (0.0 - x) - g * t;
    return x * g - t * (1.0 - g * g);
}

// An input sample that is not a finite number enters the network as 0; the
// dry path takes it as it came.
inline double networkInput(double x) { return std::isfinite(x) ? x : 0.0; }

// Block processing on a plug-in whose engine fields are in view (Plugin opens
// up Velosca's protected members).
template <class Plugin>
void processReplacing(Plugin& plugin, float** inputs, float** outputs, int32_t sampleFrames) {
    const int32_t n = plugin.bufferLength;
    DelayUnit* u = plugin.units;
    for (int32_t i = 0; i < sampleFrames; ++i) {
        const double inR = inputs[1][i];
        const double inL = inputs[0][i];
        const double dL = processDelay(u[12], plugin.lastRight, n);
        const double xL = dL * plugin.recycle + networkInput(inL);
        double y = processAllpass(u[10], xL, n);
        y = processAllpass(u[8], y, n);
        y = processAllpass(u[6], y, n);
        y = processAllpass(u[4], y, n);
        y = processAllpass(u[2], y, n);
        y = processAllpass(u[0], y, n);
        plugin.lastLeft = y;
        const double dR = processDelay(u[13], y, n);
        const double xR = dR * plugin.recycle + networkInput(inR);
        y = processAllpass(u[11], xR, n);
        y = processAllpass(u[9], y, n);
        y = processAllpass(u[7], y, n);
        y = processAllpass(u[5], y, n);
        y = processAllpass(u[3], y, n);
        y = processAllpass(u[1], y, n);
        plugin.lastRight = y;
        const double w = 1.0 - plugin.mix;
        outputs[0][i] = static_cast<float>(plugin.lastLeft * plugin.mix + inL * w);
        outputs[1][i] = static_cast<float>(y * plugin.mix + inR * w);
    }
}

}  // namespace plain
