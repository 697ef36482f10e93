// Block processing written once for any lane width (Pairs, Quads). Only
// templates live here: each width is compiled in its own file, the wider one
// for the AVX target, so nothing here may be shared between the two.
//
// Per block, the units' oscillator and slot state and the coefficients that
// the setter writes are laid out lane by lane, side by side in unit order;
// the coefficients are read once per block, which is where a change made
// meanwhile on another thread takes effect. Per frame, every unit first reads
// its delayed sample, which depends on its own memory alone; the signal then
// runs through the chains in their order. Lane by lane the arithmetic is that
// of advanceAndReadUnit in the same order, so the result is bit for bit that
// of running each unit whole: 12, 10, 8, ..., 0, 13, 11, ..., 1. A block
// whose units leave the usual ranges takes advanceAndReadUnit itself.
#pragma once

#include <cstdint>

#include "network.h"
#include "velosca.h"

// The fourteen units and two idle lanes, so that four at a time come out even.
constexpr int kLaneSlots = 16;

struct alignas(32) UnitLanes {
    double phase[kLaneSlots];
    double phaseIncrement[kLaneSlots];
    double length[kLaneSlots];
    double depth[kLaneSlots];
    double delayed[kLaneSlots];
    int32_t writeIndex[kLaneSlots];
    double* memory[kLaneSlots];
};

// How far ahead of the write slot the memory is fetched: that slot was last
// touched four seconds ago.
constexpr int32_t kPrefetchSlots = 64;

template <class Lanes>
void takeUnits(UnitLanes& lanes, const DelayUnit* units) {
    for (int unit = 0; unit < kLaneSlots; ++unit) {
        if (unit < kNumUnits) {
            const DelayUnit& u = units[unit];
            lanes.phase[unit] = u.phase;
            lanes.phaseIncrement[unit] = u.phaseIncrement;
            lanes.length[unit] = u.length;
            lanes.depth[unit] = u.depth;
            lanes.writeIndex[unit] = u.writeIndex;
            lanes.memory[unit] = u.buffer.get();
        } else {
            // An idle lane reads unit 0's memory one slot behind its write slot, and never writes.
            lanes.phase[unit] = 0.5;
            lanes.phaseIncrement[unit] = 0.0;
            lanes.length[unit] = 0.0;
            lanes.depth[unit] = 0.0;
            lanes.writeIndex[unit] = units[0].writeIndex;
            lanes.memory[unit] = units[0].buffer.get();
        }
    }
}

template <class Lanes>
void giveBackUnits(const UnitLanes& lanes, DelayUnit* units) {
    for (int unit = 0; unit < kNumUnits; ++unit) {
        units[unit].phase = lanes.phase[unit];
        units[unit].writeIndex = lanes.writeIndex[unit];
    }
}

// Whether every frame of the block stays where the lanes' shortcuts hold,
// so that they need no checks frame by frame: all units at the same write
// slot (they advance together from their common reset), within the memory;
// phases and steps from 0 up to 1, so that a phase advanced by a step stays
// below 2; and every read position from 0 up to twice the memory, for any
// oscillator value from 0 to 1 and any write slot. Each step of the position
// is monotonic in the oscillator value and in the slot, so the corners
// bound it.
template <class Lanes>
bool usualBlock(const UnitLanes& lanes, int32_t bufferLength) {
    const double n = bufferLength;
    for (int unit = 0; unit < kLaneSlots; ++unit) {
        if (lanes.writeIndex[unit] != lanes.writeIndex[0] || lanes.writeIndex[unit] < 0 ||
            lanes.writeIndex[unit] >= bufferLength) {
            return false;
        }
        const double phase = lanes.phase[unit], step = lanes.phaseIncrement[unit];
        if (!(phase >= 0.0 && phase < 1.0 && step >= 0.0 && step < 1.0)) return false;
        const double length = lanes.length[unit], depth = lanes.depth[unit];
        const double atZero = (length - (0.0 * depth) * length) + 1.0;
        const double atOne = (length - (1.0 * depth) * length) + 1.0;
        const double longest = atZero > atOne ? atZero : atOne;
        const double shortest = atZero > atOne ? atOne : atZero;
        if (!((n - longest) + 0.0 >= 0.0 && (n - shortest) + (n - 1.0) < n + n)) return false;
    }
    return true;
}

