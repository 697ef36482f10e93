// The parameter setter's engine side: what each index derives, and values
// from outside 0..1.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine_state.h"

namespace {

// Four seconds at 44100 Hz, the rate the fixture's plugin is set up at (44100 × 4).
const double kBufferLength = 176400.0;

class Setter : public ::testing::Test {
protected:
    void SetUp() override { test_host::reset(); }
    std::unique_ptr<VeloscaProbe> plugin = freshPlugin();
};

// Indices 8, 10, -1 and 1000 are ignored, NaN included. Neither the engine nor any of the
// kNumParamSlots stored slots may change.
TEST_F(Setter, IgnoredIndicesChangeNothing) {
    const auto engine = engineBits(*plugin, false);
    std::vector<uint32_t> params;
    for (float p : plugin->params) params.push_back(bitsOf(p));
    for (VstInt32 index : {8, 10, -1, 1000}) {
        for (float value : {0.5f, std::numeric_limits<float>::quiet_NaN()}) plugin->setParameter(index, value);
    }
    EXPECT_EQ(engineBits(*plugin, false), engine);
    for (int i = 0; i < kNumParamSlots; ++i) EXPECT_EQ(bitsOf(plugin->params[i]), params[i]) << "slot " << i;
}

// kNone has a slot that stores the value but derives no engine state.
TEST_F(Setter, NoneIsStoredAndDrivesNothing) {
    const auto engine = engineBits(*plugin, false);
    plugin->setParameter(kNone, 0.5f);
    EXPECT_EQ(plugin->params[kNone], 0.5f);
    EXPECT_EQ(engineBits(*plugin, false), engine);
}

// The diffusion amount becomes the gain of units 0 to 11 only, leaving units 12 and 13 at 0. An
// LFO amplitude of 1 gives every unit a depth of 0.1, a tenth of the value. Recycle is the float
// widened to double.
TEST_F(Setter, MixRecycleAndGainsTakeTheValue) {
    plugin->setParameter(kMix, 0.25f);
    plugin->setParameter(kRecycle, 0.9f);
    plugin->setParameter(kDiffusionAmnt, 0.3f);
    plugin->setParameter(kLfoAmplitude, 1.0f);
    EXPECT_EQ(plugin->mix, 0.25);
    EXPECT_EQ(plugin->recycle, static_cast<double>(0.9f));
    for (int unit = 0; unit < kNumUnits; ++unit) {
        EXPECT_EQ(plugin->units[unit].gain, unit < 12 ? static_cast<double>(0.3f) : 0.0) << "unit " << unit;
        EXPECT_EQ(plugin->units[unit].depth, 0.1) << "unit " << unit;
    }
    EXPECT_EQ(plugin->params[kMix], 0.25f);
}

// A delay-size value and the length both cross-fed delays must get from it.
struct DelaySizeCase {
    float value;
    double length;
};

void PrintTo(const DelaySizeCase& c, std::ostream* os) { *os << c.value; }

class DelaySize : public ::testing::TestWithParam<DelaySizeCase> {};

// The length is v × (bufferLength − 2) × 0.1 + 1, so value 1 at 176400 samples gives 17640.8 and
// value 0 gives 1. Units 0 and 11, diffusers, keep their lengths.
TEST_P(DelaySize, BothCrossFedDelaysGetTheLength) {
    auto plugin = freshPlugin();
    const double before[] = {plugin->units[0].length, plugin->units[11].length};
    plugin->setParameter(kDelaySize, GetParam().value);
    EXPECT_EQ(plugin->units[kLeftDelayUnit].length, GetParam().length);
    EXPECT_EQ(plugin->units[kRightDelayUnit].length, GetParam().length);
    EXPECT_EQ(plugin->units[0].length, before[0]);
    EXPECT_EQ(plugin->units[11].length, before[1]);
}

INSTANTIATE_TEST_SUITE_P(
    At44100, DelaySize,
    ::testing::Values(DelaySizeCase{0.0f, 1.0}, DelaySizeCase{1.0f, (kBufferLength - 2.0) * 0.1 + 1.0},
                      DelaySizeCase{0.02f, static_cast<double>(0.02f) * (kBufferLength - 2.0) * 0.1 + 1.0}));

TEST(DelaySizeValues, WorkedLengths) {
    auto plugin = freshPlugin();
    // At the default, the left delay is about 0.02 × 17639.8 + 1 = 353.796 samples, the same as
    // the 0.02 case above.
    EXPECT_NEAR(plugin->units[kLeftDelayUnit].length, 353.79599, 1e-5);
    plugin->setParameter(kDelaySize, 1.0f);
    EXPECT_NEAR(plugin->units[kLeftDelayUnit].length, 17640.8, 1e-9);
    // Before the first set-up the buffer length is 0: 1 - 0.2 v.
    auto unset = freshPlugin(0.0f, false);
    EXPECT_EQ(unset->units[kRightDelayUnit].length, static_cast<double>(0.02f) * -2.0 * 0.1 + 1.0);
    EXPECT_NEAR(unset->units[kRightDelayUnit].length, 0.996, 1e-9);
}

// Base period is ((1 − v) × 1.95 + 0.5) × 0.5: v 0 gives 1.225, v 1 gives 0.25, and v 0.83 gives
// (0.3315 + 0.5) × 0.5 = 0.41575. Variation is (1 − v) × 0.25: v 0 gives 0.25, v 1 gives 0, and v
// 0.001 gives 0.24975.
TEST_F(Setter, LfoPeriodsFromSpeedAndVariation) {
    plugin->setParameter(kLfoBaseSpeed, 0.0f);
    EXPECT_DOUBLE_EQ(plugin->lfoBasePeriod, 1.225);
    plugin->setParameter(kLfoBaseSpeed, 1.0f);
    EXPECT_EQ(plugin->lfoBasePeriod, 0.25);
    plugin->setParameter(kLfoBaseSpeed, 0.83f);
    EXPECT_EQ(plugin->lfoBasePeriod, ((1.0 - static_cast<double>(0.83f)) * 1.95 + 0.5) * 0.5);
    EXPECT_NEAR(plugin->lfoBasePeriod, 0.41575, 1e-7);
    plugin->setParameter(kLfoVariation, 0.0f);
    EXPECT_EQ(plugin->lfoVariation, 0.25);
    plugin->setParameter(kLfoVariation, 1.0f);
    EXPECT_EQ(plugin->lfoVariation, 0.0);
    plugin->setParameter(kLfoVariation, 0.001f);
    EXPECT_NEAR(plugin->lfoVariation, 0.24975, 1e-9);
}

// What setRate gives a copy of the unit's generator with these periods.
double expectedIncrement(const DelayUnit& unit, double basePeriod, double variation, double rate) {
    // Only the seed and last random value are copied, the generator state that setRate draws from.
    // The twin predicts the draw without advancing the real unit.
    DelayUnit twin;
    twin.seed = unit.seed;
    twin.lastRandom = unit.lastRandom;
    twin.setRate(basePeriod, variation, rate);
    return twin.phaseIncrement;
}

// Both calls, the second repeating the value, must give every unit a fresh increment predicted
// from its state just before the call. The other LFO input is read back from the plugin. 44100
// matches the fixture's rate.
TEST_F(Setter, SpeedAndVariationRedrawEveryUnitsPeriodOnEveryCall) {
    for (VstInt32 index : {kLfoVariation, kLfoBaseSpeed}) {
        for (int call = 0; call < 2; ++call) {  // the second with the same value
            const float value = 0.6f;
            const double base = index == kLfoBaseSpeed ? ((1.0 - static_cast<double>(value)) * 1.95 + 0.5) * 0.5
                                                       : plugin->lfoBasePeriod;
            const double variation = index == kLfoVariation ? (1.0 - static_cast<double>(value)) * 0.25
                                                            : plugin->lfoVariation;
            double expected[kNumUnits];
            for (int unit = 0; unit < kNumUnits; ++unit) {
                expected[unit] = expectedIncrement(plugin->units[unit], base, variation, 44100.0);
            }
            plugin->setParameter(index, value);
            for (int unit = 0; unit < kNumUnits; ++unit) {
                EXPECT_EQ(plugin->units[unit].phaseIncrement, expected[unit]) << "index " << index << " unit " << unit;
            }
        }
    }
}

// Each diffuser's next length is predicted from a twin drawn at size 0.5 over 176400 samples, and
// it must differ from the current length, so a repeated value still redraws. Units 12 and 13 keep
// their lengths, and unit 12 keeps its seed, so they draw nothing.
TEST_F(Setter, DiffusionSizeRedrawsTheDiffusersOnEveryCall) {
    for (int call = 0; call < 2; ++call) {
        double expected[kNumDiffusers];
        for (int unit = 0; unit < kNumDiffusers; ++unit) {
            DelayUnit twin;
            twin.seed = plugin->units[unit].seed;
            twin.lastRandom = plugin->units[unit].lastRandom;
            twin.setSize(static_cast<double>(0.5f), 176400);
            expected[unit] = twin.length;
            EXPECT_NE(expected[unit], plugin->units[unit].length);
        }
        const double delays[] = {plugin->units[12].length, plugin->units[13].length};
        const int32_t seed12 = plugin->units[12].seed;
        plugin->setParameter(kDiffusionSize, 0.5f);
        for (int unit = 0; unit < kNumDiffusers; ++unit) EXPECT_EQ(plugin->units[unit].length, expected[unit]);
        EXPECT_EQ(plugin->units[12].length, delays[0]);
        EXPECT_EQ(plugin->units[13].length, delays[1]);
        EXPECT_EQ(plugin->units[12].seed, seed12);
    }
}

// A host may send any float. The slot keeps it as sent; the engine works from
// the value limited to 0..1, with NaN as 0.
struct HostileValue {
    float sent;
    float actsAs;
};

void PrintTo(const HostileValue& v, std::ostream* os) { *os << v.sent << " acting as " << v.actsAs; }

class OutOfRangeValue : public ::testing::TestWithParam<HostileValue> {};

// For each index, one plugin gets the raw value and a twin gets its limit. The slot must hold the
// raw bits while the two engines match exactly. The host is reset before each pair is built.
TEST_P(OutOfRangeValue, StoredAsSentAndDrivesTheEngineAsTheLimit) {
    for (VstInt32 index = 0; index < kNumParams; ++index) {
        test_host::reset();
        auto sent = freshPlugin(1000.0f);
        auto limited = freshPlugin(1000.0f);
        sent->setParameter(index, GetParam().sent);
        limited->setParameter(index, GetParam().actsAs);
        EXPECT_EQ(bitsOf(sent->params[index]), bitsOf(GetParam().sent)) << "index " << index;
        EXPECT_EQ(engineBits(*sent, false), engineBits(*limited, false)) << "index " << index;
    }
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// 1.0000001f rounds to the float just above 1, so even the smallest overshoot must be limited.
INSTANTIATE_TEST_SUITE_P(
    HostValues, OutOfRangeValue,
    ::testing::Values(HostileValue{kNaN, 0.0f}, HostileValue{-kNaN, 0.0f}, HostileValue{kInf, 1.0f},
                      HostileValue{-kInf, 0.0f}, HostileValue{1.5f, 1.0f}, HostileValue{3.0e38f, 1.0f},
                      HostileValue{-0.25f, 0.0f}, HostileValue{1.0000001f, 1.0f}));

// At 0.75 Hz the memory is only 3 samples, so every length must stay between 1 and 2. At 7 Hz it
// is 28 samples. Forty blocks of 256 samples then run all the extreme values through processing,
// and every output must stay finite.
TEST(OutOfRangeValues, KeepEveryDelayWithinTheMemory) {
    for (float rate : {0.75f, 7.0f, 44100.0f}) {
        auto plugin = freshPlugin(rate);
        for (float value : {kNaN, kInf, -kInf, 1e30f, -7.0f}) {
            for (VstInt32 index = 0; index < kNumParams; ++index) plugin->setParameter(index, value);
            for (const DelayUnit& unit : plugin->units) {
                // The longest delay a unit can read is length + 1 samples.
                ASSERT_LE(unit.length + 1.0, plugin->bufferLength) << "rate " << rate;
                ASSERT_GE(unit.length, 1.0);
                ASSERT_GE(unit.depth, 0.0);
                ASSERT_LE(unit.depth, 0.1);
                ASSERT_TRUE(std::isfinite(unit.phaseIncrement) && unit.phaseIncrement > 0.0);
            }
            StereoBuffers io(256);
            uint32_t noise = 5;
            fillNoise(io.left, noise);
            fillNoise(io.right, noise);
            for (int block = 0; block < 40; ++block) {
                plugin->processReplacing(io.inputs, io.outputs, 256);
                for (int i = 0; i < 256; ++i) {
                    ASSERT_TRUE(std::isfinite(io.outLeft[i]) && std::isfinite(io.outRight[i]));
                }
            }
        }
    }
}

}  // namespace
