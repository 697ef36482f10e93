// The ten parameter slots: names, labels, display texts and the getter.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "editor.h"
#include "velosca.h"

namespace {

const char* const kParameterNames[kNumParamSlots] = {
    "Mix",     "Diffusion Size", "Diffusion Amnt", "Delay Size",     "Recycle",
    "LFO Amplitude", "LFO Base Speed", "LFO Variation", "Diffusion Seed", "None  ",
};

const char kParameterLabel[] = "%";

bool isSlot(VstInt32 index) { return index >= 0 && index < kNumParamSlots; }

// Truncates toward zero like a plain conversion, but gives every float a
// defined answer: NaN shows 0 and magnitudes past 32 bits saturate.
int32_t truncateToInt32(float product) {
    if (product != product) return 0;
    if (product >= 2147483648.0f) return INT32_MAX;
    if (product < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(product);
}

}  // namespace

const float kParameterDefaults[kNumParams] = {0.43f, 0.35f, 0.7f, 0.02f, 0.7f, 0.07f, 0.83f, 0.001f};

int intToText(int32_t value, char* text) { return std::sprintf(text, "%d", static_cast<int>(value)); }

void Velosca::getParameterName(VstInt32 index, char* text) {
    if (isSlot(index)) std::strcpy(text, kParameterNames[index]);
}

void Velosca::getParameterLabel(VstInt32 index, char* label) {
    if (isSlot(index)) std::strcpy(label, kParameterLabel);
}

void Velosca::getParameterDisplay(VstInt32 index, char* text) {
    if (!isSlot(index)) return;
    // The product is rounded to a float before truncation: 0.35f shows "35", not "34".
    const float product = params[index] * 100.0f;
    intToText(truncateToInt32(product), text);
}

float Velosca::getParameter(VstInt32 index) {
    const float value = isSlot(index) ? params[index] : 0.0f;
    // While the user turns a control, each read asks the window to repaint.
    if (guiEditor && guiEditor->editing) PostMessageA(guiEditor->windowHandle, WM_PAINT, 0, 0);
    return value;
}
