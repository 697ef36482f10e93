// Knobs turned by host automation on another thread while the window's ticks
// and size messages render on the GUI thread.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <atomic>
#include <thread>

#include "editor_window_fixture.h"

namespace {

TEST_F(EditorWindow, AutomationDuringTicksAndResizesIsDrawnByTheNextTick) {
    HWND window = openEditor();
    std::atomic<bool> gui{true};
    float last = 0.0f;
    std::thread automation([&] {
        // Runs at least 1000 times and until the GUI loop ends; i % 997 / 997 keeps values in [0,
        // 1), e.g. i = 998 gives 1/997.
        for (long i = 0; gui || i < 1000; ++i) {
            last = static_cast<float>(i % 997) / 997.0f;
            plugin.setParameter(kMix, last);
            // Reading back as well as writing, so both directions race against the ticks.
            plugin.getParameter(kMix);
        }
    });
    for (int i = 0; i < 30; ++i) {
        // 34 ms matches the timer's period, so each step delivers a tick; every third step also
        // resizes, to 200, 230, ... 470.
        win32_stand_in::advanceClock(34);
        if (i % 3 == 0) SetWindowPos(window, nullptr, 0, 0, 200 + 10 * i, 200 + 10 * i, SWP_NOMOVE);
    }
    gui = false;
    automation.join();

    // Whatever the threads did, the next tick shows the last value.
    editor().needsRedraw = true;
    win32_stand_in::advanceClock(34);
    EXPECT_FALSE(editor().needsRedraw);
    // A fresh rendering at the current size, compared byte by byte against the top-left of the
    // screen, row stride screen.width * 4.
    const SvgBitmap expected = editor().renderSkin(editor().skinBitmap.width(), editor().skinBitmap.height());
    const auto screen = win32_stand_in::screenPixels(window);
    ASSERT_GE(screen.width, expected.width());
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const uint8_t* a = expected.data() + (static_cast<size_t>(y) * expected.width() + x) * 4;
            const uint8_t* b = screen.pixels.data() + (static_cast<size_t>(y) * screen.width + x) * 4;
            differing += a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || a[3] != b[3];
        }
    }
    EXPECT_EQ(differing, 0);
    // last is written only by the automation thread and read after join, so it holds the final
    // value set.
    EXPECT_EQ(plugin.getParameter(kMix), last);
}

}  // namespace
#endif
