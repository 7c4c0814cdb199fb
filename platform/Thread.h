#pragma once
// Threads that are always joined, and the recursive lock the framework calls a critical section.
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class Thread {
public:
    Thread() = default;
    ~Thread() { Join(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Start(std::function<void()> body) {
        Join();
        thread_ = std::thread(std::move(body));
    }
    void Join() {
        if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id())
            thread_.join();
    }
    bool Running() const { return thread_.joinable(); }

private:
    std::thread thread_;
};

class CriticalSection {
public:
    void Enter() { mutex_.lock(); }
    bool TryEnter() { return mutex_.try_lock(); }
    void Leave() { mutex_.unlock(); }
    // Lockable, so std::lock_guard and std::unique_lock work on it.
    void lock() { Enter(); }
    void unlock() { Leave(); }
    bool try_lock() { return TryEnter(); }

private:
    std::recursive_mutex mutex_;
};

class AutoLock {
public:
    explicit AutoLock(CriticalSection& cs) : cs_(cs) { cs_.Enter(); }
    ~AutoLock() { cs_.Leave(); }
    AutoLock(const AutoLock&) = delete;
    AutoLock& operator=(const AutoLock&) = delete;

private:
    CriticalSection& cs_;
};

} // namespace platform
