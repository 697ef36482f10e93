// Keeps knob turns and renders out of the skin document at the same time. A
// knob turn may come on the audio thread, so it only ever tries the lock; the
// GUI thread's render waits for it, which is never longer than a few attribute
// writes, and while it waits no turn takes the lock before it.
#pragma once

#include <atomic>
#include <thread>

class SkinLock {
public:
    // Never waits: fails while the lock is held or a lock() is waiting for it.
    bool tryLock() { return !wanted_.load() && !held_.exchange(true); }

    // For the GUI thread's renders, the one caller that may wait. The holder is
    // done within microseconds, so spin a while before giving the core away.
    void lock() {
        wanted_.store(true);
        for (int tries = 0; held_.exchange(true);) {
            while (held_.load()) {
                if (++tries > kSpinsBeforeYield) std::this_thread::yield();
            }
        }
        wanted_.store(false);
    }

    void unlock() { held_.store(false); }

private:
    static constexpr int kSpinsBeforeYield = 4000;
    std::atomic<bool> held_{false};
    std::atomic<bool> wanted_{false};
};

class SkinLockGuard {
public:
    explicit SkinLockGuard(SkinLock& lock) : lock_(lock) { lock_.lock(); }
    ~SkinLockGuard() { lock_.unlock(); }
    SkinLockGuard(const SkinLockGuard&) = delete;
    SkinLockGuard& operator=(const SkinLockGuard&) = delete;

private:
    SkinLock& lock_;
};
