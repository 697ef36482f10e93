// The knob pointers in the skin document, turned to show their parameter's value.
#pragma once

#include "aeffect.h"

class SvgDocument;

// The id of the pointer element of parameter index's knob, or null for a
// parameter without a knob.
const char* knobPointerId(VstInt32 index);

// Turns the knob of parameter index to the value: rewrites its pointer's
// transform as a rotation about (centreX, centreY). True when the document shows
// the turn, or has no pointer for the index; false when the document could not
// take the text, and is then as it was.
bool writeKnobPointer(SvgDocument& document, VstInt32 index, float value, double centreX, double centreY) noexcept;
