#include "knob.h"

#include <cstdio>

#include "editor.h"
#include "velosca.h"

namespace {

constexpr double kKnobSweepDegrees = 270.0;

const char* knobPointerId(VstInt32 index) {
    switch (index) {
        case kMix: return "knob_mix";
        case kDiffusionSize: return "knob_diffsize";
        case kDiffusionAmnt: return "knob_diffamnt";
        case kRecycle: return "knob_recycle";
        case kLfoAmplitude: return "knob_lfoamp";
        case kLfoBaseSpeed: return "knob_lfospeed";
        default: return nullptr;
    }
}

}  // namespace

void writeKnobPointer(Editor& editor, VstInt32 index, float value, bool markRedraw) noexcept {
    const char* id = knobPointerId(index);
    if (!id) return;
    // Looked up on every turn: the document is the only record of the knob.
    SvgElement pointer = editor.skinDocument.getElementById(id);
    if (!pointer) return;

    // A float times 270 is exact in a double.
    const double angle = static_cast<double>(value) * kKnobSweepDegrees;
    // Wide enough for any float's angle and centre in "%f".
    char transform[256];
    std::snprintf(transform, sizeof transform, "rotate(%f,%f,%f)", angle, editor.centerX[index],
                  editor.centerY[index]);
    pointer.setAttribute("transform", transform);
    if (markRedraw) editor.needsRedraw = true;
}

void Velosca::updateKnob(VstInt32 index, float value) {
    // Written at once while the skin document is free; while a render or another
    // turn holds it, the turn waits in the mailbox for that holder to write it.
    guiEditor->knobMailbox.post(index, value);
    guiEditor->flushKnobTurns();
}
