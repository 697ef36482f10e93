#include "knob.h"

#include <charconv>
#include <cstdio>

#include "editor.h"
#include "velosca.h"

namespace {

constexpr double kKnobSweepDegrees = 270.0;

// A number as "%f" writes it in the "C" locale, whatever locale the host has
// set: a decimal comma would leave a transform that no longer parses. Room for
// any float's angle or centre (under 50 characters).
struct FixedText {
    explicit FixedText(double number) {
        *std::to_chars(text, text + sizeof text - 1, number, std::chars_format::fixed, 6).ptr = '\0';
    }
    char text[64];
};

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
    char transform[256];
    std::snprintf(transform, sizeof transform, "rotate(%s,%s,%s)", FixedText(angle).text, FixedText(centreX).text,
                  FixedText(centreY).text);
    return pointer.setAttribute("transform", transform);
}

void Velosca::updateKnob(VstInt32 index, float value) {
    // Any thread may turn a knob, the audio thread among them: the turn only
    // waits in the mailbox, and the GUI thread writes it into the skin document
    // before it next renders or reads it. So the setter never waits, allocates
    // or throws here.
    guiEditor->postKnobTurn(index, value);
}