// One frame's advance and read of every unit in a usual block, Lanes::kWidth
// units a step, all at the write slot given.
template <class Lanes>
[[gnu::always_inline]] inline void advanceAndReadUsual(UnitLanes& lanes, int32_t writeIndex, int32_t bufferLength) {
    using Doubles = typename Lanes::Doubles;
    const Doubles half = Lanes::all(0.5), one = Lanes::all(1.0), four = Lanes::all(4.0);
    const Doubles n = Lanes::all(bufferLength);
    const Doubles slot = Lanes::all(writeIndex);
    constexpr int kUsed = (kNumUnits + Lanes::kWidth - 1) / Lanes::kWidth * Lanes::kWidth;
    for (int first = 0; first < kUsed; first += Lanes::kWidth) {
        const Doubles advanced = Lanes::load(lanes.phase + first) + Lanes::load(lanes.phaseIncrement + first);
        // Subtracting 0 leaves a lane below 1 as it is.
        const Doubles phase = advanced - ((advanced >= one) & one);
        Lanes::store(lanes.phase + first, phase);
        const Doubles b = (phase + phase) - one;
        const Doubles s = (four * b) * (one - Lanes::magnitude(b));
        const Doubles m = s * half + half;
        const Doubles length = Lanes::load(lanes.length + first);
        const Doubles delay = (length - (m * Lanes::load(lanes.depth + first)) * length) + one;
        const Doubles position = (n - delay) + slot;

        const Doubles within = position - ((position >= n) & n);
        const Doubles below = Lanes::truncate(within);
        const Doubles fraction = within - below;
        const Doubles above = below + one;
        alignas(16) int32_t lowerSlots[Lanes::kWidth];
        Lanes::storeSlots(lowerSlots, below);
        Doubles lower, upper;
        if (VELOSCA_LIKELY(Lanes::allOf(above < n))) {
            Lanes::gatherPairs(lanes.memory + first, lowerSlots, lower, upper);
        } else {
            // The memory's last slot is followed by its first.
            alignas(16) int32_t upperSlots[Lanes::kWidth];
            Lanes::storeSlots(upperSlots, (above < n) & above);
            lower = Lanes::gather(lanes.memory + first, lowerSlots);
            upper = Lanes::gather(lanes.memory + first, upperSlots);
        }
        Lanes::store(lanes.delayed + first, fraction * upper + (one - fraction) * lower);
    }
}

// The same for any block, one unit at a time by the road that takes any state.
template <class Lanes>
void advanceAndReadEach(UnitLanes& lanes, int32_t bufferLength) {
    for (int unit = 0; unit < kNumUnits; ++unit) {
        lanes.delayed[unit] = advanceAndReadUnit(lanes.phase[unit], lanes.writeIndex[unit], lanes.phaseIncrement[unit],
                                                 lanes.length[unit], lanes.depth[unit], lanes.memory[unit],
                                                 bufferLength);
    }
}

// What a block's frames share besides the units.
struct Frames {
    const float* inLeft;
    const float* inRight;
    float* outLeft;
    float* outRight;
    int32_t count;
};

// The block's frames; kUsual: every unit at one write slot, advanced in lanes.
template <class Lanes, bool kUsual>
void runFrames(NetworkBlock& block, UnitLanes& lanes, const Frames& frames) {
    const int32_t n = block.bufferLength;
    const double mix = block.mix;
    const double recycle = block.recycle;
    double lastLeft = block.lastLeft;
    double lastRight = block.lastRight;
    double gain[kNumDiffusers], pass[kNumDiffusers];
    for (int unit = 0; unit < kNumDiffusers; ++unit) {
        gain[unit] = block.units[unit].gain;
        pass[unit] = 1.0 - gain[unit] * gain[unit];
    }
    double* const* memory = lanes.memory;
    const double* delayed = lanes.delayed;
    int32_t writeIndex = lanes.writeIndex[0];
    auto slotOf = [&](int unit) { return kUsual ? writeIndex : lanes.writeIndex[unit]; };

    for (int32_t i = 0; i < frames.count; ++i) {
        // Both inputs are read before an output is written: the host may process in place.
        const double inR = frames.inRight[i];
        const double inL = frames.inLeft[i];

        if (kUsual) {
            writeIndex = nextSlot(writeIndex, n);
            advanceAndReadUsual<Lanes>(lanes, writeIndex, n);
            if ((writeIndex & 7) == 0 && writeIndex + kPrefetchSlots < n) {
                for (int unit = 0; unit < kNumUnits; ++unit) __builtin_prefetch(memory[unit] + writeIndex + kPrefetchSlots, 1);
            }
        } else {
            advanceAndReadEach<Lanes>(lanes, n);
        }

        memory[kLeftDelayUnit][slotOf(kLeftDelayUnit)] = lastRight;
        double y = delayed[kLeftDelayUnit] * recycle + networkInput(inL);
        for (int unit = 10; unit >= 0; unit -= 2) {
            memory[unit][slotOf(unit)] = (0.0 - y) - gain[unit] * delayed[unit];
            y = y * gain[unit] - delayed[unit] * pass[unit];
        }
        lastLeft = y;

        memory[kRightDelayUnit][slotOf(kRightDelayUnit)] = y;
        y = delayed[kRightDelayUnit] * recycle + networkInput(inR);
        for (int unit = 11; unit >= 1; unit -= 2) {
            memory[unit][slotOf(unit)] = (0.0 - y) - gain[unit] * delayed[unit];
            y = y * gain[unit] - delayed[unit] * pass[unit];
        }
        lastRight = y;

        const double dry = 1.0 - mix;
        frames.outLeft[i] = static_cast<float>(lastLeft * mix + inL * dry);
        frames.outRight[i] = static_cast<float>(y * mix + inR * dry);
    }

    if (kUsual) {
        for (int unit = 0; unit < kLaneSlots; ++unit) lanes.writeIndex[unit] = writeIndex;
    }
    block.lastLeft = lastLeft;
    block.lastRight = lastRight;
}

template <class Lanes>
void runNetwork(NetworkBlock& block, float** inputs, float** outputs, int32_t count) {
    const Frames frames = {inputs[0], inputs[1], outputs[0], outputs[1], count};
    UnitLanes lanes;
    takeUnits<Lanes>(lanes, block.units);
    if (VELOSCA_LIKELY(usualBlock<Lanes>(lanes, block.bufferLength))) {
        runFrames<Lanes, true>(block, lanes, frames);
    } else {
        runFrames<Lanes, false>(block, lanes, frames);
    }
    giveBackUnits<Lanes>(lanes, block.units);
}
