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
// whose units leave the usual ranges takes advanceAndReadUnit itself; in a
// block whose delays are all long enough, each frame's reads are taken while
// the frame before runs through the chains, which the processor can then
// overlap.
#pragma once

#include <cstdint>

#include "network.h"
#include "velosca.h"

// The fourteen units, and room for four at a time to come out even.
constexpr int kLaneSlots = 16;

// The block's units, lane by lane.
struct alignas(32) UnitLanes {
    double phase[kLaneSlots];
    double phaseIncrement[kLaneSlots];
    double length[kLaneSlots];
    double depth[kLaneSlots];
    double gain[kLaneSlots];  // 0 for the cross-fed delays
    double pass[kLaneSlots];  // 1 - gain * gain
    int32_t writeIndex[kLaneSlots];
    double* memory[kLaneSlots];
};

// One frame's reads, lane by lane.
struct alignas(32) UnitReads {
    double delayed[kLaneSlots];
    double fed[kLaneSlots];     // gain * delayed: what an allpass feeds back into its memory
    double passed[kLaneSlots];  // delayed * pass: what it passes on
};

// How far ahead of the write slot the memory is fetched: that slot was last
// touched four seconds ago.
constexpr int32_t kPrefetchSlots = 64;

template <class Lanes>
void takeUnits(UnitLanes& lanes, const DelayUnit* units) {
    for (int unit = 0; unit < kLaneSlots; ++unit) {
        // The room beyond the units holds unit 0's state, and nothing takes it back.
        const DelayUnit& u = units[unit < kNumUnits ? unit : 0];
        lanes.phase[unit] = u.phase;
        lanes.phaseIncrement[unit] = u.phaseIncrement;
        lanes.length[unit] = u.length;
        lanes.depth[unit] = u.depth;
        lanes.writeIndex[unit] = u.writeIndex;
        lanes.memory[unit] = u.buffer.get();
        lanes.gain[unit] = unit < kNumDiffusers ? u.gain.load() : 0.0;
        lanes.pass[unit] = 1.0 - lanes.gain[unit] * lanes.gain[unit];
    }
}

template <class Lanes>
void giveBackUnits(const UnitLanes& lanes, DelayUnit* units) {
    for (int unit = 0; unit < kNumUnits; ++unit) {
        units[unit].phase = lanes.phase[unit];
        units[unit].writeIndex = lanes.writeIndex[unit];
    }
}

enum class Road {
    kAnyState,  // each unit by advanceAndReadUnit
    kTogether,  // in lanes, all units at one write slot, with no checks frame by frame
    kAhead,     // the same, each frame's reads taken before the chains of the frame before
};

// The road a block takes. The lanes need every frame of the block to stay
// where their shortcuts hold: all units at the same write slot (they advance
// together from their common reset), within the memory; phases and steps
// from 0 up to 1, so that a phase advanced by a step stays below 2; and every
// read position from 0 up to twice the memory, for any oscillator value from
// 0 to 1 and any write slot. Each step of the delay and the position is
// monotonic in the oscillator value and in the slot, so the corners bound
// them. A delay of at least 3 samples reads no slot newer than the one
// written two frames before, so the next frame's reads may go first.
template <class Lanes>
Road roadFor(const UnitLanes& lanes, int32_t bufferLength) {
    const double n = bufferLength;
    bool ahead = true;
    for (int unit = 0; unit < kNumUnits; ++unit) {
        if (lanes.writeIndex[unit] != lanes.writeIndex[0] || lanes.writeIndex[unit] < 0 ||
            lanes.writeIndex[unit] >= bufferLength) {
            return Road::kAnyState;
        }
        const double phase = lanes.phase[unit], step = lanes.phaseIncrement[unit];
        if (!(phase >= 0.0 && phase < 1.0 && step >= 0.0 && step < 1.0)) return Road::kAnyState;
        const double length = lanes.length[unit], depth = lanes.depth[unit];
        const double atZero = (length - (0.0 * depth) * length) + 1.0;
        const double atOne = (length - (1.0 * depth) * length) + 1.0;
        const double longest = atZero > atOne ? atZero : atOne;
        const double shortest = atZero > atOne ? atOne : atZero;
        if (!((n - longest) + 0.0 >= 0.0 && (n - shortest) + (n - 1.0) < n + n)) return Road::kAnyState;
        ahead = ahead && shortest >= 3.0;
    }
    return ahead ? Road::kAhead : Road::kTogether;
}

