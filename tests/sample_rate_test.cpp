// The sample-rate set-up: memory sizing, defaults, failures and the engine's
// readiness.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <new>

#include "engine_state.h"

// Array allocations of at least failFrom bytes succeed failAfter more times,
// then one fails as exhausted memory would. Disarmed at -1.
namespace allocation {
// While failAfter is non-negative, each qualifying array request counts it down. The request that
// finds it at zero sets it back to -1 and throws. failFrom is left as it was, so arming it again
// later reuses the last threshold.
int failAfter = -1;
std::size_t failFrom = 0;
}  // namespace allocation

// Replacing the global array new routes every new[] in this test binary through the countdown.
// Requests smaller than failFrom, and every request while disarmed, go straight on to the
// single-object new.
void* operator new[](std::size_t size) {
    if (allocation::failAfter >= 0 && size >= allocation::failFrom) {
        // Example with failAfter 5: five large requests pass as it counts down to 0, and the sixth
        // throws. It disarms before throwing, so any retry after the failure succeeds.
        if (allocation::failAfter == 0) {
            allocation::failAfter = -1;
            throw std::bad_alloc();
        }
        --allocation::failAfter;
    }
    return ::operator new(size);
}

// Both array deletes hand the memory to the single-object delete, matching the ::operator new that
// allocated it. The sized form ignores its size.
void operator delete[](void* memory) noexcept { ::operator delete(memory); }
void operator delete[](void* memory, std::size_t) noexcept { ::operator delete(memory); }

namespace {

// A sample rate paired with the buffer length, in samples, that set-up must derive from it.
struct RateCase {
    float rate;
    int32_t bufferLength;
};

// Names each instantiation by its rate in gtest's output.
void PrintTo(const RateCase& c, std::ostream* os) { *os << c.rate << " Hz"; }

class BufferLength : public ::testing::TestWithParam<RateCase> {};

// The length is four samples per hertz, truncated, so 44100 gives 176400. The stored unit rate is
// the float widened to double. Every unit's memory must exist and be zero across the whole length.
TEST_P(BufferLength, FourSecondsOfSilentMemoryPerUnit) {
    test_host::reset();
    auto plugin = freshPlugin(GetParam().rate);
    EXPECT_EQ(plugin->bufferLength, GetParam().bufferLength);
    EXPECT_EQ(plugin->unitSampleRate, static_cast<double>(GetParam().rate));
    EXPECT_EQ(plugin->getSampleRate(), GetParam().rate);
    EXPECT_TRUE(plugin->engineReady);
    for (const DelayUnit& unit : plugin->units) {
        ASSERT_TRUE(unit.buffer);
        for (int32_t i = 0; i < plugin->bufferLength; ++i) ASSERT_EQ(unit.buffer[i], 0.0);
    }
}

// The last case is the smallest rate that still works: 0.75 × 4 = 3 samples, the fewest the units
// accept.
INSTANTIATE_TEST_SUITE_P(Rates, BufferLength,
                         ::testing::Values(RateCase{44100.0f, 176400}, RateCase{48000.0f, 192000},
                                           RateCase{96000.0f, 384000},
                                           // 22050.30078125 as a float; the product is truncated
                                           RateCase{22050.3f, 88201}, RateCase{0.75f, 3}));

// The plugin member is built at 1000 Hz, 4000 samples per unit, when the fixture is constructed,
// which is before SetUp resets the test host.
class SampleRate : public ::testing::Test {
protected:
    void SetUp() override { test_host::reset(); }
    std::unique_ptr<VeloscaProbe> plugin = freshPlugin(1000.0f);

