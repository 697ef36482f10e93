// The engine takes shortcuts past the library's floor, fmod and remainder and
// reads every unit before running the chains. It must match the plain form
// (plain_engine.h) bit for bit: outputs, units, memory and generators.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine_state.h"
#include "plain_engine.h"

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

// Processing takes two or four units a step; each width must match the
// plain form. Four need a machine with AVX.
const char* widthName(LaneWidth width) { return width == LaneWidth::kQuads ? "quads" : "pairs"; }

void useLanes(VeloscaProbe& plugin, LaneWidth width) {
    if (width == LaneWidth::kQuads && widestLanes() != LaneWidth::kQuads) GTEST_SKIP() << "no AVX here";
    plugin.laneWidth = width;
}

// Runs both the engine and the plain form, each on its own plug-in, on the
// same blocks, and compares every output sample.
class SideBySide {
public:
    SideBySide(float rate, LaneWidth width) : fast(freshPlugin(rate)), written(freshPlugin(rate)) {
        useLanes(*fast, width);
    }

    void process(StereoBuffers& io, int size, const char* where) {
        fast->processReplacing(io.inputs, io.outputs, size);
        plain::processReplacing(*written, io.inputs, plainOut.outputs, size);
        ASSERT_EQ(std::memcmp(io.outLeft.data(), plainOut.outLeft.data(), size * sizeof(float)), 0) << where;
        ASSERT_EQ(std::memcmp(io.outRight.data(), plainOut.outRight.data(), size * sizeof(float)), 0) << where;
    }

    std::unique_ptr<VeloscaProbe> fast, written;
    StereoBuffers plainOut{kMaxBlock};
    static const int kMaxBlock = 700;
};

struct Run {
    float rate;
    int frames;
    LaneWidth lanes;
};

void PrintTo(const Run& run, std::ostream* os) {
    *os << run.rate << " Hz, " << run.frames << " frames, " << widthName(run.lanes);
}

class ProcessingMatchesThePlainForm : public ::testing::TestWithParam<Run> {};

// Blocks of changing sizes with parameter changes between them, over rates
// that wrap the memory, the phase and the read position often, and at 0.75 Hz
// make the oscillator step more than a whole cycle.
TEST_P(ProcessingMatchesThePlainForm, OutputsAndStateStayIdentical) {
    test_host::reset();
    SideBySide run(GetParam().rate, GetParam().lanes);
    ASSERT_TRUE(run.fast->engineReady);

    StereoBuffers io(SideBySide::kMaxBlock);
    uint32_t random = 12345;
    auto next = [&random]() { return random = random * 1103515245u + 12345u, random >> 8; };

    for (int done = 0; done < GetParam().frames;) {
        const int size = std::min<int>(1 + next() % SideBySide::kMaxBlock, GetParam().frames - done);
        const uint32_t kind = next() % 8;
        uint32_t noise = next();
        fillNoise(io.left, noise, kind == 0 ? 0.0f : kind == 1 ? 4.0f : 1.0f);
        fillNoise(io.right, noise, kind == 2 ? 0.0f : 1.0f);
        if (next() % 3 == 0) {
            const VstInt32 index = next() % kNumParamSlots;
            const uint32_t pick = next() % 4;
            const float value = pick == 0 ? 0.0f : pick == 1 ? 1.0f : static_cast<float>(next() % 65536) / 65535.0f;
            run.fast->setParameter(index, value);
            run.written->setParameter(index, value);
        }
        run.process(io, size, ("at " + std::to_string(done)).c_str());
        if (HasFatalFailure()) return;
        done += size;
    }
    EXPECT_EQ(engineBits(*run.fast), engineBits(*run.written));
}

INSTANTIATE_TEST_SUITE_P(
    Rates, ProcessingMatchesThePlainForm,
    ::testing::Values(Run{44100.0f, 300000, LaneWidth::kPairs}, Run{1000.0f, 200000, LaneWidth::kPairs},
                      Run{7.0f, 50000, LaneWidth::kPairs}, Run{0.75f, 50000, LaneWidth::kPairs},
                      Run{44100.0f, 300000, LaneWidth::kQuads}, Run{1000.0f, 200000, LaneWidth::kQuads},
                      Run{7.0f, 50000, LaneWidth::kQuads}, Run{0.75f, 50000, LaneWidth::kQuads}));

class UnitsOutsideTheUsualRanges : public ::testing::TestWithParam<LaneWidth> {};

// Units driven past what the setter writes: oscillator steps of more than
// two cycles, and depths that throw the read position past twice the memory,
// in some lanes of a step and not in others. Each unit must still come out as
// the plain form.
TEST_P(UnitsOutsideTheUsualRanges, MatchThePlainForm) {
    test_host::reset();
    SideBySide run(25.0f, GetParam());  // 100 samples of memory
    ASSERT_EQ(run.fast->bufferLength, 100);
    const double increments[] = {2.5, 0.01, 0.3, 3.75, 0.7, 1.0, 0.0, 1e-3, 2.0, 0.999, 0.5, 0.25, 7.0, 0.125};
    const double depths[] = {0.1, 30.0, 0.0, 0.05, -0.5, 0.1, 30.0, 0.1, 0.0, -0.5, 0.1, 0.1, 0.02, 30.0};
    for (VeloscaProbe* plugin : {run.fast.get(), run.written.get()}) {
        plugin->setParameter(kRecycle, 0.9f);
        plugin->setParameter(kMix, 0.6f);
        for (int unit = 0; unit < kNumUnits; ++unit) {
            plugin->units[unit].phaseIncrement = increments[unit];
            plugin->units[unit].depth = depths[unit];
            plugin->units[unit].length = 20.0 + unit;
        }
    }
    StereoBuffers io(SideBySide::kMaxBlock);
    uint32_t noise = 99;
    for (int block = 0; block < 20; ++block) {
        fillNoise(io.left, noise);
        fillNoise(io.right, noise);
        run.process(io, 257, "in a block");
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(engineBits(*run.fast), engineBits(*run.written));
}

INSTANTIATE_TEST_SUITE_P(Widths, UnitsOutsideTheUsualRanges, ::testing::Values(LaneWidth::kPairs, LaneWidth::kQuads),
                         [](const ::testing::TestParamInfo<LaneWidth>& info) { return widthName(info.param); });

}  // namespace
