// Three threads as a host runs them: automation sweeps every parameter, the
// audio thread processes, and the GUI thread ticks, resizes and drags the
// editor on the stand-in. Under ThreadSanitizer (scripts/sanitize.sh thread)
// nothing may be reported, and the audio stays finite throughout.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "editor_window_fixture.h"

namespace {

class GuiRace : public EditorWindow {};

TEST_F(GuiRace, AutomationAudioAndTheEditorAtOnce) {
    plugin.setSampleRate(44100.0f);
    plugin.resume();
    HWND window = openEditor();
    ASSERT_NE(window, nullptr);

    constexpr int kGuiRounds = 12;
    constexpr int kSteps = 32;
    std::atomic<bool> guiRunning{true};
    std::atomic<long> sweeps{0};
    std::atomic<long> blocks{0};

    // Host automation: every index, values sweeping 0..1, each read back once a
    // sweep (every read during a user change posts a repaint, so a host polling
    // without pause would flood the window's queue).
    std::thread automation([&] {
        for (long sweep = 0; guiRunning || sweep < 2; ++sweep) {
            for (VstInt32 index = 0; index < kNumParamSlots; ++index) {
                for (int step = 0; step <= kSteps; ++step) plugin.setParameter(index, static_cast<float>(step) / kSteps);
                plugin.getParameter(index);
            }
            sweeps = sweep + 1;
        }
    });

    std::atomic<bool> finite{true};
    std::thread audio([&] {
        std::vector<float> left(64), right(64), outLeft(64), outRight(64);
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {outLeft.data(), outRight.data()};
        uint32_t noise = 7;
        for (long block = 0; guiRunning || block < 100; ++block) {
            for (int i = 0; i < 64; ++i) {
                noise = noise * 1664525u + 1013904223u;
                left[i] = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
                right[i] = -left[i];
            }
            plugin.processReplacing(inputs, outputs, 64);
            for (int i = 0; i < 64; ++i) {
                if (!std::isfinite(outLeft[i]) || !std::isfinite(outRight[i])) finite = false;
            }
            blocks = block + 1;
        }
    });

    // The GUI thread: sizes, ticks, drags on the Mix knob and wheel turns over it.
    for (int round = 0; round < kGuiRounds; ++round) {
        const int size = 100 + 25 * (round % 8);
        send(WM_SIZE, 0, MAKELPARAM(size, size));
        win32_stand_in::advanceClock(kRedrawIntervalMs);
        // The Mix knob's area, p1, is centred at about (61, 125) of the skin's 400.
        const int x = 61 * size / 400;
        const int y = 125 * size / 400;
        pressAt(x, y);
        moveTo(x, y - 5 - round);
        moveTo(x, y + 3);
        releaseAt(x, y + 3);
        send(WM_MOUSEWHEEL, MAKEWPARAM(0, round % 2 ? 120 : -120), MAKELPARAM(kHostX + x, kHostY + y));
        win32_stand_in::advanceClock(kRedrawIntervalMs);
    }
    guiRunning = false;
    automation.join();
    audio.join();

    EXPECT_TRUE(finite);
    EXPECT_GE(sweeps, 2);
    EXPECT_GE(blocks, 100);
    // Every drag reached the host as one begin and one end.
    EXPECT_EQ(hostCalls(audioMasterBeginEdit).size(), static_cast<size_t>(kGuiRounds));
    EXPECT_EQ(hostCalls(audioMasterEndEdit).size(), static_cast<size_t>(kGuiRounds));
    EXPECT_TRUE(IsWindow(window));
}

// A wheel step leaves the user's change marked, so every parameter read on the
// host's thread posts a repaint to the editor's window while the GUI thread
// opens the editor anew, and with it writes which window that is.
TEST_F(GuiRace, ParameterReadsWhileTheEditorReopens) {
    HWND window = openEditor();
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(kHostX + 61, kHostY + 125));
    ASSERT_TRUE(editor().editing);

    std::atomic<bool> readsDone{false};
    std::thread automation([&] {
        for (int i = 0; i < 20000; ++i) {
            plugin.getParameter(kMix);
            // Paced, so that the GUI thread's loop drains what the reads post.
            if (i % 16 == 0) std::this_thread::yield();
        }
        readsDone = true;
    });
    for (int round = 0; !readsDone || round < 5; ++round) {
        DestroyWindow(window);
        dispatch(effEditClose);
        window = openEditor();
        ASSERT_NE(window, nullptr);
    }
    automation.join();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(editor().windowHandle, window);
}

}  // namespace
#endif
