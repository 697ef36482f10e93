// What both fuzz targets share: the host side of the interface and the bounds
// that keep a run fast.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <windows.h>

#include "aeffect.h"
#include "win32_stand_in.h"

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster);

// A finding: says what went wrong and ends the run as a crash.
#define FUZZ_CHECK(condition, what)                                   \
    do {                                                              \
        if (!(condition)) {                                           \
            std::fprintf(stderr, "fuzz check failed: %s\n", (what)); \
            std::abort();                                             \
        }                                                             \
    } while (0)

namespace fuzz {

// No single allocation of a run may take more: larger requests fail as they
// would in a host that has run short.
constexpr size_t kAllocationCap = size_t{8} << 20;
// Sample rates whose delay memory the cap would grant are kept below this, so
// that a set-up stays cheap; rates the engine or the cap refuse pass unchanged.
constexpr float kMaxRate = 1000.0f;

inline float boundedRate(float rate) {
    const double unitBytes = static_cast<double>(rate) * 4.0 * sizeof(double);
    if (std::isfinite(rate) && rate > kMaxRate && unitBytes <= kAllocationCap) return std::fmod(rate, kMaxRate);
    return rate;
}

// A host that answers as a current one does: version 2400, window resizes done.
inline VstIntPtr VSTCALLBACK hostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    switch (opcode) {
        case audioMasterVersion: return kVstVersion;
        case audioMasterSizeWindow: return 1;
        default: return 0;
    }
}

inline LRESULT CALLBACK hostFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A host's own window on the stand-in's screen, for the editor to open in.
inline HWND makeHostFrame() {
    WNDCLASSW frameClass = {};
    frameClass.lpfnWndProc = hostFrameProc;
    frameClass.lpszClassName = L"FuzzHostFrame";
    RegisterClassW(&frameClass);  // refused, harmlessly, while registered already
    return CreateWindowExW(0, L"FuzzHostFrame", L"", WS_OVERLAPPED | WS_VISIBLE, 300, 200, 240, 240, nullptr,
                           nullptr, nullptr, nullptr);
}

// What a run leaves of GDI: it must give back all it takes.
struct GdiCount {
    size_t bitmaps = win32_stand_in::liveBitmapCount();
    size_t dcs = win32_stand_in::liveDcCount();
    bool operator==(const GdiCount& other) const { return bitmaps == other.bitmaps && dcs == other.dcs; }
};

}  // namespace fuzz
