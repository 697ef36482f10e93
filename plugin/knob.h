// The knob pointers in the skin document, turned to show their parameter's value.
#pragma once

#include "aeffect.h"

class Editor;

// Turns the knob of parameter index to the value: rewrites its pointer's
// transform and, if markRedraw, marks the editor for redrawing. Does nothing
// when the skin has no pointer for the index. The caller holds the document.
void writeKnobPointer(Editor& editor, VstInt32 index, float value, bool markRedraw) noexcept;
