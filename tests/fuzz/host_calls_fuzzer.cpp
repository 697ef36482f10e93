// Host call sequences: the input becomes calls on a fresh effect through its
// AEffect entry points, as hosts make them, well written or not: any opcode,
// index, value and opt; text buffers of the sizes hosts give; any parameter
// value; blocks of any length with any samples; sample-rate changes while
// suspended; the editor opened, idled and closed; and on the stand-in's window
// system, the editor window's messages: sizes, ticks, presses, moves, releases
// and wheels at any coordinates, and the host's window going away.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "allocation_cap.h"
#include "crt_rand.h"
#include "editor.h"
#include "fuzz_host.h"
#include "velosca.h"
#include "win32_stand_in.h"

namespace {

// Every call of one input together processes at most this many frames.
constexpr int64_t kFramesPerInput = 8192;
constexpr int kCallsPerInput = 256;
// Inputs beyond this size are no longer samples of a signal.
constexpr float kModerateSample = 1.0e6f;

const VstInt32 kOpcodes[] = {
    effOpen,          effSetProgram,         effGetProgram,           effSetProgramName,   effGetProgramName,
    effGetParamLabel, effGetParamDisplay,    effGetParamName,         effSetSampleRate,    effSetBlockSize,
    effMainsChanged,  effEditGetRect,        effEditOpen,             effEditClose,        effEditIdle,
    effGetChunk,      effSetChunk,           effProcessEvents,        effCanBeAutomated,   effString2Parameter,
    effGetProgramNameIndexed, effGetPlugCategory, effSetBypass,       effGetEffectName,    effGetVendorString,
    effGetProductString, effGetVendorVersion, effCanDo,               effGetTailSize,      effGetParameterProperties,
    effGetVstVersion, effEditKeyDown,        effEditKeyUp,            effSetEditKnobMode,  effStartProcess,
    effStopProcess,   effSetProcessPrecision};

const VstInt32 kTextOpcodes[] = {effSetProgramName, effGetProgramName, effGetParamLabel, effGetParamDisplay,
                                 effGetParamName,   effString2Parameter, effGetProgramNameIndexed, effGetEffectName,
                                 effGetVendorString, effGetProductString, effCanDo};

// The longest text, with its NUL, that each request for a text can write; 0
// for the other opcodes.
size_t longestText(VstInt32 opcode) {
    switch (opcode) {
        case effGetProgramName:
        case effGetProgramNameIndexed: return kProgramNameSize;  // 31 characters
        case effGetParamLabel: return 2;                          // "%"
        case effGetParamDisplay: return 12;                       // "-2147483648"
        case effGetParamName: return 15;                          // "Diffusion Size"
        case effGetEffectName:
        case effGetProductString: return 8;                       // "Velosca"
        case effGetVendorString: return 15;                       // "Tallow Orchard"
        default: return 0;
    }
}

bool readsHostText(VstInt32 opcode) {
    return opcode == effSetProgramName || opcode == effCanDo || opcode == effString2Parameter;
}

float fromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

float anyFloat(FuzzedDataProvider& in) {
    static const float kSpecial[] = {
        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
        fromBits(0x7FA00000u) /* signalling NaN */, INFINITY, -INFINITY, 0.0f, -0.0f, FLT_MIN, -FLT_MIN,
        FLT_TRUE_MIN, -FLT_TRUE_MIN, FLT_MAX, -FLT_MAX, 1.0f, -1.0f, 0.5f, 1.0000001f, -0.0000001f, 1.0e30f,
        -1.0e30f, 2147483648.0f, -2147483904.0f, 21474836.0f, 0.43f, 0.001f, 44100.0f, 0.75f, 0.25f};
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0: return in.PickValueInArray(kSpecial);
        case 1: return in.ConsumeProbability<float>();
        default: return fromBits(in.ConsumeIntegral<uint32_t>());
    }
}

VstInt32 anyIndex(FuzzedDataProvider& in) {
    return in.ConsumeBool() ? in.ConsumeIntegralInRange<VstInt32>(-2, kNumParamSlots + 1) : in.ConsumeIntegral<VstInt32>();
}

// A buffer of exactly this many bytes on the heap, so that AddressSanitizer
// sees a single byte written past it.
struct ExactBuffer {
    explicit ExactBuffer(size_t size) : size(size), bytes(new char[size]) {}
    size_t size;
    std::unique_ptr<char[]> bytes;
};

