// Block processing: the entry from the host.
#include "network.h"

#include "velosca.h"

LaneWidth widestLanes() {
    // The check covers the system's saving of the AVX registers as well as the processor.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") ? LaneWidth::kQuads : LaneWidth::kPairs;
}

void Velosca::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
    if (sampleFrames <= 0) return;

    // Without a completed set-up the units have no memory to run on: the host
    // hears the dry signal and nothing in the engine moves.
    if (!engineReady) {
        const float* inLeft = inputs[0];
        const float* inRight = inputs[1];
        float* outLeft = outputs[0];
        float* outRight = outputs[1];
        for (VstInt32 i = 0; i < sampleFrames; ++i) {
            const float inR = inRight[i];
            const float inL = inLeft[i];
            outLeft[i] = inL;
            outRight[i] = inR;
        }
        return;
    }

    NetworkBlock block = {units, bufferLength, mix, recycle, lastLeft, lastRight};
    if (laneWidth == LaneWidth::kQuads) {
        runNetworkQuads(block, inputs, outputs, sampleFrames);
    } else {
        runNetworkPairs(block, inputs, outputs, sampleFrames);
    }
    lastLeft = block.lastLeft;
    lastRight = block.lastRight;
}
