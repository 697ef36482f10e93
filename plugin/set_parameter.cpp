// The one road by which a parameter value changes the plug-in's state.
#include "velosca.h"

namespace {

bool hasKnob(VstInt32 index) {
    return index == kMix || index == kDiffusionSize || index == kDiffusionAmnt || index == kRecycle ||
           index == kLfoAmplitude || index == kLfoBaseSpeed;
}

// The engine works from the value limited to 0..1 (NaN as 0), so that no value
// a host may send can move a delay position outside the memory. Within 0..1
// the value passes unchanged.
double engineValue(float value) {
    const double v = value;
    if (!(v >= 0.0)) return 0.0;
    if (v > 1.0) return 1.0;
    return v;
}

}  // namespace

void Velosca::setParameter(VstInt32 index, float value) {
    if (index < 0 || index >= kNumParamSlots || index == kDiffusionSeed) return;
    const double v = engineValue(value);
    // The knob is turned before the store: if that fails, nothing of the call is
    // kept. It shows what the engine hears, so a stray value never reaches the
    // skin as "nan" or as more than a full turn.
    if (hasKnob(index) && value != params[index] && guiEditor) updateKnob(index, static_cast<float>(v));
    params[index] = value;

    switch (index) {
        case kMix: mix = v; break;
        case kDiffusionSize:
            for (int unit = 0; unit < kNumDiffusers; ++unit) units[unit].setSize(v, bufferLength);
            break;
        case kDiffusionAmnt:
            for (int unit = 0; unit < kNumDiffusers; ++unit) units[unit].gain = v;
            break;
        case kDelaySize: {
            const double length = v * (bufferLength - 2) * 0.1 + 1.0;
            units[kLeftDelayUnit].length = length;
            units[kRightDelayUnit].length = length;
            break;
        }
        case kRecycle: recycle = v; break;
        case kLfoAmplitude:
            for (DelayUnit& unit : units) unit.depth = v * 0.1;
            break;
        case kLfoBaseSpeed:
            lfoBasePeriod = ((1.0 - v) * 1.95 + 0.5) * 0.5;
            for (DelayUnit& unit : units) unit.setRate(lfoBasePeriod, lfoVariation, unitSampleRate);
            break;
        case kLfoVariation:
            lfoVariation = (1.0 - v) * 0.25;
            for (DelayUnit& unit : units) unit.setRate(lfoBasePeriod, lfoVariation, unitSampleRate);
            break;
        default: break;
    }
}
