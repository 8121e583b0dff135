#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Bounded waits for tests of any area, the platform layer included: it uses the
// standard library only.
namespace brelo::testing {

// Every wait of these tests is bounded generously, so that a hang fails instead of
// stalling the suite; no test relies on timing.
inline constexpr std::chrono::seconds kWaitBound{30};

// A one-way signal between threads.
class Gate {
public:
    void open() {
        std::lock_guard<std::mutex> guard(mutex);
        opened = true;
        changed.notify_all();
    }
    bool wait() {
        std::unique_lock<std::mutex> guard(mutex);
        return changed.wait_for(guard, kWaitBound, [this] { return opened; });
    }
    bool isOpen() {
        std::lock_guard<std::mutex> guard(mutex);
        return opened;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool opened = false;
};

// Polls done() until it holds; false when the bound passed first. For states that no
// notification announces, such as a flag another thread sets or a queue filling.
template <typename Done>
bool waitUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + kWaitBound;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

}  // namespace brelo::testing