    // Processes a block of noise and says whether it came out exactly as it went in.
    bool passesThrough() {
        StereoBuffers io(64);
        uint32_t noise = 3;
        fillNoise(io.left, noise);
        fillNoise(io.right, noise);
        plugin->processReplacing(io.inputs, io.outputs, 64);
        return io.outLeft == io.left && io.outRight == io.right;
    }
    // The raw address of a unit's memory, used to tell whether a set-up replaced it.
    const double* memoryOf(int unit) const { return plugin->units[unit].buffer.get(); }
};

TEST_F(SampleRate, RestoresTheDefaults) {
    // Every parameter is first moved to 0.9, so a set-up that skipped the defaults would be seen.
    // The slots are then compared bit for bit.
    for (VstInt32 index = 0; index < kNumParams; ++index) plugin->setParameter(index, 0.9f);
    plugin->setSampleRate(1000.0f);
    for (VstInt32 index = 0; index < kNumParams; ++index) {
        EXPECT_EQ(bitsOf(plugin->params[index]), bitsOf(kParameterDefaults[index])) << "index " << index;
    }
    EXPECT_EQ(bitsOf(plugin->getParameter(kMix)), 0x3edc28f6u);
    // The derived mix is the default 0.43 widened from float to double.
    EXPECT_EQ(plugin->mix, static_cast<double>(0.43f));
}

// 2000 samples of noise advance every unit's generator and fill its memory. A second set-up at the
// same rate must then reseed each unit, redraw the diffusers' lengths, rewind the write position
// and zero the memory.
TEST_F(SampleRate, EachSetUpStartsAfresh) {
    StereoBuffers io(2000);
    uint32_t noise = 11;
    fillNoise(io.left, noise);
    fillNoise(io.right, noise);
    plugin->processReplacing(io.inputs, io.outputs, 2000);
    int32_t seeds[kNumUnits];
    double lengths[kNumUnits];
    for (int unit = 0; unit < kNumUnits; ++unit) {
        seeds[unit] = plugin->units[unit].seed;
        lengths[unit] = plugin->units[unit].length;
    }

    plugin->setSampleRate(1000.0f);
    for (int unit = 0; unit < kNumUnits; ++unit) {
        const DelayUnit& u = plugin->units[unit];
        EXPECT_NE(u.seed, seeds[unit]) << "unit " << unit;
        // Only the first kNumDiffusers units draw a new random length, so only their lengths are
        // checked.
        if (unit < kNumDiffusers) {
            EXPECT_NE(u.length, lengths[unit]) << "unit " << unit;
        }
        EXPECT_EQ(u.writeIndex, 0);
        for (int32_t i = 0; i < plugin->bufferLength; ++i) ASSERT_EQ(u.buffer[i], 0.0);
    }
}

// Only the right input carries noise here; the left input stays silent.
TEST_F(SampleRate, WetOutputsCarryOver) {
    StereoBuffers io(3000);
    uint32_t noise = 7;
    fillNoise(io.right, noise);
    plugin->processReplacing(io.inputs, io.outputs, 3000);
    const double left = plugin->lastLeft, right = plugin->lastRight;
    // The right wet output must be non-zero for its carry-over below to be observable.
    ASSERT_NE(right, 0.0);

    plugin->setSampleRate(1000.0f);
    // The last wet outputs survive the set-up bit for bit, even though every memory is cleared.
    EXPECT_EQ(bitsOf(plugin->lastLeft), bitsOf(left));
    EXPECT_EQ(bitsOf(plugin->lastRight), bitsOf(right));
    // The carried right output enters unit 12 and comes back round the loop.
    StereoBuffers silence(3000);
    // Only the carried outputs can make this silent input audible. SilentInputAfterASetUpIsSilent
    // is the control case, with nothing carried.
    plugin->processReplacing(silence.inputs, silence.outputs, 3000);
    bool heard = false;
    for (int i = 0; i < 3000; ++i) heard = heard || silence.outLeft[i] != 0.0f || silence.outRight[i] != 0.0f;
    EXPECT_TRUE(heard);
}

TEST(SampleRateSilence, SilentInputAfterASetUpIsSilent) {
    // A fresh object has nothing to carry over, so 5000 silent samples must stay exactly silent.
    auto plugin = freshPlugin(1000.0f);
    StereoBuffers silence(5000);
    plugin->processReplacing(silence.inputs, silence.outputs, 5000);
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(silence.outLeft[i] == 0.0f && silence.outRight[i] == 0.0f);
}

class UnusableRate : public ::testing::TestWithParam<float> {};

// Negative, not a number, or more memory than the units may hold: no unit gets
// new memory, nothing is reset, and the engine passes audio through until a
// later set-up completes.
TEST_P(UnusableRate, LeavesTheEngineNotReadyUntilAGoodSetUp) {
    test_host::reset();
    auto plugin = freshPlugin(1000.0f);
    // Addresses and seeds are captured so the failed set-up can be shown to have touched neither.
    const double* memory[kNumUnits];
    int32_t seeds[kNumUnits];
    for (int unit = 0; unit < kNumUnits; ++unit) {
        memory[unit] = plugin->units[unit].buffer.get();
        seeds[unit] = plugin->units[unit].seed;
    }
    plugin->setParameter(kMix, 0.9f);

    plugin->setSampleRate(GetParam());
    EXPECT_FALSE(plugin->engineReady);
    EXPECT_EQ(plugin->bufferLength, 0);
    // The host's rate is still recorded exactly as sent, NaN included.
    EXPECT_EQ(bitsOf(plugin->getSampleRate()), bitsOf(GetParam()));
    EXPECT_EQ(plugin->params[kMix], 0.9f);  // no defaults applied
    for (int unit = 0; unit < kNumUnits; ++unit) {
        EXPECT_EQ(plugin->units[unit].buffer.get(), memory[unit]);
        EXPECT_EQ(plugin->units[unit].seed, seeds[unit]);
    }

    // engineBits snapshots the engine. Equality after processing shows that passing audio through
    // advanced nothing.
    const auto before = engineBits(*plugin);
    StereoBuffers io(64);
    uint32_t noise = 9;
    fillNoise(io.left, noise);
    fillNoise(io.right, noise);
    plugin->processReplacing(io.inputs, io.outputs, 64);
    EXPECT_EQ(io.outLeft, io.left);
    EXPECT_EQ(io.outRight, io.right);
    EXPECT_EQ(engineBits(*plugin), before);

    // A good rate afterwards restores readiness: 1000 × 4 = 4000 samples.
    plugin->setSampleRate(1000.0f);
    EXPECT_TRUE(plugin->engineReady);
    EXPECT_EQ(plugin->bufferLength, 4000);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, UnusableRate,
    ::testing::Values(-1.0f, -0.25f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity(), 1.0e9f, 3.0e38f,
                      // one sample beyond the most that the fourteen units may hold
                      static_cast<float>(kMaxBufferLength + 1) / 4.0f));

// Rates whose truncated four-second length is under three samples: 0.5 gives 2, 0.2 gives 0 from
// 0.8, and -0.2 gives 0 from -0.8.
class TooShortRate : public ::testing::TestWithParam<RateCase> {};

// The set-up completes, but the units need at least three samples of memory.
TEST_P(TooShortRate, CompletesButPassesAudioThrough) {
    test_host::reset();
    auto plugin = freshPlugin(1000.0f);
    plugin->setParameter(kMix, 0.9f);
    plugin->setSampleRate(GetParam().rate);
    EXPECT_EQ(plugin->bufferLength, GetParam().bufferLength);
    // Unlike an unusable rate, these rates get the defaults applied, which shows the set-up ran to
    // its end.
    EXPECT_EQ(plugin->params[kMix], kParameterDefaults[kMix]);
    EXPECT_FALSE(plugin->engineReady);
    const auto before = engineBits(*plugin);
    StereoBuffers io(32);
    uint32_t noise = 1;
    fillNoise(io.left, noise);
    plugin->processReplacing(io.inputs, io.outputs, 32);
    EXPECT_EQ(io.outLeft, io.left);
    EXPECT_EQ(engineBits(*plugin), before);
}

INSTANTIATE_TEST_SUITE_P(Rates, TooShortRate,
                         ::testing::Values(RateCase{0.2f, 0}, RateCase{0.0f, 0}, RateCase{-0.2f, 0},
                                           RateCase{0.5f, 2}));

TEST_F(SampleRate, SmallestUsableRateProcesses) {
    plugin->setSampleRate(0.75f);
    ASSERT_TRUE(plugin->engineReady);
    EXPECT_FALSE(passesThrough());
    // At 0.75 Hz each unit holds 3 samples, so after 64 samples the first unit's write position
    // has wrapped to 64 % 3 = 1.
    EXPECT_EQ(plugin->units[0].writeIndex, 64 % 3);
}

TEST_F(SampleRate, MemoryRunningOutLeavesTheEngineNotReady) {
    const double* memory[kNumUnits];
    for (int unit = 0; unit < kNumUnits; ++unit) memory[unit] = memoryOf(unit);
    // This threshold is one unit's memory at 48000 Hz, 192000 doubles, so only unit allocations
    // count. With failAfter 5, five units get new memory and the sixth request throws.
    allocation::failFrom = 48000 * 4 * sizeof(double);
    allocation::failAfter = 5;
    plugin->setSampleRate(48000.0f);
    allocation::failAfter = -1;

    EXPECT_FALSE(plugin->engineReady);
    // Units 0 to 4 were replaced before the failure, and units 5 onward keep their 1000 Hz memory.
    // The engine still reports not ready and passes audio through.
    for (int unit = 0; unit < 5; ++unit) EXPECT_NE(memoryOf(unit), memory[unit]) << "unit " << unit;
    for (int unit = 5; unit < kNumUnits; ++unit) EXPECT_EQ(memoryOf(unit), memory[unit]) << "unit " << unit;
    EXPECT_TRUE(passesThrough());

    // With failure disarmed, the same rate now completes and the engine processes again.
    plugin->setSampleRate(48000.0f);
    EXPECT_TRUE(plugin->engineReady);
    EXPECT_FALSE(passesThrough());
}

// A plugin built with false has had no set-up, as NewObjectHasNoMemory shows. Setting it up at
// 2000 Hz, 8000 samples, must leave the first object's length, rate, memory and engine state
// untouched.
TEST(SampleRateObjects, EachObjectKeepsItsOwnEngine) {
    test_host::reset();
    auto first = freshPlugin(1000.0f);
    const auto before = engineBits(*first);
    const double* memory = first->units[3].buffer.get();
    auto second = freshPlugin(0.0f, false);
    second->setSampleRate(2000.0f);
    EXPECT_EQ(second->bufferLength, 8000);
    EXPECT_EQ(first->bufferLength, 4000);
    EXPECT_EQ(first->unitSampleRate, 1000.0);
    EXPECT_EQ(first->units[3].buffer.get(), memory);
    EXPECT_EQ(engineBits(*first), before);
}

// Before any set-up the unit rate reads 44100 while the buffer length is 0. No unit has memory,
// and each diffuser's length sits at 1.
TEST(SampleRateObjects, NewObjectHasNoMemory) {
    test_host::reset();
    auto plugin = freshPlugin(0.0f, false);
    EXPECT_EQ(plugin->bufferLength, 0);
    EXPECT_EQ(plugin->unitSampleRate, 44100.0);
    EXPECT_FALSE(plugin->engineReady);
    for (const DelayUnit& unit : plugin->units) {
        EXPECT_FALSE(unit.buffer);
        EXPECT_EQ(unit.writeIndex, 0);
    }
    for (int unit = 0; unit < kNumDiffusers; ++unit) EXPECT_EQ(plugin->units[unit].length, 1.0);
}

}  // namespace
