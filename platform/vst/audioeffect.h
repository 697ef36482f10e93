// The plug-in base classes: AudioEffect fills the AEffect record, owns the
// editor and turns the host's calls into virtual operations; AudioEffectX adds
// the 2.x opcodes. No exception ever leaves these classes into the host.
#pragma once

#include "aeffect.h"
#include "aeffeditor.h"

// Wraps one AEffect record. The host sees only the record, and the record's object field leads
// back here. The dispatch trampoline deletes the object on effClose, so it must come from new.
class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
    virtual ~AudioEffect();

    // The pointer the entry point returns to the host. It stays valid until effClose deletes this
    // object.
    AEffect* getAeffect() { return &cEffect; }
    AEffEditor* getEditor() { return editor; }

    // Maps 1.x opcodes onto the virtual methods below and answers 0 for opcodes it does not
    // handle.
    virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

    // open, close, suspend and resume are hooks with empty defaults. dispatcher calls them for
    // effOpen, effClose and effMainsChanged.
    virtual void open() {}
    virtual void close() {}
    virtual void suspend() {}
    virtual void resume() {}

    // Only stores the value. Overrides keep getSampleRate current by calling this base version, as
    // the engine's set-up does.
    virtual void setSampleRate(float sampleRate) { this->sampleRate = sampleRate; }
    virtual void setBlockSize(VstInt32 blockSize) { this->blockSize = blockSize; }
    virtual float getSampleRate() { return sampleRate; }
    virtual VstInt32 getBlockSize() { return blockSize; }

    // The three process entry points do nothing by default, so output buffers keep whatever the
    // host put in them.
    virtual void process(float** inputs, float** outputs, VstInt32 sampleFrames) {
        (void)inputs, (void)outputs, (void)sampleFrames;
    }
    virtual void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
        (void)inputs, (void)outputs, (void)sampleFrames;
    }
    virtual void processDoubleReplacing(double** inputs, double** outputs, VstInt32 sampleFrames) {
        (void)inputs, (void)outputs, (void)sampleFrames;
    }

    virtual void setParameter(VstInt32 index, float value) { (void)index, (void)value; }
    // With no override, parameters are not stored and every read answers 0.
    virtual float getParameter(VstInt32 index) {
        (void)index;
        return 0.0f;
    }
    virtual void setParameterAutomated(VstInt32 index, float value);

    // Takes its argument unchecked. dispatcher range-checks host values before calling it.
    virtual void setProgram(VstInt32 program) { curProgram = program; }
    virtual VstInt32 getProgram() { return curProgram; }
    virtual void setProgramName(char* name) { (void)name; }
    // Writes an empty string when given a buffer.
    virtual void getProgramName(char* name) {
        if (name) *name = 0;
    }
    virtual void getParameterLabel(VstInt32 index, char* label) { (void)index, (void)label; }
    virtual void getParameterDisplay(VstInt32 index, char* text) { (void)index, (void)text; }
    virtual void getParameterName(VstInt32 index, char* text) { (void)index, (void)text; }
    // The chunk methods answer 0 unless overridden.
    virtual VstInt32 getChunk(void** data, bool isPreset) {
        (void)data, (void)isPreset;
        return 0;
    }
    virtual VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) {
        (void)data, (void)byteSize, (void)isPreset;
        return 0;
    }

    // These setters write straight into the record, and the host sees the change the next time it
    // reads the field.
    virtual void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
    virtual void setNumInputs(VstInt32 inputs) { cEffect.numInputs = inputs; }
    virtual void setNumOutputs(VstInt32 outputs) { cEffect.numOutputs = outputs; }
    virtual void canProcessReplacing(bool state = true);
    virtual void canDoubleReplacing(bool state = true);
    virtual void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
    // Also sets or clears the has-editor flag.
    virtual void setEditor(AEffEditor* editor);

    // Host services; each answers whether the host said something other than 0.
    virtual VstInt32 getMasterVersion();
    virtual bool updateDisplay();
    virtual bool beginEdit(VstInt32 index);
    virtual bool endEdit(VstInt32 index);

protected:
    // Every host call goes through here. With no callback it answers 0.
    VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                       float opt = 0.0f);

    audioMasterCallback audioMaster;
    // Deleted by the destructor.
    AEffEditor* editor;
    // Starts at 44100 and 1024 until the host sends its own values.
    float sampleRate;
    VstInt32 blockSize;
    VstInt32 numPrograms;
    VstInt32 numParams;
    // Starts at 0 and changes only through setProgram.
    VstInt32 curProgram;
    // Held by value, so its address stays fixed for the object's lifetime, which is what the host
    // keeps.
    AEffect cEffect;
};

// Adds the 2.x opcodes. Its dispatcher falls back to AudioEffect::dispatcher for all others.
class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
        : AudioEffect(audioMaster, numPrograms, numParams) {}

    VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

    // Every parameter is reported automatable unless overridden.
    virtual bool canParameterBeAutomated(VstInt32 index) {
        (void)index;
        return true;
    }
    virtual bool string2parameter(VstInt32 index, char* text) {
        (void)index, (void)text;
        return false;
    }
    virtual bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) {
        (void)category, (void)index, (void)text;
        return false;
    }
    virtual bool getEffectName(char* name) {
        (void)name;
        return false;
    }
    virtual bool getVendorString(char* text) {
        (void)text;
        return false;
    }
    virtual bool getProductString(char* text) {
        (void)text;
        return false;
    }
    virtual VstInt32 getVendorVersion() { return 0; }
    virtual VstInt32 canDo(char* text) {
        (void)text;
        return 0;
    }
    virtual VstInt32 getPlugCategory() { return 0; }
    virtual VstInt32 getGetTailSize() { return 0; }
    // Reported to the host for effGetVstVersion.
    virtual VstInt32 getVstVersion() { return kVstVersion; }
    virtual bool setBypass(bool onOff) {
        (void)onOff;
        return false;
    }
    // Both answer 0 by default.
    virtual VstInt32 startProcess() { return 0; }
    virtual VstInt32 stopProcess() { return 0; }
    virtual bool setProcessPrecision(VstInt32 precision) {
        (void)precision;
        return false;
    }

    // Host service: asks the host to give the editor's window this size.
    virtual bool sizeWindow(VstInt32 width, VstInt32 height);
};

// The plug-in's factory, which the entry point calls once per instance.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);
