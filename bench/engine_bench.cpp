// Speed of the block processing at 44.1 kHz, beside the plain form of the
// same arithmetic, and the cost of blocks while a tail decays from full level
// into the subnormal range.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "crt_rand.h"
#include "plain_engine.h"
#include "velosca.h"

namespace {

const float kRate = 44100.0f;
const int kBlock = 512;

VstIntPtr VSTCALLBACK silentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// Restarts rand's sequence, so that every instance's units take the seeds
// that they would take first in a fresh process.
audioMasterCallback hostWithFreshSeeds() {
    crtSrand(1);
    return silentHost;
}

// The plug-in with its engine in view: the plain form runs on it, and the
// last wet output tells where a tail has got to.
struct Reverb : Velosca {
    Reverb() : Velosca(hostWithFreshSeeds()) {
        setSampleRate(kRate);
        resume();
    }
    double wetLevel() const { return std::max(std::fabs(lastLeft), std::fabs(lastRight)); }

    using Velosca::bufferLength;
    using Velosca::laneWidth;
    using Velosca::lastLeft;
    using Velosca::lastRight;
    using Velosca::mix;
    using Velosca::recycle;
    using Velosca::units;
};

// White noise from a fixed sequence, so that every run processes the same input.
void fillNoise(std::vector<float>& samples, uint32_t& state, float level) {
    for (float& s : samples) {
        state = state * 1664525u + 1013904223u;
        s = level * (static_cast<float>(state >> 8) / 8388608.0f - 1.0f);
    }
}

struct StereoBlock {
    std::vector<float> left = std::vector<float>(kBlock), right = std::vector<float>(kBlock);
    std::vector<float> outLeft = std::vector<float>(kBlock), outRight = std::vector<float>(kBlock);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
};

struct StereoNoise : StereoBlock {
    StereoNoise() {
        uint32_t noise = 1;
        fillNoise(left, noise, 0.5f);
        fillNoise(right, noise, 0.5f);
    }
};

void countFrames(benchmark::State& state, double frames) {
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
}

const char* lanesName(LaneWidth width) { return width == LaneWidth::kQuads ? "4 lanes (AVX)" : "2 lanes (SSE2)"; }

// The engine on the defaults, with the lanes it is given.
void processDefaults(benchmark::State& state, Reverb& reverb) {
    StereoNoise block;
    for (auto _ : state) {
        reverb.processReplacing(block.inputs, block.outputs, kBlock);
        benchmark::DoNotOptimize(block.outLeft.data());
        benchmark::ClobberMemory();
    }
    countFrames(state, static_cast<double>(state.iterations()) * kBlock);
    state.SetLabel(lanesName(reverb.laneWidth));
}

// The engine as the host gets it: with the widest lanes this machine runs.
void BM_ProcessDefaults(benchmark::State& state) {
    std::unique_ptr<Reverb> reverb(new Reverb);
    processDefaults(state, *reverb);
}
BENCHMARK(BM_ProcessDefaults)->Unit(benchmark::kMicrosecond);

// The same with two lanes, as on a machine without AVX.
void BM_ProcessDefaultsSse2(benchmark::State& state) {
    std::unique_ptr<Reverb> reverb(new Reverb);
    reverb->laneWidth = LaneWidth::kPairs;
    processDefaults(state, *reverb);
}
BENCHMARK(BM_ProcessDefaultsSse2)->Unit(benchmark::kMicrosecond);

// The plain form on the same input: the yardstick for the engine's shortcuts.
void BM_PlainDefaults(benchmark::State& state) {
    std::unique_ptr<Reverb> reverb(new Reverb);
    StereoNoise block;
    for (auto _ : state) {
        plain::processReplacing(*reverb, block.inputs, block.outputs, kBlock);
        benchmark::DoNotOptimize(block.outLeft.data());
        benchmark::ClobberMemory();
    }
    countFrames(state, static_cast<double>(state.iterations()) * kBlock);
}
BENCHMARK(BM_PlainDefaults)->Unit(benchmark::kMicrosecond);

// The two side by side, a block of each in turn, so that whatever else the
// machine does falls on both alike: engine_over_plain is how many times
// faster the engine is.
void BM_EngineOverPlain(benchmark::State& state) {
    std::unique_ptr<Reverb> engine(new Reverb), written(new Reverb);
    StereoNoise block;
    double engineSeconds = 0.0, plainSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine->processReplacing(block.inputs, block.outputs, kBlock);
        benchmark::DoNotOptimize(block.outLeft.data());
        benchmark::ClobberMemory();
        const auto middle = Clock::now();
        plain::processReplacing(*written, block.inputs, block.outputs, kBlock);
        benchmark::DoNotOptimize(block.outLeft.data());
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        plainSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const double frames = static_cast<double>(state.iterations()) * kBlock;
    state.counters["engine_x_realtime"] = frames / kRate / engineSeconds;
    state.counters["plain_x_realtime"] = frames / kRate / plainSeconds;
    state.counters["engine_over_plain"] = plainSeconds / engineSeconds;
    state.SetLabel(lanesName(engine->laneWidth));
}
BENCHMARK(BM_EngineOverPlain)->Unit(benchmark::kMicrosecond);

bool isSilent(const std::vector<float>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; });
}

