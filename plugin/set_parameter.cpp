#include "velosca.h"

void Velosca::setParameter(VstInt32 index, float value) {
    if (index < 0 || index >= kNumParamSlots || index == kDiffusionSeed) return;
    // Six parameters have a knob; it turns only for a changed value (NaN never equals).
    const bool hasKnob = index <= kLfoBaseSpeed && index != kDelaySize;
    if (hasKnob && guiEditor && value != params[index]) updateKnob(index, value);
    params[index] = value;
}
