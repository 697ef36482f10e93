#include "velosca.h"

#include <cstring>
#include <new>

#include "editor.h"

namespace {
const char kEffectName[] = "Velosca";
const char kVendorString[] = "Tallow Orchard";
const VstInt32 kVendorVersion = 1000;
const VstInt32 kUniqueId = fourCharCode('q', 'v', 'l', 'm');
}  // namespace

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) {
    // A half-built object has already released what it built when the
    // exception reaches us; the host then gets no record.
    try {
        return new Velosca(audioMaster);
    } catch (...) {
        return nullptr;
    }
}

Velosca::Velosca(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams),
      mix(0.0),
      lfoBasePeriod(0.0),
      lfoVariation(0.0),
      lastLeft(0.0),
      lastRight(0.0),
      recycle(0.0),
      unitSampleRate(getSampleRate()),
      bufferLength(0) {
    for (Relaxed<float>& p : params) p = 0.0f;
    std::memset(programName, 0, sizeof(programName));

    // Unit 0 first: each reset takes the next value of the runtime's rand.
    for (DelayUnit& unit : units) unit.reset(bufferLength, unitSampleRate);

    // The editor registers itself with the base class, which owns it from then on.
    guiEditor = new Editor(this);
    setEditor(guiEditor);

    updateDisplay();

    lfoVariation = 0.001;
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(kUniqueId);
    lfoBasePeriod = 1.0;
    mix = 0.0;
    lastLeft = 0.0;
    lastRight = 0.0;
    recycle = 0.5;
    canProcessReplacing(true);
    std::strcpy(programName, kEffectName);

    applyDefaults();
}

// The units release their delay memory with their own destruction, before the
// base class deletes the editor.
Velosca::~Velosca() {}

void Velosca::applyDefaults() {
    for (VstInt32 index = kNumParams - 1; index >= 0; --index) setParameter(index, kParameterDefaults[index]);
}

void Velosca::setProgramName(char* name) {
    // Longer names keep their first 31 characters rather than run past the field.
    std::strncpy(programName, name, kProgramNameSize - 1);
    programName[kProgramNameSize - 1] = 0;
}

void Velosca::getProgramName(char* name) { std::strcpy(name, programName); }

bool Velosca::getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) {
    (void)category;
    if (index != 0) return false;
    std::strcpy(text, programName);
    return true;
}

bool Velosca::getEffectName(char* name) {
    std::strcpy(name, kEffectName);
    return true;
}

bool Velosca::getVendorString(char* text) {
    std::strcpy(text, kVendorString);
    return true;
}

bool Velosca::getProductString(char* text) {
    std::strcpy(text, kEffectName);
    return true;
}

VstInt32 Velosca::getVendorVersion() { return kVendorVersion; }
