#include "knob.h"

#include <cstdio>

#include "editor.h"
#include "velosca.h"

namespace {

constexpr double kKnobSweepDegrees = 270.0;

}  // namespace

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

bool writeKnobPointer(SvgDocument& document, VstInt32 index, float value, double centreX, double centreY) noexcept {
    const char* id = knobPointerId(index);
    if (!id) return true;
    // Looked up on every turn: the document is the only record of the knob.
    SvgElement pointer = document.getElementById(id);
    if (!pointer) return true;

    // A float times 270 is exact in a double.
    const double angle = static_cast<double>(value) * kKnobSweepDegrees;
    // Wide enough for any float's angle and centre in "%f".
    char transform[256];
    std::snprintf(transform, sizeof transform, "rotate(%f,%f,%f)", angle, centreX, centreY);
    return pointer.setAttribute("transform", transform);
}

void Velosca::updateKnob(VstInt32 index, float value) {
    // Any thread may turn a knob, the audio thread among them: the turn only
    // waits in the mailbox, and the GUI thread writes it into the skin document
    // before it next renders or reads it. So the setter never waits, allocates
    // or throws here.
    guiEditor->postKnobTurn(index, value);
}