// One frame's advance and read of the L::kWidth units from first on, all at
// the write slot given, on the lanes' roads.
template <class L>
[[gnu::always_inline]] inline void advanceAndReadGroup(UnitLanes& lanes, UnitReads& reads, int first,
                                                       int32_t writeIndex, int32_t bufferLength) {
    using Doubles = typename L::Doubles;
    const Doubles half = L::all(0.5), one = L::all(1.0), four = L::all(4.0);
    const Doubles n = L::all(bufferLength);
    const Doubles advanced = L::load(lanes.phase + first) + L::load(lanes.phaseIncrement + first);
    // Subtracting 0 leaves a lane below 1 as it is.
    const Doubles phase = advanced - ((advanced >= one) & one);
    L::store(lanes.phase + first, phase);
    const Doubles b = (phase + phase) - one;
    const Doubles s = (four * b) * (one - L::magnitude(b));
    const Doubles m = s * half + half;
    const Doubles length = L::load(lanes.length + first);
    const Doubles delay = (length - (m * L::load(lanes.depth + first)) * length) + one;
    const Doubles position = (n - delay) + L::all(writeIndex);

    const Doubles within = position - ((position >= n) & n);
    alignas(16) int32_t lowerSlots[L::kWidth];
    const Doubles below = L::truncate(within, lowerSlots);
    const Doubles fraction = within - below;
    const Doubles above = below + one;
    Doubles lower, upper;
    if (VELOSCA_LIKELY(L::allOf(above < n))) {
        L::gatherPairs(lanes.memory + first, lowerSlots, lower, upper);
    } else {
        // The memory's last slot is followed by its first.
        alignas(16) int32_t upperSlots[L::kWidth];
        L::storeSlots(upperSlots, (above < n) & above);
        lower = L::gather(lanes.memory + first, lowerSlots);
        upper = L::gather(lanes.memory + first, upperSlots);
    }
    const Doubles read = fraction * upper + (one - fraction) * lower;
    // The chains take the cross-fed delays' reads as they are, the diffusers' as products.
    if (first + L::kWidth > kNumDiffusers) L::store(reads.delayed + first, read);
    if (first < kNumDiffusers) {
        L::store(reads.fed + first, L::load(lanes.gain + first) * read);
        L::store(reads.passed + first, read * L::load(lanes.pass + first));
    }
}

// The same for every unit: Lanes::kWidth at a time, and those left over by
// the narrower Lanes::Rest. Fetches the memory the units will write next.
template <class Lanes>
[[gnu::always_inline]] inline void advanceAndReadTogether(UnitLanes& lanes, UnitReads& reads, int32_t writeIndex,
                                                          int32_t bufferLength) {
    constexpr int kWhole = kNumUnits / Lanes::kWidth * Lanes::kWidth;
    static_assert(kNumUnits - kWhole == 0 || kNumUnits - kWhole == Lanes::Rest::kWidth, "the rest fills one step");
#pragma GCC unroll 8
    for (int first = 0; first < kWhole; first += Lanes::kWidth) {
        advanceAndReadGroup<Lanes>(lanes, reads, first, writeIndex, bufferLength);
    }
    if (kWhole < kNumUnits) advanceAndReadGroup<typename Lanes::Rest>(lanes, reads, kWhole, writeIndex, bufferLength);
    if ((writeIndex & 7) == 0 && writeIndex + kPrefetchSlots < bufferLength) {
        for (int unit = 0; unit < kNumUnits; ++unit) {
            __builtin_prefetch(lanes.memory[unit] + writeIndex + kPrefetchSlots, 1);
        }
    }
}

