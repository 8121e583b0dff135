#include "veskpaint/service/RemoteConfiguration.h"

#include <algorithm>
#include <atomic>

#include "veskpaint/service/RemoteConfigurationListener.h"

namespace veskpaint {

namespace {

std::atomic<RemoteConfiguration*> remoteInstance{nullptr};

}  // namespace

void RemoteConfiguration::notifyRemoteConfigurationUpdated() {
    const std::vector<RemoteConfigurationListener*> copy = listeners;
    for (RemoteConfigurationListener* listener : copy) {
        listener->onRemoteConfigurationUpdated(this);
    }
}

void RemoteConfiguration::addRemoteConfigurationListener(RemoteConfigurationListener* listener) {
    if (listener == nullptr || std::find(listeners.begin(), listeners.end(), listener) != listeners.end()) {
        return;
    }
    listeners.push_back(listener);
}

void RemoteConfiguration::removeRemoteConfigurationListener(RemoteConfigurationListener* listener) {
    if (listener == nullptr) {
        return;
    }
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) {
        listeners.erase(found);
    }
}

void RemoteConfiguration::setInstance(RemoteConfiguration* configuration) {
    remoteInstance.store(configuration);
}

RemoteConfiguration* RemoteConfiguration::getInstance() {
    return remoteInstance.load();
}

bool RemoteConfiguration::hasInstance() {
    return remoteInstance.load() != nullptr;
}

}  // namespace veskpaint
