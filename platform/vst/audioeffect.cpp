/*
 * Connects the host's C calls to AudioEffect objects. The constructor fills the embedded AEffect
 * record and stores the object's address in its object field. The file-local trampolines that the
 * record points to recover the object from that field, forward the call to a virtual method and
 * swallow any exception. AudioEffect::dispatcher maps the 1.x opcodes onto virtual methods, and
 * AudioEffectX::dispatcher handles the 2.x opcodes and passes everything else down to it. Every
 * call back to the host goes through callHost.
 */
#include "audioeffect.h"

#include <cstring>

namespace {

// A null record yields null, and every trampoline then does nothing and returns 0.
AudioEffect* objectOf(AEffect* e) { return e ? static_cast<AudioEffect*>(e->object) : nullptr; }

// Key modifiers come as a float; one that is no 32-bit integer means none.
VstInt32 modifiersOf(float opt) {
    // Near −2^31, neighbouring floats are 256 apart, so the lower test admits −2147483648 and
    // nothing below it, while the upper bound 2^31 is excluded. Not-a-number fails both tests and
    // gives 0, and 3.7 truncates to 3.
    if (!(opt > -2147483904.0f && opt < 2147483648.0f)) return 0;
    return static_cast<VstInt32>(opt);
}

// The host is C: every trampoline stops exceptions here.
VstIntPtr VSTCALLBACK dispatchEffectClass(AEffect* e, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                          void* ptr, float opt) {
    AudioEffect* effect = objectOf(e);
    if (!effect) return 0;
    VstIntPtr result = 0;
    // An exception from dispatcher becomes a result of 0, and the effClose check below still runs.
    try {
        result = effect->dispatcher(opcode, index, value, ptr, opt);
    } catch (...) {
        result = 0;
    }
    // Close deletes the object even when its handler threw. The AEffect record is a member of that
    // object, so the host's pointer is dead afterwards, and the 1 returned here does not depend on
    // it.
    if (opcode == effClose) {
        delete effect;
        return 1;
    }
    return result;
}

// Every process and parameter trampoline drops exceptions, so a throwing call leaves the output
// buffers with whatever the callee had written.
void VSTCALLBACK processClass(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) {
    try {
        if (AudioEffect* effect = objectOf(e)) effect->process(inputs, outputs, sampleFrames);
    } catch (...) {
    }
}

void VSTCALLBACK processClassReplacing(AEffect* e, float** inputs, float** outputs, VstInt32 sampleFrames) {
    try {
        if (AudioEffect* effect = objectOf(e)) effect->processReplacing(inputs, outputs, sampleFrames);
    } catch (...) {
    }
}

void VSTCALLBACK processClassDoubleReplacing(AEffect* e, double** inputs, double** outputs,
                                             VstInt32 sampleFrames) {
    try {
        if (AudioEffect* effect = objectOf(e)) effect->processDoubleReplacing(inputs, outputs, sampleFrames);
    } catch (...) {
    }
}

void VSTCALLBACK setParameterClass(AEffect* e, VstInt32 index, float value) {
    try {
        if (AudioEffect* effect = objectOf(e)) effect->setParameter(index, value);
    } catch (...) {
    }
}

float VSTCALLBACK getParameterClass(AEffect* e, VstInt32 index) {
    try {
        if (AudioEffect* effect = objectOf(e)) return effect->getParameter(index);
    } catch (...) {
    }
    // Reached when the record is null or getParameter threw.
    return 0.0f;
}

}  // namespace

AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster),
      editor(nullptr),
      sampleRate(44100.0f),
      blockSize(1024),
      numPrograms(numPrograms),
      numParams(numParams),
      curProgram(0) {
    // Zeroing first leaves every field that is not set below at 0, including initialDelay and the
    // reserved bytes.
    std::memset(&cEffect, 0, sizeof(cEffect));
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEffectClass;
    cEffect.process = processClass;
    cEffect.setParameter = setParameterClass;
    cEffect.getParameter = getParameterClass;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    // Defaults of one input and two outputs, which setNumInputs and setNumOutputs can change
    // later.
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.flags = effFlagsCanReplacing;
    cEffect.ioRatio = 1.0f;
    // The back pointer that objectOf reads in every trampoline.
    cEffect.object = this;
    cEffect.uniqueID = fourCharCode('N', 'o', 'E', 'f');
    cEffect.version = 1;
    cEffect.processReplacing = processClassReplacing;
    cEffect.processDoubleReplacing = processClassDoubleReplacing;
}

// Only the editor held at destruction is deleted here.
AudioEffect::~AudioEffect() { delete editor; }

VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        case effOpen: open(); return 0;
        case effClose: close(); return 1;
        case effSetProgram:
            // Program numbers outside [0, numPrograms) are ignored, so setProgram only ever sees
            // valid ones from the host.
            if (value >= 0 && value < numPrograms) setProgram(static_cast<VstInt32>(value));
            return 0;
        case effGetProgram: return getProgram();
        case effSetProgramName:
            if (text) setProgramName(text);
            return 0;
        case effGetProgramName:
            if (text) getProgramName(text);
            return 0;
        case effGetParamLabel:
            if (text) getParameterLabel(index, text);
            return 0;
        case effGetParamDisplay:
            if (text) getParameterDisplay(index, text);
            return 0;
        case effGetParamName:
            if (text) getParameterName(index, text);
            return 0;
        // The sample rate arrives in opt, while the block size arrives in value.
        case effSetSampleRate: setSampleRate(opt); return 0;
        case effSetBlockSize: setBlockSize(static_cast<VstInt32>(value)); return 0;
        // A non-zero value means resume, and zero means suspend.
        case effMainsChanged:
            if (value) resume();
            else suspend();
            return 0;
        case effEditGetRect:
            // ptr is the ERect** that getRect fills. Without an editor or a ptr the answer is 0.
            return (editor && ptr && editor->getRect(static_cast<ERect**>(ptr))) ? 1 : 0;
        case effEditOpen: return (editor && editor->open(ptr)) ? 1 : 0;
        case effEditClose:
            if (editor) editor->close();
            return 0;
        case effEditIdle:
            if (editor) editor->idle();
            return 0;
        // A non-zero index is passed on as isPreset, and a null ptr gives 0 without calling
        // getChunk. setChunk takes its byte count from value.
        case effGetChunk: return ptr ? getChunk(static_cast<void**>(ptr), index != 0) : 0;
        case effSetChunk: return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
        default: return 0;
    }
}

// Changes the value first, then tells the host, which receives the value in opt.
void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

// canProcessReplacing and canDoubleReplacing each set or clear a single bit and leave the other
// flags alone.
void AudioEffect::canProcessReplacing(bool state) {
    if (state) cEffect.flags |= effFlagsCanReplacing;
    else cEffect.flags &= ~effFlagsCanReplacing;
}

void AudioEffect::canDoubleReplacing(bool state) {
    if (state) cEffect.flags |= effFlagsCanDoubleReplacing;
    else cEffect.flags &= ~effFlagsCanDoubleReplacing;
}

// Replacing the pointer leaves the earlier editor to the caller. The has-editor flag follows
// whether the new pointer is null.
void AudioEffect::setEditor(AEffEditor* newEditor) {
    editor = newEditor;
    if (editor) cEffect.flags |= effFlagsHasEditor;
    else cEffect.flags &= ~effFlagsHasEditor;
}

VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    // Without a host callback, every service answers 0.
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

VstInt32 AudioEffect::getMasterVersion() {
    VstInt32 version = static_cast<VstInt32>(callHost(audioMasterVersion));
    // A host that answers 0 is taken as version 1.
    return version ? version : 1;
}

bool AudioEffect::updateDisplay() { return callHost(audioMasterUpdateDisplay) != 0; }
bool AudioEffect::beginEdit(VstInt32 index) { return callHost(audioMasterBeginEdit, index) != 0; }
bool AudioEffect::endEdit(VstInt32 index) { return callHost(audioMasterEndEdit, index) != 0; }

VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        // Events are accepted and ignored.
        case effProcessEvents: return 0;
        case effCanBeAutomated: return canParameterBeAutomated(index) ? 1 : 0;
        case effString2Parameter: return string2parameter(index, text) ? 1 : 0;
        case effGetProgramNameIndexed:
            return (text && getProgramNameIndexed(static_cast<VstInt32>(value), index, text)) ? 1 : 0;
        case effGetPlugCategory: return getPlugCategory();
        case effSetBypass: return setBypass(value != 0) ? 1 : 0;
        case effGetEffectName: return (text && getEffectName(text)) ? 1 : 0;
        case effGetVendorString: return (text && getVendorString(text)) ? 1 : 0;
        case effGetProductString: return (text && getProductString(text)) ? 1 : 0;
        case effGetVendorVersion: return getVendorVersion();
        case effCanDo: return text ? canDo(text) : 0;
        case effGetTailSize: return getGetTailSize();
        // Answers 0 for every parameter.
        case effGetParameterProperties: return 0;
        case effGetVstVersion: return getVstVersion();
        case effEditKeyDown:
            // For the key opcodes, index carries the character, value the virtual key and opt the
            // modifiers, which go through modifiersOf.
            return (editor && editor->onKeyDown(index, static_cast<VstInt32>(value), modifiersOf(opt)))
                       ? 1 : 0;
        case effEditKeyUp:
            return (editor && editor->onKeyUp(index, static_cast<VstInt32>(value), modifiersOf(opt)))
                       ? 1 : 0;
        case effSetEditKnobMode:
            return (editor && editor->setKnobMode(static_cast<VstInt32>(value))) ? 1 : 0;
        case effStartProcess: return startProcess();
        case effStopProcess: return stopProcess();
        case effSetProcessPrecision: return setProcessPrecision(static_cast<VstInt32>(value)) ? 1 : 0;
        // Any opcode this switch does not name, including effOpen and effClose, goes to the 1.x
        // dispatcher.
        default: return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

bool AudioEffectX::sizeWindow(VstInt32 width, VstInt32 height) {
    // Width travels in index and height in value.
    return callHost(audioMasterSizeWindow, width, height) != 0;
}
