// Speed of the block processing at 44.1 kHz with the default parameters, and
// the cost of blocks while a tail decays through the subnormal range.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "velosca.h"

namespace {

const float kRate = 44100.0f;
const int kBlock = 512;

VstIntPtr VSTCALLBACK silentHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// A reverb ready to process at 44.1 kHz with its defaults.
std::unique_ptr<Velosca> makeReverb() {
    std::unique_ptr<Velosca> reverb(new Velosca(silentHost));
    reverb->setSampleRate(kRate);
    reverb->resume();
    return reverb;
}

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

void BM_ProcessDefaults(benchmark::State& state) {
    auto reverb = makeReverb();
    StereoBlock block;
    uint32_t noise = 1;
    fillNoise(block.left, noise, 0.5f);
    fillNoise(block.right, noise, 0.5f);
    for (auto _ : state) {
        reverb->processReplacing(block.inputs, block.outputs, kBlock);
        benchmark::DoNotOptimize(block.outLeft.data());
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(state.iterations()) * kBlock;
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(frames / kRate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ProcessDefaults)->Unit(benchmark::kMicrosecond);

// Two seconds of full-level noise, then silence until the output has been
// exactly zero for a second (or two minutes have passed). Subnormal samples
// are slow on some processors; the slowest block against the median shows it.
void BM_DecayingTail(benchmark::State& state) {
    const int kSilentBlocksToStop = static_cast<int>(kRate) / kBlock;
    const int kMaxTailBlocks = 120 * static_cast<int>(kRate) / kBlock;
    std::vector<double> seconds;
    int subnormalBlocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto reverb = makeReverb();
        StereoBlock block;
        uint32_t noise = 1;
        for (int b = 0; b < 2 * static_cast<int>(kRate) / kBlock; ++b) {
            fillNoise(block.left, noise, 1.0f);
            fillNoise(block.right, noise, 1.0f);
            reverb->processReplacing(block.inputs, block.outputs, kBlock);
        }
        std::fill(block.left.begin(), block.left.end(), 0.0f);
        std::fill(block.right.begin(), block.right.end(), 0.0f);
        state.ResumeTiming();

        seconds.clear();
        subnormalBlocks = 0;
        int silentBlocks = 0;
        for (int b = 0; b < kMaxTailBlocks && silentBlocks < kSilentBlocksToStop; ++b) {
            const auto start = std::chrono::steady_clock::now();
            reverb->processReplacing(block.inputs, block.outputs, kBlock);
            const auto stop = std::chrono::steady_clock::now();
            seconds.push_back(std::chrono::duration<double>(stop - start).count());

            bool silent = true, subnormal = false;
            for (int i = 0; i < kBlock; ++i) {
                for (float s : {block.outLeft[i], block.outRight[i]}) {
                    if (s != 0.0f) silent = false;
                    if (std::fpclassify(s) == FP_SUBNORMAL) subnormal = true;
                }
            }
            silentBlocks = silent ? silentBlocks + 1 : 0;
            subnormalBlocks += subnormal ? 1 : 0;
        }
    }
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    state.counters["tail_blocks"] = static_cast<double>(seconds.size());
    state.counters["subnormal_blocks"] = subnormalBlocks;
    state.counters["median_block_us"] = median * 1e6;
    state.counters["slowest_block_us"] = sorted.back() * 1e6;
    state.counters["slowest_over_median"] = sorted.back() / median;
    state.counters["x_realtime_median"] = (kBlock / kRate) / median;
}
BENCHMARK(BM_DecayingTail)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
