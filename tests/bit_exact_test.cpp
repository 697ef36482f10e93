// The engine takes shortcuts past the library's floor, fmod and remainder and
// reads every unit before running the chains. It must match the plain form
// (plain_engine.h) bit for bit: outputs, units, memory and generators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine_state.h"
#include "plain_engine.h"
#include "unit_pair.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(BitExact, ParabolicSineEverywhere) {
    const double xs[] = {0.0,   -0.0,  1e-300, 0.25,  0.5,   std::nextafter(1.0, 0.0), 1.0,   1.5,
                         std::nextafter(2.0, 0.0), 2.0, 3.75, 1e6, 1.7e10, 98497.19879, -0.25,
                         -1.5,  -3.0,  kInf,   -kInf, kNaN,  1e300};
    for (double x : xs) EXPECT_EQ(bitsOf(parabolicSine(x)), bitsOf(plain::parabolicSine(x))) << "x = " << x;
}

TEST(BitExact, ReadInterpolatedOverValidPositions) {
    const int32_t n = 7;
    const double memory[n] = {0.5, -1.25, 3.0, 1e-310, -0.0, 7.0, 2.0};
    const double positions[] = {0.0, -0.0, 1e-320, 0.5, 2.25, 6.0, std::nextafter(7.0, 0.0), 6.5,
                                7.0, 7.25, 13.5, 14.0, 1e9};
    for (double p : positions) {
        EXPECT_EQ(bitsOf(readInterpolated(p, memory, n)), bitsOf(plain::readInterpolated(p, memory, n)))
            << "position " << p;
    }
}

TEST(BitExact, GeneratorOverLongRuns) {
    for (int32_t seed : {0, 1, 32767, 123093}) {
        DelayUnit unit, plain;
        unit.seed = plain.seed = seed;
        for (int i = 0; i < 200000; ++i) {
            const double r = unit.nextRandom();
            ASSERT_EQ(bitsOf(r), bitsOf(plain::nextRandom(plain))) << "seed " << seed << " draw " << i;
        }
        EXPECT_EQ(bitsOf(unit.lastRandom), bitsOf(plain.lastRandom));
    }
}

// Units driven outside the setter's ranges: an oscillator step beyond two
// cycles in one lane, and a depth that throws the read position past twice
// the memory. Each lane must still come out as the plain form.
TEST(BitExact, UnitPairsOutsideTheUsualRanges) {
    const int32_t n = 100;
    const double increments[][2] = {{2.5, 0.01}, {0.01, 3.75}, {0.3, 0.7}};
    for (const auto& increment : increments) {
        DelayUnit fast[2], plain[2];
        for (int lane = 0; lane < 2; ++lane) {
            for (DelayUnit* unit : {&fast[lane], &plain[lane]}) {
                unit->buffer.reset(new double[n]());
                for (int32_t i = 0; i < n; ++i) unit->buffer[i] = (i * 37 % 11) - 5.0;
                unit->length = 50.0;
                unit->depth = lane == 0 ? 30.0 : 0.1;
                unit->phaseIncrement = increment[lane];
                unit->gain = 0.6;
            }
        }
        for (int frame = 0; frame < 5000; ++frame) {
            double read[2];
            advanceAndReadPair(fast[0], fast[1], n, read[0], read[1]);
            for (int lane = 0; lane < 2; ++lane) {
                const double x = std::sin(frame * 0.1 + lane);
                const double y = fast[lane].finishAllpass(x, read[lane]);
                ASSERT_EQ(bitsOf(y), bitsOf(plain::processAllpass(plain[lane], x, n))) << "frame " << frame;
                ASSERT_EQ(bitsOf(fast[lane].phase), bitsOf(plain[lane].phase));
                ASSERT_EQ(fast[lane].writeIndex, plain[lane].writeIndex);
            }
        }
        for (int lane = 0; lane < 2; ++lane) {
            EXPECT_EQ(std::memcmp(fast[lane].buffer.get(), plain[lane].buffer.get(), n * sizeof(double)), 0);
        }
    }
}

struct Run {
    float rate;
    int frames;
};

void PrintTo(const Run& run, std::ostream* os) { *os << run.rate << " Hz, " << run.frames << " frames"; }

class ProcessingMatchesThePlainForm : public ::testing::TestWithParam<Run> {};

// Blocks of changing sizes with parameter changes between them, over rates
// that wrap the memory, the phase and the read position often, and at 0.75 Hz
// make the oscillator step more than a whole cycle.
TEST_P(ProcessingMatchesThePlainForm, OutputsAndStateStayIdentical) {
    test_host::reset();
    auto fast = freshPlugin(GetParam().rate);
    auto plain = freshPlugin(GetParam().rate);
    ASSERT_TRUE(fast->engineReady);

    const int kMaxBlock = 700;
    StereoBuffers io(kMaxBlock), plainOut(kMaxBlock);
    uint32_t random = 12345;
    auto next = [&random]() { return random = random * 1103515245u + 12345u, random >> 8; };

    for (int done = 0; done < GetParam().frames;) {
        const int size = std::min<int>(1 + next() % kMaxBlock, GetParam().frames - done);
        const uint32_t kind = next() % 8;
        uint32_t noise = next();
        fillNoise(io.left, noise, kind == 0 ? 0.0f : kind == 1 ? 4.0f : 1.0f);
        fillNoise(io.right, noise, kind == 2 ? 0.0f : 1.0f);
        if (next() % 3 == 0) {
            const VstInt32 index = next() % kNumParamSlots;
            const uint32_t pick = next() % 4;
            const float value = pick == 0 ? 0.0f : pick == 1 ? 1.0f : static_cast<float>(next() % 65536) / 65535.0f;
            fast->setParameter(index, value);
            plain->setParameter(index, value);
        }
        fast->processReplacing(io.inputs, io.outputs, size);
        plain::processReplacing(*plain, io.inputs, plainOut.outputs, size);
        ASSERT_EQ(std::memcmp(io.outLeft.data(), plainOut.outLeft.data(), size * sizeof(float)), 0) << "at " << done;
        ASSERT_EQ(std::memcmp(io.outRight.data(), plainOut.outRight.data(), size * sizeof(float)), 0) << "at " << done;
        done += size;
    }
    EXPECT_EQ(engineBits(*fast), engineBits(*plain));
}

INSTANTIATE_TEST_SUITE_P(Rates, ProcessingMatchesThePlainForm,
                         ::testing::Values(Run{44100.0f, 300000}, Run{1000.0f, 200000}, Run{7.0f, 50000},
                                           Run{0.75f, 50000}));

}  // namespace
