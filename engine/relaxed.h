// A field that one thread writes while another reads it, with no lock: every
// store and load moves the whole value in one piece (relaxed atomic order, so
// a plain move of its full width), and the reader sees the old value or the
// new one, never a mixture. Reads and writes look like those of the plain
// field, so the arithmetic that uses it reads as written.
#pragma once

#include <atomic>

template <typename T>
class Relaxed {
public:
    static_assert(std::atomic<T>::is_always_lock_free, "a whole store of this width must need no lock");

    Relaxed() : value(T()) {}
    explicit Relaxed(T initial) : value(initial) {}
    // Records that hold such fields may still be copied field by field.
    Relaxed(const Relaxed& other) : value(other.load()) {}
    Relaxed& operator=(const Relaxed& other) {
        store(other.load());
        return *this;
    }

    T load() const { return value.load(std::memory_order_relaxed); }
    void store(T next) { value.store(next, std::memory_order_relaxed); }

    operator T() const { return load(); }
    T operator=(T next) {
        store(next);
        return next;
    }

private:
    std::atomic<T> value;
};
