#include "delay_unit.h"

void DelayUnit::reset(int32_t bufferLength, double unitSampleRate) {
    (void)bufferLength, (void)unitSampleRate;
    writeIndex = 0;
    gain = 0.0;
    depth = 0.0;
    phase = startPhase;
}
