// The audio thread's calls, processing and the parameter setter, call no
// allocator while the editor exists and renders on another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "allocation_counter.h"
#include "editor_fixture.h"
#include "engine_state.h"

namespace {

using Limits = std::numeric_limits<float>;

// Every range a host may send: the ends, inside, outside, and what isn't a number.
std::vector<float> hostValues() {
    std::vector<float> values = {0.0f,          -0.0f,          1.0f,           0.43f,           -0.25f,
                                 1.5f,          2.0f,           1e30f,          -1e30f,          Limits::max(),
                                 Limits::lowest(), Limits::min(), Limits::denorm_min(), -Limits::denorm_min(),
                                 Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(), -Limits::quiet_NaN(),
                                 floatFromBits(0x7FA00000u)};
    for (int step = 0; step <= 64; ++step) values.push_back(static_cast<float>(step) / 64.0f);
    return values;
}

TEST(RealTime, TheAudioThreadCallsNoAllocator) {
    test_host::reset();
    std::unique_ptr<VeloscaProbe> plugin = freshPlugin(44100.0f);
    Editor& editor = *plugin->guiEditor;
    const std::vector<float> values = hostValues();
    StereoBuffers io(256);
    uint32_t noise = 7;
    fillNoise(io.left, noise);
    fillNoise(io.right, noise);
    const VstInt32 blockSizes[] = {64, 1, 0, 255, 256};

    // The GUI thread renders all the time, at two sizes, so that whole renders
    // and renders of turned knobs both run while the audio thread calls.
    std::atomic<bool> audioDone{false};
    std::atomic<long> renders{0};
    std::thread gui([&] {
        for (long i = 0; !audioDone; ++i) {
            const int side = (i / 4) % 2 ? 130 : 110;
            const SvgBitmap image = editor.renderSkin(side, side);
            if (image.width() == side) ++renders;
        }
    });
    while (renders == 0) std::this_thread::yield();

    allocation_counter::reset();
    long firstCalls = 0;
    VstInt32 firstIndex = 0;
    float firstValue = 0.0f;
    const char* firstIn = "";
    const long rendersBefore = renders;
    int sweeps = 0;
    allocation_counter::markThisThread(true);
    // Whole sweeps until the GUI thread has rendered a few times meanwhile.
    for (; sweeps < 2 || renders < rendersBefore + 3; ++sweeps) {
        for (VstInt32 index = -1; index <= kNumParamSlots; ++index) {
            for (size_t v = 0; v < values.size(); ++v) {
                const long before = allocation_counter::calls();
                plugin->setParameter(index, values[v]);
                const long afterSetter = allocation_counter::calls();
                plugin->processReplacing(io.inputs, io.outputs, blockSizes[v % 5]);
                const long afterProcess = allocation_counter::calls();
                if (firstCalls == 0 && afterProcess != before) {
                    firstCalls = afterProcess - before;
                    firstIndex = index;
                    firstValue = values[v];
                    firstIn = afterSetter != before ? "setParameter" : "processReplacing";
                }
            }
        }
    }
    // Last turns, which the document must show.
    for (VstInt32 index : {kMix, kDiffusionSize, kDiffusionAmnt, kRecycle, kLfoAmplitude, kLfoBaseSpeed}) {
        plugin->setParameter(index, 0.25f);
    }
    allocation_counter::markThisThread(false);
    audioDone = true;
    gui.join();

    std::printf("%d sweeps of %zu values over every slot during %ld renders\n", sweeps, values.size(),
                renders - rendersBefore);
    EXPECT_EQ(editor.document().getElementById("knob_lfospeed").getAttribute("transform"),
              "rotate(67.500000,324.261505,264.999496)");
    EXPECT_EQ(editor.document().getElementById("knob_mix").getAttribute("transform"),
              "rotate(67.500000,60.999500,124.999496)");
    if (!allocation_counter::counting()) GTEST_SKIP() << "no allocation count under a sanitizer";
    EXPECT_EQ(allocation_counter::calls(), 0) << "first: " << firstCalls << " allocator calls in " << firstIn
                                              << " with index " << firstIndex << " and value " << firstValue;
}

// The count itself: what a marked thread allocates is seen, in every form the
// plug-in's code allocates in.
TEST(AllocationCounter, SeesTheAllocationsOfAMarkedThread) {
    if (!allocation_counter::counting()) GTEST_SKIP() << "no allocation count under a sanitizer";
    allocation_counter::reset();
    allocation_counter::markThisThread(true);
    // Through a volatile pointer, so that the pair is not optimised away.
    static int* volatile single;
    single = new int(1);
    delete single;
    const long byNew = allocation_counter::calls();
    std::string text(100, 'x');
    text.clear();
    text.shrink_to_fit();
    const long byString = allocation_counter::calls() - byNew;
    SvgDocument document;
    document.loadFromData(fixtureSkin("<path id=\"a\"/>"));
    const long byDocument = allocation_counter::calls() - byNew - byString;
    allocation_counter::markThisThread(false);
    std::thread unmarked([] {
        single = new int(2);
        delete single;
    });
    unmarked.join();
    const long total = allocation_counter::calls();

    EXPECT_GE(byNew, 2);
    EXPECT_GE(byString, 2);
    EXPECT_GT(byDocument, 0);
    EXPECT_EQ(total, byNew + byString + byDocument);
}

}  // namespace
