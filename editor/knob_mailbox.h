// Knob turns on their way into the skin document: the latest value of each
// control waits here until the GUI thread writes it. Posting never waits and
// never allocates, so the audio thread may post.
#pragma once

#include <atomic>
#include <cstdint>

class KnobMailbox {
public:
    // One bit per control in the posted mask, so a writer takes every waiting
    // turn with one exchange.
    static constexpr int kSlots = 32;

    void post(int index, float value) {
        values_[index].store(value);
        posted_.fetch_or(uint32_t{1} << index);
    }

    bool pending() const { return posted_.load() != 0; }

    // Calls write(index, value) for each waiting turn and empties the box. A turn
    // posted meanwhile stays for the next take, or is written twice; both give
    // the same, latest angle.
    template <typename Write>
    void take(Write write) {
        uint32_t posted = posted_.exchange(0);
        for (int index = 0; posted != 0; ++index, posted >>= 1) {
            if (posted & 1u) write(index, values_[index].load());
        }
    }

    // A turn that could not be written waits again, with whatever value its slot
    // holds by now, which is the latest.
    void repost(int index) { posted_.fetch_or(uint32_t{1} << index); }

private:
    std::atomic<float> values_[kSlots]{};
    std::atomic<uint32_t> posted_{0};
};
