#include "velosca.h"

void Velosca::setSampleRate(float sampleRate) {
    AudioEffectX::setSampleRate(sampleRate);
    unitSampleRate = sampleRate;
    applyDefaults();
}
