// Host automation on one thread while the audio thread processes: every
// field that both touch is written and read whole, so a run under
// ThreadSanitizer reports nothing, and the audio stays finite throughout.
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <atomic>
#include <cmath>
#include <thread>

#include "engine_state.h"

namespace {

TEST(EngineRace, AutomationSweepsEveryParameterWhileAudioRuns) {
    test_host::reset();
    auto plugin = freshPlugin(44100.0f);
    constexpr int kSweeps = 3;
    constexpr int kSteps = 64;
    std::atomic<bool> automating{true};
    std::atomic<long> blocks{0};

    std::thread automation([&] {
        for (int sweep = 0; sweep < kSweeps; ++sweep) {
            for (VstInt32 index = 0; index < kNumParamSlots; ++index) {
                for (int step = 0; step <= kSteps; ++step) {
                    plugin->setParameter(index, static_cast<float>(step) / kSteps);
                    // Let processing interleave with every kind of change.
                    if (step % 16 == 0) std::this_thread::yield();
                }
            }
        }
        automating = false;
    });

    StereoBuffers io(64);
    uint32_t noise = 3;
    bool finite = true;
    while (automating || blocks < 100) {
        fillNoise(io.left, noise);
        fillNoise(io.right, noise);
        plugin->processReplacing(io.inputs, io.outputs, 64);
        for (int i = 0; i < 64; ++i) finite = finite && std::isfinite(io.outLeft[i]) && std::isfinite(io.outRight[i]);
        ++blocks;
    }
    automation.join();
    EXPECT_TRUE(finite);
    EXPECT_GT(blocks, 0);
}

}  // namespace
#endif
