// The binary contract between a VST 2.4 host and a plug-in: the record the
// host reads, the opcodes in both directions and the editor rectangle.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// Host callbacks on 32-bit Windows use the cdecl convention. Elsewhere the compiler default
// applies.
#define VSTCALLBACK __cdecl
#else
#define VSTCALLBACK
#endif

// VstIntPtr is pointer-sized, so the value argument and every dispatcher result can carry a
// pointer.
typedef int32_t VstInt32;
typedef intptr_t VstIntPtr;

struct AEffect;

// The host's callback for host services. Its AEffect argument may be null, as it is in the entry
// point's version query.
typedef VstIntPtr(VSTCALLBACK* audioMasterCallback)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                    VstIntPtr value, void* ptr, float opt);
typedef VstIntPtr(VSTCALLBACK* AEffectDispatcherProc)(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                      VstIntPtr value, void* ptr, float opt);
typedef void(VSTCALLBACK* AEffectProcessProc)(AEffect* effect, float** inputs, float** outputs,
                                              VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectProcessDoubleProc)(AEffect* effect, double** inputs, double** outputs,
                                                    VstInt32 sampleFrames);
typedef void(VSTCALLBACK* AEffectSetParameterProc)(AEffect* effect, VstInt32 index, float parameter);
typedef float(VSTCALLBACK* AEffectGetParameterProc)(AEffect* effect, VstInt32 index);

constexpr VstInt32 kEffectMagic = 0x56737450;  // 'VstP'

// Four-character codes: the first character is the most significant byte.
constexpr VstInt32 fourCharCode(char a, char b, char c, char d) {
    // Each char goes through unsigned char first, so a byte such as 0xE9 adds 0xE9 rather than a
    // sign-extended 0xFFFFFFE9 that would overwrite the higher bytes.
    return static_cast<VstInt32>((static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
                                 (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
                                 (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
                                 static_cast<uint32_t>(static_cast<unsigned char>(d)));
}

// The host reads these fields directly by position, so any change to their order or widths breaks
// the layout checked below.
struct AEffect {
    VstInt32 magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;
    VstIntPtr resvd1;
    VstIntPtr resvd2;
    VstInt32 initialDelay;
    VstInt32 realQualities;
    VstInt32 offQualities;
    float ioRatio;
    void* object;
    void* user;
    VstInt32 uniqueID;
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    // Reserved bytes that pad the record to the size the host expects.
    char future[56];
};

#if defined(_WIN32) && !defined(_WIN64)
// With 4-byte pointers, flags sits at 36, after magic, four function pointers and four counts.
static_assert(sizeof(AEffect) == 144, "AEffect must match the 32-bit host layout");
static_assert(offsetof(AEffect, flags) == 36 && offsetof(AEffect, object) == 64 &&
                  offsetof(AEffect, uniqueID) == 72 && offsetof(AEffect, processReplacing) == 80 &&
                  offsetof(AEffect, future) == 88,
              "AEffect field offsets");
#elif defined(__x86_64__)
// 64-bit builds check only the total size.
static_assert(sizeof(AEffect) == 192, "AEffect must match the 64-bit host layout");
#endif

// Bit values the host tests in AEffect::flags.
enum VstAEffectFlags {
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Host to plug-in.
enum AEffectOpcodes {
    // The host protocol fixes these numbers. Numbers missing between them are not named here and
    // reach the dispatcher's default case.
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effGetChunk = 23,
    effSetChunk = 24,
    effProcessEvents = 25,
    effCanBeAutomated = 26,
    effString2Parameter = 27,
    effGetProgramNameIndexed = 29,
    effGetPlugCategory = 35,
    effSetBypass = 44,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effCanDo = 51,
    effGetTailSize = 52,
    effGetParameterProperties = 56,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effStartProcess = 71,
    effStopProcess = 72,
    effSetProcessPrecision = 77,
};

// Plug-in to host.
enum AudioMasterOpcodes {
    // Opcodes passed to the host callback through callHost.
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterCurrentId = 2,
    audioMasterIdle = 3,
    audioMasterSizeWindow = 15,
    audioMasterUpdateDisplay = 42,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// Reported through getVstVersion.
constexpr VstInt32 kVstVersion = 2400;

// getRect hands back a pointer to one of these through its ERect** argument.
struct ERect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};