// The value below which this fraction of the values lie.
double quantile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    const size_t at = static_cast<size_t>(fraction * (values.size() - 1));
    std::nth_element(values.begin(), values.begin() + at, values.end());
    return values[at];
}

double median(const std::vector<double>& values) { return quantile(values, 0.5); }

// Two seconds of full-level noise, then silence for 420 seconds, timing each
// block. Recycle is 0 so that the decay reaches the subnormal range within
// about five minutes of audio; with the default recycle it would take more
// than an hour. The state never returns to exact zero: the smallest
// subnormals keep circulating, so the subnormal blocks are the ones a silent
// instance goes on paying for.
void BM_DecayingTail(benchmark::State& state) {
    const int kNoiseBlocks = 2 * static_cast<int>(kRate) / kBlock;
    const int kTailBlocks = 420 * static_cast<int>(kRate) / kBlock;
    std::vector<double> all, normal, subnormal;
    double silentOutputAfter = -1.0, subnormalAfter = -1.0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Reverb> reverb(new Reverb);
        reverb->setParameter(kRecycle, 0.0f);
        StereoBlock block;
        uint32_t noise = 1;
        for (int b = 0; b < kNoiseBlocks; ++b) {
            fillNoise(block.left, noise, 1.0f);
            fillNoise(block.right, noise, 1.0f);
            reverb->processReplacing(block.inputs, block.outputs, kBlock);
        }
        std::fill(block.left.begin(), block.left.end(), 0.0f);
        std::fill(block.right.begin(), block.right.end(), 0.0f);
        all.clear();
        normal.clear();
        subnormal.clear();
        state.ResumeTiming();

        for (int b = 0; b < kTailBlocks; ++b) {
            const auto start = std::chrono::steady_clock::now();
            reverb->processReplacing(block.inputs, block.outputs, kBlock);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            all.push_back(seconds);
            const double level = reverb->wetLevel();
            const double at = static_cast<double>(b) * kBlock / kRate;
            if (subnormalAfter < 0.0 && level < DBL_MIN) subnormalAfter = at;
            (subnormalAfter < 0.0 ? normal : subnormal).push_back(seconds);
            if (silentOutputAfter < 0.0 && isSilent(block.outLeft) && isSilent(block.outRight)) silentOutputAfter = at;
        }
    }
    const double slowest = *std::max_element(all.begin(), all.end());
    state.counters["median_block_us"] = median(all) * 1e6;
    state.counters["slowest_block_us"] = slowest * 1e6;
    state.counters["slowest_over_median"] = slowest / median(all);
    // Single slow blocks may be the machine's doing; the 99.9th percentile less so.
    state.counters["p999_block_us"] = quantile(all, 0.999) * 1e6;
    state.counters["normal_median_us"] = median(normal) * 1e6;
    state.counters["subnormal_median_us"] = median(subnormal) * 1e6;
    state.counters["output_silent_after_s"] = silentOutputAfter;
    state.counters["subnormal_after_s"] = subnormalAfter;
}
BENCHMARK(BM_DecayingTail)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
