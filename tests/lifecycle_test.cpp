// Whole lives of the effect, over and over, as a host lives them: nothing the
// effect takes may stay behind (LeakSanitizer sees memory under
// scripts/sanitize.sh address; the stand-in counts windows, bitmaps and device
// contexts).
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <cmath>
#include <vector>

#include "editor.h"
#include "test_host.h"
#include "win32_stand_in.h"

extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback audioMaster);

namespace {

#if defined(__SANITIZE_THREAD__)
constexpr int kCycles = 100;  // leaks are not this sanitizer's concern, and it is slow
#else
constexpr int kCycles = 1000;
#endif

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

struct Counts {
    size_t windows = win32_stand_in::liveWindowCount();
    size_t bitmaps = win32_stand_in::liveBitmapCount();
    size_t dcs = win32_stand_in::liveDcCount();
};

// create, set the rate, resume, process, open the editor, tick, close the
// editor, destroy the host's window, delete.
void liveOnce(HWND& frame, bool& processedFinite, bool& opened) {
    AEffect* effect = VSTPluginMain(test_host::callback);
    ASSERT_NE(effect, nullptr);
    effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 4000.0f);
    effect->dispatcher(effect, effMainsChanged, 0, 1, nullptr, 0.0f);

    std::vector<float> left(64, 0.25f), right(64, -0.25f), outLeft(64), outRight(64);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    effect->processReplacing(effect, inputs, outputs, 64);
    processedFinite = processedFinite && std::isfinite(outLeft[63]) && std::isfinite(outRight[63]);

    frame = CreateWindowExW(0, L"LifecycleFrame", L"", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 500, nullptr, nullptr,
                            nullptr, nullptr);
    opened = opened && effect->dispatcher(effect, effEditOpen, 0, 0, frame, 0.0f) == 1;
    win32_stand_in::advanceClock(kRedrawIntervalMs);
    effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
    DestroyWindow(frame);
    effect->dispatcher(effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

TEST(Lifecycle, ThousandLivesLeaveNoWindowBitmapOrDeviceContext) {
    win32_stand_in::reset();
    test_host::reset();
    WNDCLASSW frameClass = {};
    frameClass.lpfnWndProc = frameProc;
    frameClass.lpszClassName = L"LifecycleFrame";
    RegisterClassW(&frameClass);
    const Counts before;

    bool finite = true;
    bool opened = true;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        HWND frame = nullptr;
        liveOnce(frame, finite, opened);
        test_host::reset();  // the recording host keeps every call otherwise
        const Counts now;
        ASSERT_EQ(now.windows, before.windows) << "after cycle " << cycle;
        ASSERT_EQ(now.bitmaps, before.bitmaps) << "after cycle " << cycle;
        ASSERT_EQ(now.dcs, before.dcs) << "after cycle " << cycle;
    }
    EXPECT_TRUE(finite);
    EXPECT_TRUE(opened);
    win32_stand_in::reset();
}

}  // namespace
#endif
