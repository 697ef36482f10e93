#include "velosca.h"

void Velosca::updateKnob(VstInt32 index, float value) { (void)index, (void)value; }
