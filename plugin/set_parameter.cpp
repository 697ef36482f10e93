#include "velosca.h"

void Velosca::setParameter(VstInt32 index, float value) {
    if (index < 0 || index >= kNumParamSlots || index == kDiffusionSeed) return;
    params[index] = value;
}
