// The stereo network and block processing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine_state.h"

namespace {

const int kFrames = 4096;

// Two seconds of a 1 kHz plug-in fed noise, as one block or in pieces.
class Network : public ::testing::Test {
protected:
    void SetUp() override {
        test_host::reset();
        uint32_t noise = 21;
        fillNoise(io.left, noise, 0.8f);
        fillNoise(io.right, noise, 0.8f);
    }
    std::unique_ptr<VeloscaProbe> plugin = freshPlugin(1000.0f);
    StereoBuffers io{kFrames};
};

TEST(NotReady, BeforeTheFirstSetUpAudioPassesThroughAndNothingMoves) {
    test_host::reset();
    auto plugin = freshPlugin(0.0f, false);
    const auto before = engineBits(*plugin);
    std::vector<float> left = {0.5f, -1.0f, 3.0f, NAN}, right = {0.25f, 0.0f, -0.0f, INFINITY};
    std::vector<float> outLeft(4), outRight(4);
    float* in[] = {left.data(), right.data()};
    float* out[] = {outLeft.data(), outRight.data()};
    plugin->processReplacing(in, out, 4);
    // memcmp is used instead of == because the inputs hold NaN, which never compares equal, and
    // -0.0, which == cannot tell from 0.0. The 16 bytes are the four floats, so the passthrough
    // must be exact to the bit.
    EXPECT_EQ(std::memcmp(outLeft.data(), left.data(), 16), 0);
    EXPECT_EQ(std::memcmp(outRight.data(), right.data(), 16), 0);
    // In place, with the channels' buffers swapped, each channel stays itself.
    float* swapped[] = {right.data(), left.data()};
    // Inputs and outputs are the same arrays with the channel pointers swapped, so any crossing of
    // the channels would show up as left and right trading values.
    plugin->processReplacing(swapped, swapped, 4);
    EXPECT_EQ(right[0], 0.25f);
    EXPECT_EQ(left[0], 0.5f);
    EXPECT_EQ(engineBits(*plugin), before);
}

TEST_F(Network, EmptyOrNegativeCountsTouchNothing) {
    const auto before = engineBits(*plugin);
    // Output filled with 7 so that a single write from a zero or negative count would be visible.
    io.outLeft.assign(kFrames, 7.0f);
    for (VstInt32 count : {0, -1, -512}) plugin->processReplacing(io.inputs, io.outputs, count);
    // A zero count with null buffer arrays must return before it dereferences either of them.
    plugin->processReplacing(nullptr, nullptr, 0);
    EXPECT_EQ(engineBits(*plugin), before);
    EXPECT_EQ(io.outLeft[0], 7.0f);
}

TEST_F(Network, BlockSplitAndInPlaceGiveTheSameOutput) {
    auto split = freshPlugin(1000.0f);
    auto inPlace = freshPlugin(1000.0f);
    // The whole-block run is the reference that the split and in-place plug-ins are checked
    // against.
    plugin->processReplacing(io.inputs, io.outputs, kFrames);

    StereoBuffers pieces(kFrames);
    // Piece sizes follow size * 3 % 509 + 1, giving 1, 4, 13, 40, 121, 364, 75, and so on. Blocks
    // therefore range from one frame to 509 and fall on no regular boundary. The min clamps the
    // last piece to what is left.
    for (int start = 0, size = 1; start < kFrames; start += size, size = size * 3 % 509 + 1) {
        size = std::min(size, kFrames - start);
        float* in[] = {io.left.data() + start, io.right.data() + start};
        float* out[] = {pieces.outLeft.data() + start, pieces.outRight.data() + start};
        split->processReplacing(in, out, size);
    }
    // These are copies, so the in-place run overwrites its own buffers and leaves io's inputs
    // intact for the comparisons.
    std::vector<float> left = io.left, right = io.right;
    float* same[] = {left.data(), right.data()};
    inPlace->processReplacing(same, same, kFrames);

    EXPECT_EQ(pieces.outLeft, io.outLeft);
    EXPECT_EQ(pieces.outRight, io.outRight);
    EXPECT_EQ(left, io.outLeft);
    EXPECT_EQ(right, io.outRight);
    // Equal engine state shows that splitting and aliasing change neither the output nor what the
    // network carries forward.
    EXPECT_EQ(engineBits(*split), engineBits(*plugin));
    EXPECT_EQ(engineBits(*inPlace), engineBits(*plugin));
}

TEST_F(Network, MixZeroPassesTheInputExactlyWhileTheNetworkRuns) {
    plugin->setParameter(kMix, 0.0f);
    plugin->processReplacing(io.inputs, io.outputs, kFrames);
    // With mix 0 each output is exactly the dry input, yet the non-zero lastLeft shows the chains
    // still processed the noise.
    EXPECT_EQ(io.outLeft, io.left);
    EXPECT_EQ(io.outRight, io.right);
    EXPECT_NE(plugin->lastLeft, 0.0);
    // Each frame moves a unit's write index on by one, wrapping at the buffer length, so 4096
    // frames leave it at 4096 % 4000 = 96.
    EXPECT_EQ(plugin->units[5].writeIndex, kFrames % 4000);
}

TEST_F(Network, MixOneGivesTheChainsOutputs) {
    plugin->setParameter(kMix, 1.0f);
    // One frame per call, so lastLeft and lastRight still hold the chain outputs of the frame just
    // written. With mix 1 the output is those values cast to float.
    for (int i = 0; i < 500; ++i) {
        float* in[] = {io.left.data() + i, io.right.data() + i};
        float* out[] = {io.outLeft.data() + i, io.outRight.data() + i};
        plugin->processReplacing(in, out, 1);
        ASSERT_EQ(io.outLeft[i], static_cast<float>(plugin->lastLeft));
        ASSERT_EQ(io.outRight[i], static_cast<float>(plugin->lastRight));
    }
}

TEST_F(Network, RecycleZeroKeepsTheChannelsApart) {
    plugin->setParameter(kRecycle, 0.0f);
    // With recycle 0, the left chain reaches the right chain only through a term multiplied by 0.
    // Silent right input must then keep the right output exactly 0.0 on every frame.
    io.right.assign(kFrames, 0.0f);
    plugin->processReplacing(io.inputs, io.outputs, kFrames);
    for (int i = 0; i < kFrames; ++i) ASSERT_EQ(io.outRight[i], 0.0f) << "frame " << i;
    // Both cross-feed delays still advance every frame, even though their outputs are scaled away.
    EXPECT_EQ(plugin->units[kLeftDelayUnit].writeIndex, kFrames % 4000);
    EXPECT_EQ(plugin->units[kRightDelayUnit].writeIndex, kFrames % 4000);
}

// With allpass gain 1 the diffusers pass their input at once, and without
// modulation a cross-fed delay of whole length L returns its input of L + 1
// calls before. Left reaches right in the frame it was made; right reaches
// left one frame later.
TEST(NetworkCrossFeed, RightReachesLeftOneFrameLater) {
    const double length = 5.0;
    for (bool fromLeft : {true, false}) {
        auto p = freshPlugin(1000.0f);
        p->setParameter(kDiffusionAmnt, 1.0f);
        p->setParameter(kLfoAmplitude, 0.0f);
        p->setParameter(kRecycle, 1.0f);
        p->setParameter(kMix, 1.0f);
        p->units[kLeftDelayUnit].length = length;
        p->units[kRightDelayUnit].length = length;
        StereoBuffers impulse(16);
        (fromLeft ? impulse.left : impulse.right)[0] = 1.0f;
        p->processReplacing(impulse.inputs, impulse.outputs, 16);
        const std::vector<float>& same = fromLeft ? impulse.outLeft : impulse.outRight;
        const std::vector<float>& other = fromLeft ? impulse.outRight : impulse.outLeft;
        EXPECT_EQ(same[0], 1.0f);
        // Left's impulse leaves the left chain in frame 0 and is stored in the delay feeding right
        // that same frame, coming back 5 + 1 = 6 calls later. Right's impulse is taken into the
        // left delay only at the start of frame 1, so it arrives at 7.
        const int arrival = fromLeft ? 6 : 7;
        for (int i = 0; i < arrival; ++i) EXPECT_EQ(other[i], 0.0f) << (fromLeft ? "right " : "left ") << i;
        EXPECT_EQ(other[arrival], 1.0f);
    }
}

class NonFiniteInput : public ::testing::TestWithParam<float> {};

// A sample that is not a finite number enters the network as 0: the state
// after it is that of a run fed 0 there, and the tail stays finite. Only the
// dry path hears the sample itself.
TEST_P(NonFiniteInput, EntersTheNetworkAsZero) {
    test_host::reset();
    auto poisoned = freshPlugin(44100.0f);
    auto clean = freshPlugin(44100.0f);
    StereoBuffers dirty(256), zeroed(256);
    uint32_t noise = 5;
    fillNoise(dirty.left, noise);
    fillNoise(dirty.right, noise);
    zeroed.left = dirty.left;
    zeroed.right = dirty.right;
    // Frame 17 is poisoned in both channels at once. The right channel gets the negated value,
    // which for NaN is still NaN.
    for (int i : {0, 17, 100, 255}) {
        dirty.left[i] = GetParam();
        zeroed.left[i] = 0.0f;
    }
    for (int i : {3, 17, 200}) {
        dirty.right[i] = -GetParam();
        zeroed.right[i] = 0.0f;
    }
    poisoned->processReplacing(dirty.inputs, dirty.outputs, 256);
    clean->processReplacing(zeroed.inputs, zeroed.outputs, 256);
    // Equal state shows that each non-finite sample was replaced by 0 before it reached any unit.
    EXPECT_EQ(engineBits(*poisoned), engineBits(*clean));
    for (int i = 0; i < 256; ++i) {
        // Only the left channel is checked frame by frame. Finite frames must match the zeroed run
        // bit for bit, while poisoned frames carry the sample through the dry path and so stay
        // non-finite.
        if (std::isfinite(dirty.left[i])) {
            ASSERT_EQ(bitsOf(dirty.outLeft[i]), bitsOf(zeroed.outLeft[i])) << "frame " << i;
        } else {
            ASSERT_FALSE(std::isfinite(dirty.outLeft[i])) << "frame " << i;
        }
    }

    StereoBuffers silence(4096), cleanTail(4096);
    // 4096 frames of silence let the network ring out after the poisoned run, and every output
    // sample must be finite.
    poisoned->processReplacing(silence.inputs, silence.outputs, 4096);
    for (int i = 0; i < 4096; ++i) {
        ASSERT_TRUE(std::isfinite(silence.outLeft[i]) && std::isfinite(silence.outRight[i])) << "frame " << i;
    }
    EXPECT_NE(silence.outLeft[4095], 0.0f);  // the tail still rings
    // The clean plug-in gets the same silence so that the two engine states can be compared once
    // more after the tail.
    clean->processReplacing(cleanTail.inputs, cleanTail.outputs, 4096);
    EXPECT_EQ(engineBits(*poisoned), engineBits(*clean));
}

INSTANTIATE_TEST_SUITE_P(Samples, NonFiniteInput,
                         ::testing::Values(std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity(),
                                           -std::numeric_limits<float>::infinity()));

}  // namespace
