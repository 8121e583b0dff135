#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"

namespace veskpaint {

class RemoteConfigurationListener;

// A facade for remotely configured values with listeners told when they change. No source
// fills it in this application: every query answers its empty default. Main thread only.
class RemoteConfiguration : public brelo::Object {
public:
    RemoteConfiguration() = default;
    ~RemoteConfiguration() override = default;
    RemoteConfiguration(const RemoteConfiguration&) = delete;
    RemoteConfiguration& operator=(const RemoteConfiguration&) = delete;

    // Tells every listener, walking a copy so that a listener may remove itself.
    virtual void notifyRemoteConfigurationUpdated();

    virtual bool isReady() const { return false; }
    virtual double getLastFetchTime() const { return 0.0; }
    virtual void fetchAndActivate() { fetch(); }
    virtual void activate() {}
    virtual void fetch() {}
    virtual bool hasValue(const std::string& key) const { return false; }
    virtual bool getBoolean(const std::string& key) const { return false; }
    virtual bool isValueStatic(const std::string& key) const { return false; }
    virtual int32_t getInt(const std::string& key) const { return 0; }
    virtual int64_t getLong(const std::string& key) const { return 0; }
    virtual int32_t getValueSource(const std::string& key) const { return 0; }
    virtual float getFloat(const std::string& key) const { return 0.0f; }
    virtual double getDouble(const std::string& key) const { return 0.0; }
    virtual std::string getUtf8String(const std::string& key) const { return std::string(); }
    virtual brelo::String getString(const std::string& key) const { return brelo::String(); }

    // Null is ignored; a listener already present is not added twice.
    void addRemoteConfigurationListener(RemoteConfigurationListener* listener);
    // Null is ignored; removes the first equal entry.
    void removeRemoteConfigurationListener(RemoteConfigurationListener* listener);
    const std::vector<RemoteConfigurationListener*>& getListeners() const { return listeners; }

    // A plain process-wide pointer, null until the process entry sets it.
    static void setInstance(RemoteConfiguration* configuration);
    static RemoteConfiguration* getInstance();
    static bool hasInstance();

private:
    std::vector<RemoteConfigurationListener*> listeners;
};

}  // namespace veskpaint
