// The delay unit: generator, length and rate draws, reset, interpolated read,
// parabolic sine, and both kinds of processing.
#include <gtest/gtest.h>

#include <vector>

#include "crt_rand.h"
#include "delay_unit.h"

namespace {

TEST(ParabolicSine, WorkedValues) {
    const struct {
        double x, expected;
    } cases[] = {{0.0, 0.0},   {0.125, -0.75}, {0.25, -1.0}, {0.375, -0.75}, {0.5, 0.0},
                 {0.625, 0.75}, {0.75, 1.0},    {0.875, 0.75}, {1.25, -1.0},   {7.75, 1.0}};
    for (const auto& c : cases) EXPECT_EQ(parabolicSine(c.x), c.expected) << "x = " << c.x;
}

TEST(ReadInterpolated, WeightsTheLaterSlotByTheFraction) {
    std::vector<double> memory = {10.0, 0.0, 4.0, 8.0, 0.0, 20.0};
    const int32_t n = static_cast<int32_t>(memory.size());
    // Slots 2 and 3 hold 4 and 8, so 2.25 reads 4 + 0.25 × (8 − 4) = 5. A whole position returns
    // its slot unchanged. At n − 0.5 = 5.5 the later slot is slot 0, so the read is 20 + 0.5 × (10
    // − 20) = 15.
    EXPECT_EQ(readInterpolated(2.25, memory.data(), n), 5.0);
    EXPECT_EQ(readInterpolated(3.0, memory.data(), n), 8.0);
    EXPECT_EQ(readInterpolated(0.0, memory.data(), n), 10.0);
    // The last slot wraps to slot 0.
    EXPECT_EQ(readInterpolated(n - 0.5, memory.data(), n), 15.0);
}

// Each draw moves the seed up by 109 (0, 109, 218, 327) and leaves a second value in lastRandom.
// The returned values are checked exactly, so any change to the arithmetic shows here.
TEST(NextRandom, FirstDrawsFromZero) {
    DelayUnit unit;
    unit.seed = 0;
    unit.lastRandom = 0.0;
    EXPECT_EQ(unit.nextRandom(), 0.8211236392464278);
    EXPECT_EQ(unit.seed, 109);
    EXPECT_EQ(unit.lastRandom, 0.6422472784928558);
    EXPECT_EQ(unit.nextRandom(), 0.9929402790872981);
    EXPECT_EQ(unit.seed, 218);
    EXPECT_EQ(unit.nextRandom(), 0.04808659254698788);
    EXPECT_EQ(unit.seed, 327);
}

// 123000 + 109 = 123109, which passes the modulus 123094 and wraps to 15.
TEST(NextRandom, CounterWrapsAtItsModulus) {
    DelayUnit unit;
    unit.seed = 123000;
    unit.nextRandom();
    EXPECT_EQ(unit.seed, 15);
}

// Starting from 32767 and drawing 123094 times checks every step of the counter. The returned
// value must stay in [0, 1], lastRandom in [−1, 1], and the seed in [0, 123094).
TEST(NextRandom, StaysWithinItsRangesOverTheWholeCycle) {
    DelayUnit unit;
    unit.seed = 32767;
    for (int i = 0; i < 123094; ++i) {
        const double r = unit.nextRandom();
        ASSERT_GE(r, 0.0);
        ASSERT_LE(r, 1.0);
        ASSERT_GE(unit.lastRandom, -1.0);
        ASSERT_LE(unit.lastRandom, 1.0);
        ASSERT_GE(unit.seed, 0);
        ASSERT_LT(unit.seed, 123094);
    }
    EXPECT_EQ(unit.seed, 32767);  // the counter has passed through all its values
}

// One parameter set: the size given to setSize, and the largest length a draw can give with 176400
// slots of memory.
struct SizeRange {
    double size;
    double longest;
};

class SetSize : public ::testing::TestWithParam<SizeRange> {};

TEST_P(SetSize, LengthFromOneToTheRangeOfTheSize) {
    DelayUnit unit;
    unit.seed = 4321;
    double shortest = 1e300, longest = 0.0;
    for (int i = 0; i < 20000; ++i) {
        // A copy of the unit's generator state makes the same draw that setSize is about to make,
        // so the expected length can be built from r. Equal seeds afterwards prove that setSize
        // draws exactly once.
        DelayUnit twin;
        twin.seed = unit.seed;
        twin.lastRandom = unit.lastRandom;
        const double r = twin.nextRandom();
        unit.setSize(GetParam().size, 176400);
        // One draw, and the products in the order written.
        ASSERT_EQ(unit.length, (GetParam().size * 0.1 + 1e-7) * (r * 176400.0) + 1.0);
        ASSERT_EQ(unit.seed, twin.seed);
        shortest = std::min(shortest, unit.length.load());
        longest = std::max(longest, unit.length.load());
    }
    EXPECT_GE(shortest, 1.0);
    EXPECT_LE(longest, GetParam().longest);
    // The draws must reach within 1% of the top of the range, not merely stay below it.
    EXPECT_GT(longest, 1.0 + 0.99 * (GetParam().longest - 1.0));
}

// Each bound is (size × 0.1 + 1e-7) × 176400 + 1 at r = 1. For 0.06 that is 0.0060001 × 176400 + 1
// = 1059.41764; for 0 it is 1.01764; for 1 it is 17641.01764.
INSTANTIATE_TEST_SUITE_P(At44100, SetSize,
                         ::testing::Values(SizeRange{0.06, 1059.41764}, SizeRange{0.0, 1.01764},
                                           SizeRange{1.0, 17641.01764}));

// With no memory the draw is multiplied by 0, so the length sits at its floor of 1 whatever the
// size.
TEST(SetSize, LengthIsOneWithoutMemory) {
    DelayUnit unit;
    unit.seed = 99;
    unit.setSize(0.35, 0);
    EXPECT_EQ(unit.length, 1.0);
}

TEST(SetRate, IncrementFromThePeriodRange) {
    DelayUnit unit;
    unit.seed = 777;
    for (int i = 0; i < 20000; ++i) {
        DelayUnit twin;
        twin.seed = unit.seed;
        twin.lastRandom = unit.lastRandom;
        const double r = twin.nextRandom();
        // The increment is 1 / (1 + r × 0.001), divided by the rate. So r = 0 gives 1/44100 and r
        // = 1 gives 1/(1.001 × 44100) = 1/44144.1, and every draw must fall between the two.
        unit.setRate(1.0, 0.001, 44100.0);
        ASSERT_EQ(unit.phaseIncrement, (1.0 / (r * 0.001 + 1.0)) / 44100.0);
        ASSERT_GE(unit.phaseIncrement, 1.0 / 44144.1);
        ASSERT_LE(unit.phaseIncrement, 1.0 / 44100.0);
    }
}

// rand's sequence from 1, msvcrt's and the stand-in's alike: 41, 18467, ...
TEST(Reset, SeedsFromRandAndClearsTheProcessingFields) {
    // Fixes rand's sequence so that the seed reset takes is known in advance.
    crtSrand(1);
    const int32_t n = 176400;
    DelayUnit unit;
    unit.buffer.reset(new double[n]());
    unit.buffer[5] = 0.25;
    const double* memory = unit.buffer.get();
    unit.writeIndex = 17;
    unit.gain = 0.7;
    unit.depth = 0.05;
    unit.phase = 0.3;
    unit.lastRandom = -0.5;

    // What the six draws give, from rand's first value and the kept lastRandom.
    DelayUnit twin;
    // reset seeds the counter with rand's first value and keeps lastRandom, so this copy replays
    // the same six draws. The fourth draw picks the length and the sixth the rate.
    twin.seed = 41;
    twin.lastRandom = -0.5;
    twin.nextRandom();
    twin.nextRandom();
    twin.nextRandom();
    const double forLength = twin.nextRandom();
    twin.nextRandom();
    const double forRate = twin.nextRandom();

    unit.reset(n, 44100.0);
    // Six draws of 109 each: 41 + 6 × 109 = 695.
    EXPECT_EQ(unit.seed, 41 + 654);
    EXPECT_EQ(unit.writeIndex, 0);
    EXPECT_EQ(unit.gain, 0.0);
    EXPECT_EQ(unit.depth, 0.0);
    EXPECT_EQ(unit.phase, unit.startPhase);
    EXPECT_EQ(unit.phase, 0.0);
    EXPECT_EQ(unit.lastRandom, twin.lastRandom);
    // reset sizes the unit as setSize(0.06, n) would, and sets the rate from a 0.001 range at the
    // given sample rate.
    EXPECT_EQ(unit.length, (0.06 * 0.1 + 1e-7) * (forLength * n) + 1.0);
    EXPECT_EQ(unit.phaseIncrement, (1.0 / (forRate * 0.001 + 1.0)) / 44100.0);
    // reset keeps the memory it was given and leaves its contents alone.
    EXPECT_EQ(unit.buffer.get(), memory);
    EXPECT_EQ(unit.buffer[5], 0.25);

    // A second reset reseeds from rand's next value, so each reset starts the counter from a fresh
    // place.
    unit.reset(n, 44100.0);
    EXPECT_EQ(unit.seed, 18467 + 654);
}

// A unit with memory of n zeros, a fixed whole length and no modulation.
DelayUnit fixedUnit(int32_t n, double length, double gain) {
    DelayUnit unit;
    unit.buffer.reset(new double[n]());
    unit.length = length;
    unit.gain = gain;
    unit.phaseIncrement = 1.0 / 44100.0;
    return unit;
}

// Feeds an impulse and then zeros through the same unit, collecting each output, so state carries
// over from call to call.
std::vector<double> impulseResponse(DelayUnit& unit, int32_t n, bool allpass, int count) {
    std::vector<double> out;
    for (int i = 0; i < count; ++i) {
        const double x = i == 0 ? 1.0 : 0.0;
        out.push_back(allpass ? unit.processAllpass(x, n) : unit.processDelay(x, n));
    }
    return out;
}

TEST(ProcessDelay, ReturnsTheInputOfLengthPlusOneCallsEarlier) {
    DelayUnit unit = fixedUnit(16, 3.0, 0.0);
    // With length 3 the impulse comes out on the fifth output, four calls after it went in.
    EXPECT_EQ(impulseResponse(unit, 16, false, 8), (std::vector<double>{0, 0, 0, 0, 1, 0, 0, 0}));
}

// The write index advances before the write. The first call therefore stores into slot 1, and slot
// 0 is reached only on the nth call, after the index wraps.
TEST(ProcessDelay, FirstCallWritesSlotOneAndSlotZeroComesLast) {
    const int32_t n = 5;
    DelayUnit unit = fixedUnit(n, 1.0, 0.0);
    unit.processDelay(7.0, n);
    EXPECT_EQ(unit.writeIndex, 1);
    EXPECT_EQ(unit.buffer[1], 7.0);
    for (int call = 2; call < n; ++call) unit.processDelay(0.0, n);
    EXPECT_EQ(unit.buffer[0], 0.0);
    unit.processDelay(9.0, n);
    EXPECT_EQ(unit.writeIndex, 0);
    EXPECT_EQ(unit.buffer[0], 9.0);
}

// With gain 0.5 the input passes at once at 0.5, and a return then comes every four calls: 1 −
// 0.5² = 0.75, then −0.5 × 0.75 = −0.375, then 0.5² × 0.75 = 0.1875. With gain 0 the allpass gives
// the same output as the plain delay.
TEST(ProcessAllpass, ImpulseResponseOfALengthThreeUnit) {
    DelayUnit half = fixedUnit(16, 3.0, 0.5);
    EXPECT_EQ(impulseResponse(half, 16, true, 13),
              (std::vector<double>{0.5, 0, 0, 0, 0.75, 0, 0, 0, -0.375, 0, 0, 0, 0.1875}));
    DelayUnit none = fixedUnit(16, 3.0, 0.0);
    EXPECT_EQ(impulseResponse(none, 16, true, 6), (std::vector<double>{0, 0, 0, 0, 1, 0}));
}

TEST(ProcessDelay, ModulationSweepsTheDelayByTheDepth) {
    // With a ramp in memory the value read names the slot it came from.
    const int32_t n = 1000;
    // With length 100 the unmodulated read lies 101 slots behind the written slot 1, at slot 900.
    // At phase 0.75 the sine is +1 and the read moves 10 slots closer (depth 0.1 × length 100), to
    // slot 910. At phase 0.25 the sine is −1 and the read stays at slot 900.
    for (const auto& c : {std::make_pair(0.75, 91), std::make_pair(0.25, 101)}) {
        DelayUnit unit = fixedUnit(n, 100.0, 0.0);
        for (int32_t i = 0; i < n; ++i) unit.buffer[i] = i;
        unit.depth = 0.1;
        unit.phaseIncrement = c.first;  // the phase after the advance
        EXPECT_EQ(unit.processDelay(0.0, n), static_cast<double>(n + 1 - c.second)) << "phase " << c.first;
        // The phase starts at 0, and one call adds the increment once.
        EXPECT_EQ(unit.phase, c.first);
    }
}

}  // namespace
