#include "velosca.h"

void Velosca::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    for (VstInt32 i = 0; i < sampleFrames; ++i) {
        const float inR = inputs[1][i];
        const float inL = inputs[0][i];
        outputs[0][i] = inL;
        outputs[1][i] = inR;
    }
}