// The same for any block, one unit at a time by the road that takes any state.
template <class Lanes>
void advanceAndReadEach(UnitLanes& lanes, UnitReads& reads, int32_t bufferLength) {
    for (int unit = 0; unit < kNumUnits; ++unit) {
        const double read = advanceAndReadUnit(lanes.phase[unit], lanes.writeIndex[unit], lanes.phaseIncrement[unit],
                                               lanes.length[unit], lanes.depth[unit], lanes.memory[unit],
                                               bufferLength);
        reads.delayed[unit] = read;
        reads.fed[unit] = lanes.gain[unit] * read;
        reads.passed[unit] = read * lanes.pass[unit];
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

// The block's frames on the road given.
template <class Lanes, Road kRoad>
void runFrames(NetworkBlock& block, UnitLanes& lanes, const Frames& frames) {
    const int32_t n = block.bufferLength;
    const double mix = block.mix;
    const double recycle = block.recycle;
    double lastLeft = block.lastLeft;
    double lastRight = block.lastRight;
    double* const* memory = lanes.memory;
    const double* gain = lanes.gain;

    // The second half of frame i, from its reads: the chains, each unit's
    // store into its memory at its write slot, and the outputs.
    auto runChains = [&](int32_t i, const UnitReads& reads, int32_t writeIndex) {
        auto slotOf = [&](int unit) { return kRoad == Road::kAnyState ? lanes.writeIndex[unit] : writeIndex; };
        // Both inputs are read before an output is written: the host may process in place.
        const double inR = frames.inRight[i];
        const double inL = frames.inLeft[i];

        memory[kLeftDelayUnit][slotOf(kLeftDelayUnit)] = lastRight;
        double y = reads.delayed[kLeftDelayUnit] * recycle + networkInput(inL);
        for (int unit = 10; unit >= 0; unit -= 2) {
            memory[unit][slotOf(unit)] = (0.0 - y) - reads.fed[unit];
            y = y * gain[unit] - reads.passed[unit];
        }
        lastLeft = y;

        memory[kRightDelayUnit][slotOf(kRightDelayUnit)] = y;
        y = reads.delayed[kRightDelayUnit] * recycle + networkInput(inR);
        for (int unit = 11; unit >= 1; unit -= 2) {
            memory[unit][slotOf(unit)] = (0.0 - y) - reads.fed[unit];
            y = y * gain[unit] - reads.passed[unit];
        }
        lastRight = y;

        const double dry = 1.0 - mix;
        frames.outLeft[i] = static_cast<float>(lastLeft * mix + inL * dry);
        frames.outRight[i] = static_cast<float>(y * mix + inR * dry);
    };

    UnitReads reads[2];
    int32_t writeIndex = lanes.writeIndex[0];
    if (kRoad == Road::kAnyState) {
        for (int32_t i = 0; i < frames.count; ++i) {
            advanceAndReadEach<Lanes>(lanes, reads[0], n);
            runChains(i, reads[0], 0);
        }
    } else if (kRoad == Road::kTogether) {
        for (int32_t i = 0; i < frames.count; ++i) {
            writeIndex = nextSlot(writeIndex, n);
            advanceAndReadTogether<Lanes>(lanes, reads[0], writeIndex, n);
            runChains(i, reads[0], writeIndex);
        }
    } else {
        UnitReads* now = &reads[0];
        UnitReads* next = &reads[1];
        writeIndex = nextSlot(writeIndex, n);
        advanceAndReadTogether<Lanes>(lanes, *now, writeIndex, n);
        for (int32_t i = 0; i + 1 < frames.count; ++i) {
            const int32_t nextIndex = nextSlot(writeIndex, n);
            advanceAndReadTogether<Lanes>(lanes, *next, nextIndex, n);
            runChains(i, *now, writeIndex);
            writeIndex = nextIndex;
            UnitReads* done = now;
            now = next;
            next = done;
        }
        runChains(frames.count - 1, *now, writeIndex);
    }

    if (kRoad != Road::kAnyState) {
        for (int unit = 0; unit < kNumUnits; ++unit) lanes.writeIndex[unit] = writeIndex;
    }
    block.lastLeft = lastLeft;
    block.lastRight = lastRight;
}

template <class Lanes>
void runNetwork(NetworkBlock& block, float** inputs, float** outputs, int32_t count) {
    const Frames frames = {inputs[0], inputs[1], outputs[0], outputs[1], count};
    UnitLanes lanes;
    takeUnits<Lanes>(lanes, block.units);
    switch (roadFor<Lanes>(lanes, block.bufferLength)) {
        case Road::kAhead: runFrames<Lanes, Road::kAhead>(block, lanes, frames); break;
        case Road::kTogether: runFrames<Lanes, Road::kTogether>(block, lanes, frames); break;
        case Road::kAnyState: runFrames<Lanes, Road::kAnyState>(block, lanes, frames); break;
    }
    giveBackUnits<Lanes>(lanes, block.units);
}
