// The plug-in object: a stereo diffusion reverb on the VST 2.4 base classes.
#pragma once

#include <cstdint>

#include "audioeffect.h"
#include "delay_unit.h"
#include "network.h"
#include "relaxed.h"

class Editor;

constexpr VstInt32 kNumPrograms = 1;
constexpr VstInt32 kNumParams = 8;   // reported to the host
constexpr int kNumParamSlots = 10;   // named and stored
constexpr int kNumUnits = 14;
constexpr int kNumDiffusers = 12;    // units 0 to 11: even ones left, odd ones right
constexpr int kLeftDelayUnit = 12;   // carries the right chain's output into the left chain
constexpr int kRightDelayUnit = 13;  // carries the left chain's output into the right chain
// Delay memory per unit: at least what the units' slot arithmetic needs, and
// at most what lets all units together fit the 2 GB of a 32-bit process.
constexpr int32_t kMinBufferLength = 3;
constexpr int32_t kMaxBufferLength = 2147483647 / (kNumUnits * 8);
constexpr int kProgramNameSize = 32;

enum ParameterIndex {
    kMix = 0,
    kDiffusionSize,
    kDiffusionAmnt,
    kDelaySize,
    kRecycle,
    kLfoAmplitude,
    kLfoBaseSpeed,
    kLfoVariation,
    kDiffusionSeed,
    kNone,
};

// Defaults of the reported parameters, by index.
extern const float kParameterDefaults[kNumParams];

// Writes value as "%d" does, with its NUL; returns the number of characters.
int intToText(int32_t value, char* text);

class Velosca : public AudioEffectX {
public:
    explicit Velosca(audioMasterCallback audioMaster);
    ~Velosca() override;

    void setSampleRate(float sampleRate) override;
    void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;
    void setParameter(VstInt32 index, float value) override;
    float getParameter(VstInt32 index) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(VstInt32 index, char* label) override;
    void getParameterDisplay(VstInt32 index, char* text) override;
    void getParameterName(VstInt32 index, char* text) override;
    bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    VstInt32 getVendorVersion() override;

protected:
    // Index 7 down to 0, as the constructor and the sample-rate set-up do.
    void applyDefaults();
    void updateKnob(VstInt32 index, float value);
    // The sample-rate set-up proper; allocation failures leave it as exceptions.
    void setUpEngine(float sampleRate);

    // The setter writes the Relaxed fields while processing or the host's
    // other thread may read them: each is stored and loaded whole.
    Editor* guiEditor = nullptr;
    Relaxed<float> params[kNumParamSlots];
    Relaxed<double> mix;
    Relaxed<double> lfoBasePeriod;
    Relaxed<double> lfoVariation;
    double lastLeft;
    double lastRight;
    Relaxed<double> recycle;
    char programName[kProgramNameSize];
    DelayUnit units[kNumUnits];
    double unitSampleRate;
    int32_t bufferLength;
    // False until a sample-rate set-up completes with enough delay memory;
    // processing passes the input through meanwhile.
    bool engineReady = false;
    // How many units processing advances at a time: the widest this machine runs.
    LaneWidth laneWidth = widestLanes();
};
