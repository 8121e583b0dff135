#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "brelo/engine/String.h"

namespace veskpaint::testing {

// What a request told its listener, in order, with the thread it was told on; safe to read
// from the test thread.
class NotificationLog {
public:
    void add(const std::string& entry) {
        std::lock_guard<std::mutex> guard(mutex);
        entries.push_back(entry);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> get() {
        std::lock_guard<std::mutex> guard(mutex);
        return entries;
    }
    std::vector<std::thread::id> getThreads() {
        std::lock_guard<std::mutex> guard(mutex);
        return threads;
    }
    size_t size() {
        std::lock_guard<std::mutex> guard(mutex);
        return entries.size();
    }
    bool contains(const std::string& entry) {
        std::lock_guard<std::mutex> guard(mutex);
        for (const std::string& e : entries) {
            if (e == entry) {
                return true;
            }
        }
        return false;
    }

    static std::string fail(const brelo::String& message, int code) {
        return "fail " + std::to_string(code) + " " + message.toUtf8();
    }

private:
    std::mutex mutex;
    std::vector<std::string> entries;
    std::vector<std::thread::id> threads;
};

}  // namespace veskpaint::testing