class HostSession {
public:
    explicit HostSession(FuzzedDataProvider& in) : in_(in) {}

    // Runs the input's calls; false if the effect could not be made.
    bool run() {
        frame_ = fuzz::makeHostFrame();
        effect_ = VSTPluginMain(fuzz::hostCallback);
        if (!effect_) return false;
        for (int call = 0; call < kCallsPerInput && in_.remaining_bytes() > 0 && effect_; ++call) step();
        // Hosts take their window down before they close the effect.
        DestroyWindow(frame_);
        if (effect_) dispatch(effClose, 0, 0, nullptr, 0.0f);
        return true;
    }

private:
    void step() {
        switch (in_.ConsumeIntegralInRange<int>(0, 11)) {
            case 0:
            case 1: anyDispatch(); break;
            case 2: effect_->setParameter(effect_, anyIndex(in_), anyFloat(in_)); break;
            case 3: effect_->getParameter(effect_, anyIndex(in_)); break;
            case 4:
            case 5: processBlock(); break;
            case 6: setRate(); break;
            case 7: dispatch(effMainsChanged, 0, in_.ConsumeBool() ? 1 : 0, nullptr, 0.0f); break;
            case 8: editor(); break;
            case 9:
            case 10: windowMessage(); break;
            default: textRequest(in_.PickValueInArray(kTextOpcodes)); break;
        }
    }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
        if (opcode == effMainsChanged) resumed_ = value != 0;
        const VstIntPtr result = effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
        if (opcode == effClose) effect_ = nullptr;  // the effect is gone
        return result;
    }

    // Any opcode with any arguments, and the kind of pointer the opcode takes.
    void anyDispatch() {
        const VstInt32 opcode = in_.ConsumeBool() ? in_.PickValueInArray(kOpcodes) : in_.ConsumeIntegral<VstInt32>();
        if (longestText(opcode) || readsHostText(opcode)) return textRequest(opcode);
        // Hosts change the rate only while processing is suspended.
        if (opcode == effSetSampleRate && resumed_) return;
        const VstInt32 index = anyIndex(in_);
        const VstIntPtr value = in_.ConsumeBool() ? in_.ConsumeIntegralInRange<VstIntPtr>(-2, 4)
                                                  : in_.ConsumeIntegral<VstIntPtr>();
        float opt = anyFloat(in_);
        if (opcode == effSetSampleRate) opt = fuzz::boundedRate(opt);

        ERect* rect = nullptr;
        void* chunk = nullptr;
        char scratch[256] = {};
        void* ptr = nullptr;
        if (in_.ConsumeBool()) {
            switch (opcode) {
                case effEditGetRect: ptr = &rect; break;
                case effGetChunk: ptr = &chunk; break;
                case effEditOpen: ptr = frame_; break;
                default: ptr = scratch; break;
            }
        }
        const VstIntPtr result = dispatch(opcode, index, value, ptr, opt);
        if (opcode == effEditGetRect && result) FUZZ_CHECK(rect, "get-rect answered 1 without a rectangle");
    }

    // A request that writes a text into a host buffer, or reads the host's text.
    void textRequest(VstInt32 opcode) {
        const VstInt32 index = anyIndex(in_);
        const VstIntPtr value = in_.ConsumeIntegralInRange<VstIntPtr>(-1, 1);
        if (readsHostText(opcode)) {
            const std::string text = in_.ConsumeRandomLengthString(300);
            ExactBuffer buffer(text.size() + 1);
            std::memcpy(buffer.bytes.get(), text.c_str(), text.size() + 1);
            dispatch(opcode, index, value, buffer.bytes.get(), 0.0f);
            return;
        }
        const size_t sizes[] = {64, 256, longestText(opcode)};
        ExactBuffer buffer(in_.PickValueInArray(sizes));
        // A text the plug-in writes must end within the buffer.
        std::memset(buffer.bytes.get(), 'x', buffer.size);
        dispatch(opcode, index, value, buffer.bytes.get(), 0.0f);
        const bool untouched = std::string(buffer.bytes.get(), buffer.size) == std::string(buffer.size, 'x');
        FUZZ_CHECK(untouched || std::memchr(buffer.bytes.get(), 0, buffer.size), "a text without its NUL");
    }

    void setRate() {
        if (resumed_) dispatch(effMainsChanged, 0, 0, nullptr, 0.0f);
        const float rate = in_.ConsumeBool() ? in_.ConsumeFloatingPointInRange<float>(0.0f, fuzz::kMaxRate) : anyFloat(in_);
        dispatch(effSetSampleRate, 0, 0, nullptr, fuzz::boundedRate(rate));
    }

    void editor() {
        switch (in_.ConsumeIntegralInRange<int>(0, 3)) {
            case 0: dispatch(effEditOpen, 0, 0, frame_, 0.0f); break;
            case 1: dispatch(effEditIdle, 0, 0, nullptr, 0.0f); break;
            case 2: dispatch(effEditClose, 0, 0, nullptr, 0.0f); break;
            default: {
                ERect* rect = nullptr;
                if (dispatch(effEditGetRect, 0, 0, &rect, 0.0f)) {
                    FUZZ_CHECK(rect && rect->top == 0 && rect->left == 0 && rect->bottom >= 0 && rect->right >= 0,
                               "get-rect gave no rectangle or a negative one");
                }
            }
        }
    }

    // The editor's window, while there is one.
    HWND editorWindow() {
        auto* editor = static_cast<Editor*>(static_cast<AudioEffect*>(effect_->object)->getEditor());
        return editor && IsWindow(editor->windowHandle) ? editor->windowHandle : nullptr;
    }

    int coordinate() {
        return in_.ConsumeBool() ? in_.ConsumeIntegralInRange<int>(-20, 300) : in_.ConsumeIntegral<int16_t>();
    }

    LPARAM point() { return MAKELPARAM(coordinate(), coordinate()); }

    void windowMessage() {
        // The stand-in keeps pixels for every window's size: a size whose pixels
        // pass the cap fails there, as a screen out of memory would.
        try {
            sendWindowMessage(editorWindow());
        } catch (const std::bad_alloc&) {
        }
    }

    void sendWindowMessage(HWND window) {
        switch (in_.ConsumeIntegralInRange<int>(0, 13)) {
            case 0: win32_stand_in::advanceClock(in_.ConsumeIntegralInRange<uint64_t>(0, 200)); break;
            case 1: win32_stand_in::moveMouse(300 + coordinate(), 200 + coordinate()); break;
            case 2: win32_stand_in::pressLeftButton(); break;
            case 3: win32_stand_in::releaseLeftButton(); break;
            case 4: win32_stand_in::turnWheel(in_.ConsumeIntegral<int16_t>()); break;
            case 5: win32_stand_in::setKeyDown(in_.ConsumeBool() ? VK_SHIFT : VK_CONTROL, in_.ConsumeBool()); break;
            case 6: win32_stand_in::pumpMessages(); break;
            case 7:
                // The host's window goes, and with it the editor's; a new one comes for the next opening.
                DestroyWindow(frame_);
                frame_ = fuzz::makeHostFrame();
                break;
            case 8:
                if (window) SendMessageA(window, WM_SIZE, 0, point());
                break;
            case 9:
                if (window) SetWindowPos(window, nullptr, 0, 0, coordinate(), coordinate(), SWP_NOMOVE | SWP_NOZORDER);
                break;
            case 10:
                if (window) SendMessageA(window, WM_TIMER, in_.ConsumeIntegralInRange<WPARAM>(0, 2), 0);
                break;
            case 11:
                if (window) SendMessageA(window, in_.ConsumeBool() ? WM_LBUTTONDOWN : WM_LBUTTONUP, MK_LBUTTON, point());
                break;
            case 12:
                if (window) SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, point());
                break;
            default:
                if (window) {
                    const WPARAM keysAndDelta = MAKEWPARAM(in_.ConsumeIntegral<uint16_t>(), in_.ConsumeIntegral<uint16_t>());
                    SendMessageA(window, WM_MOUSEWHEEL, keysAndDelta, point());
                }
        }
    }

    VstInt32 blockLength() {
        switch (in_.ConsumeIntegralInRange<int>(0, 6)) {
            case 0: return 0;
            case 1: return 1;
            case 2: return 2 * in_.ConsumeIntegralInRange<VstInt32>(1, 255) + 1;
            case 3: return in_.ConsumeIntegralInRange<VstInt32>(std::numeric_limits<VstInt32>::min(), -1);
            case 4: return 4096;
            default: return in_.ConsumeIntegralInRange<VstInt32>(0, 4096);
        }
    }

    void fill(float* samples, VstInt32 frames) {
        switch (in_.ConsumeIntegralInRange<int>(0, 3)) {
            case 0: std::memset(samples, 0, sizeof(float) * frames); break;
            case 1: noise(samples, frames); break;
            case 2: {
                noise(samples, frames);
                for (int n = in_.ConsumeIntegralInRange<int>(1, 4); n > 0; --n) {
                    samples[in_.ConsumeIntegralInRange<VstInt32>(0, frames - 1)] = anyFloat(in_);
                }
                break;
            }
            default: {
                std::memset(samples, 0, sizeof(float) * frames);
                for (VstInt32 i = 0; i < frames && in_.remaining_bytes() >= 4; ++i) {
                    samples[i] = fromBits(in_.ConsumeIntegral<uint32_t>());
                    if (in_.ConsumeBool()) break;
                }
            }
        }
    }

    void noise(float* samples, VstInt32 frames) {
        uint32_t state = in_.ConsumeIntegral<uint32_t>();
        const float level = in_.ConsumeProbability<float>();
        for (VstInt32 i = 0; i < frames; ++i) {
            state = state * 1664525u + 1013904223u;
            samples[i] = level * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
        }
    }

    void processBlock() {
        const VstInt32 frames = blockLength();
        if (frames > 0 && framesProcessed_ + frames > kFramesPerInput) return;
        const size_t length = frames > 0 ? static_cast<size_t>(frames) : 0;
        std::unique_ptr<float[]> channels[4];
        std::vector<bool> nonFinite(length);
        float* inputs[2] = {};
        float* outputs[2] = {};
        if (length) {
            for (auto& channel : channels) channel.reset(new float[length]);
            for (int c = 0; c < 2; ++c) fill(channels[c].get(), frames);
            for (int c = 2; c < 4; ++c) std::memset(channels[c].get(), 0, sizeof(float) * length);
            inputs[0] = channels[0].get();
            inputs[1] = channels[1].get();
            // Some hosts process in place.
            const bool inPlace = in_.ConsumeBool();
            outputs[0] = inPlace ? inputs[0] : channels[2].get();
            outputs[1] = inPlace ? inputs[1] : channels[3].get();
            framesProcessed_ += frames;
            for (int c = 0; c < 2; ++c) {
                for (size_t i = 0; i < length; ++i) {
                    if (!std::isfinite(inputs[c][i])) nonFinite[i] = true;
                    else if (!(std::fabs(inputs[c][i]) <= kModerateSample)) hugeInput_ = true;
                }
            }
        }
        // The old accumulating entry is still called by some hosts.
        auto entry = in_.ConsumeIntegralInRange<int>(0, 7) == 0 ? effect_->process : effect_->processReplacing;
        entry(effect_, inputs, outputs, frames);
        // A non-finite input sample may pass the dry path at its own frame, and
        // must leave no trace after it; every other output is a number. Finite
        // inputs beyond any signal's size may rightly overflow the sum.
        if (!hugeInput_) {
            for (int c = 0; c < 2; ++c) {
                for (size_t i = 0; i < length; ++i) {
                    FUZZ_CHECK(nonFinite[i] || std::isfinite(outputs[c][i]), "a non-finite output");
                }
            }
        }
    }

    FuzzedDataProvider& in_;
    AEffect* effect_ = nullptr;
    HWND frame_ = nullptr;
    bool resumed_ = false;
    bool hugeInput_ = false;
    int64_t framesProcessed_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // Each input starts the units' seeds anew, so that a crash reproduces alone.
    crtSrand(1);
    win32_stand_in::reset();
    const fuzz::GdiCount before;
    {
        fuzz::AllocationCap cap(fuzz::kAllocationCap);
        HostSession session(in);
        session.run();
    }
    // A badly written host may close the effect with the editor's window still up.
    win32_stand_in::reset();
    FUZZ_CHECK(fuzz::GdiCount() == before, "bitmaps or device contexts left behind");
    return 0;
}
