// Base class of a plug-in's editor: the host reaches it through the effect's
// dispatcher (get-rect, open, close, idle and the key and knob-mode hooks).
#pragma once

#include "aeffect.h"

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect = nullptr) : effect(effect), systemWindow(nullptr) {}
    virtual ~AEffEditor() {}

    virtual AudioEffect* getEffect() { return effect; }
    virtual bool getRect(ERect** rect) {
        (void)rect;
        return false;
    }
    virtual bool open(void* ptr) {
        systemWindow = ptr;
        return false;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    virtual void idle() {}
    virtual bool onKeyDown(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) {
        (void)character, (void)virtualKey, (void)modifiers;
        return false;
    }
    virtual bool onKeyUp(VstInt32 character, VstInt32 virtualKey, VstInt32 modifiers) {
        (void)character, (void)virtualKey, (void)modifiers;
        return false;
    }
    virtual bool onWheel(float distance) {
        (void)distance;
        return false;
    }
    virtual bool setKnobMode(VstInt32 mode) {
        (void)mode;
        return false;
    }

protected:
    AudioEffect* effect;
    void* systemWindow;
};
