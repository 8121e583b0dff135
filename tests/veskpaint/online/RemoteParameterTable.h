#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "veskpaint/app/RemoteParameterListener.h"
#include "veskpaint/app/RemoteParameterSource.h"

namespace veskpaint::testing {

// The service's parameters as a table the test fills, installed as the application's
// remote parameters for the test's lifetime.
class RemoteParameterTable : public RemoteParameterSource {
public:
    RemoteParameterTable() { RemoteParameterSource::setInstance(this); }
    ~RemoteParameterTable() override { RemoteParameterSource::setInstance(nullptr); }

    void set(const std::string& key, const std::string& value) {
        std::lock_guard<std::mutex> guard(mutex);
        values[key] = value;
    }
    // Tells the listeners as the configuration does after a fetch.
    void notifyUpdated() {
        std::vector<brelo::Weak<RemoteParameterListener>> held;
        {
            std::lock_guard<std::mutex> guard(mutex);
            held = listeners;
        }
        for (const auto& listener : held) {
            if (auto locked = listener.lock()) {
                locked->onRemoteParametersUpdated(this);
            }
        }
    }
    size_t getListenerCount() {
        std::lock_guard<std::mutex> guard(mutex);
        return listeners.size();
    }

    brelo::String getString(const brelo::String& key, int* source) override {
        std::lock_guard<std::mutex> guard(mutex);
        const auto entry = values.find(key.toUtf8());
        if (source != nullptr) {
            *source = entry == values.end() ? kSourceMissing : kSourceStored;
        }
        return entry == values.end() ? brelo::String() : brelo::String::fromUtf8Text(entry->second);
    }
    float getFloat(const brelo::String& key, float defaultValue, int* source) override {
        std::lock_guard<std::mutex> guard(mutex);
        const auto entry = values.find(key.toUtf8());
        char* end = nullptr;
        const float value = entry == values.end() ? 0.0f : std::strtof(entry->second.c_str(), &end);
        const bool stored = entry != values.end() && end != entry->second.c_str() && *end == '\0';
        if (source != nullptr) {
            *source = stored ? kSourceStored : kSourceDefault;
        }
        return stored ? value : defaultValue;
    }
    void addEventListener(const brelo::Weak<RemoteParameterListener>& listener) override {
        std::lock_guard<std::mutex> guard(mutex);
        for (const auto& held : listeners) {
            if (held.get() == listener.get()) {
                return;
            }
        }
        listeners.push_back(listener);
    }
    void removeEventListener(const brelo::Weak<RemoteParameterListener>& listener) override {
        std::lock_guard<std::mutex> guard(mutex);
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (it->get() == listener.get()) {
                listeners.erase(it);
                return;
            }
        }
    }

private:
    std::mutex mutex;
    std::map<std::string, std::string> values;
    std::vector<brelo::Weak<RemoteParameterListener>> listeners;
};

}  // namespace veskpaint::testing
