// A knob turned on one thread while the editor renders on another.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "editor_fixture.h"

namespace {

std::string rotation(float value, const char* centre) {
    char text[96];
    std::snprintf(text, sizeof text, "rotate(%f,%s)", static_cast<double>(value) * 270.0, centre);
    return text;
}

TEST(KnobRace, TurnsDuringRendersAreNeitherTornNorLost) {
    test_host::reset();
    VeloscaProbe plugin;
    Editor& editor = *plugin.guiEditor;
    constexpr int kRenders = 40;
    std::atomic<bool> rendering{true};
    float lastMix = 0.0f;
    float lastRecycle = 0.0f;
    long turns = 0;

    // Host automation on its own thread, turning two knobs until the renders are done.
    std::thread automation([&] {
        for (long i = 0; rendering || i < 1000; ++i) {
            lastMix = static_cast<float>(i % 997) / 997.0f;
            lastRecycle = static_cast<float>(i % 991) / 991.0f;
            plugin.setParameter(kMix, lastMix);
            plugin.setParameter(kRecycle, lastRecycle);
            turns = i + 1;
        }
    });
    for (int i = 0; i < kRenders; ++i) {
        const SvgBitmap image = editor.renderSkin(200, 200);
        EXPECT_EQ(image.width(), 200);
        EXPECT_EQ(pixelAt(image, 199, 199).a, 255);
    }
    rendering = false;
    automation.join();

    // Every turn reaches the document: the last ones show.
    EXPECT_EQ(editor.document().getElementById("knob_mix").getAttribute("transform"),
              rotation(lastMix, "60.999500,124.999496"));
    EXPECT_FALSE(editor.knobMailbox.pending());
    EXPECT_EQ(editor.document().getElementById("knob_recycle").getAttribute("transform"),
              rotation(lastRecycle, "60.999500,264.999496"));
    std::printf("%d renders during %ld turns of two knobs\n", kRenders, turns);
}

}  // namespace
#endif
