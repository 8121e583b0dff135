#include "veskpaint/service/RemoteParameterBridge.h"

#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "veskpaint/app/RemoteParameterListener.h"
#include "veskpaint/service/InitialConfiguration.h"

namespace veskpaint {

RemoteParameterBridge::RemoteParameterBridge(InitialConfiguration* configuration)
    : configuration(configuration),
      lock(std::make_unique<brelo::Lock>(true, brelo::String(U"RemoteParameterBridge"))) {
    if (configuration != nullptr) {
        configuration->addEventListener(getWeak<InitialConfigurationListener>());
    }
    RemoteParameterSource::setInstance(this);
}

RemoteParameterBridge::~RemoteParameterBridge() {
    // Taken off the list first: a removal waits for a notification that is running.
    if (configuration != nullptr) {
        configuration->removeEventListener(getWeak<InitialConfigurationListener>());
    }
    setDestroyed<InitialConfigurationListener>();
    if (RemoteParameterSource::getInstance() == this) {
        RemoteParameterSource::setInstance(nullptr);
    }
}

brelo::String RemoteParameterBridge::getString(const brelo::String& key, int* source) {
    if (configuration == nullptr) {
        if (source != nullptr) {
            *source = kSourceMissing;
        }
        return brelo::String();
    }
    return configuration->getString(key, source);
}

float RemoteParameterBridge::getFloat(const brelo::String& key, float defaultValue, int* source) {
    if (configuration == nullptr) {
        if (source != nullptr) {
            *source = kSourceMissing;
        }
        return defaultValue;
    }
    return configuration->getFloat(key, defaultValue, source);
}

void RemoteParameterBridge::addEventListener(const brelo::Weak<RemoteParameterListener>& listener) {
    RemoteParameterListener* target = listener.get();
    if (target == nullptr) {
        return;
    }
    brelo::LockScope hold(lock.get());
    for (const auto& entry : listeners) {
        if (entry.get() == target) {
            return;
        }
    }
    listeners.push_back(listener);
}

void RemoteParameterBridge::removeEventListener(const brelo::Weak<RemoteParameterListener>& listener) {
    RemoteParameterListener* target = listener.get();
    brelo::LockScope hold(lock.get());
    for (auto it = listeners.begin(); it != listeners.end();) {
        RemoteParameterListener* entry = it->get();
        // Entries whose listener is gone go too.
        if (entry == nullptr || entry == target) {
            it = listeners.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<brelo::Weak<RemoteParameterListener>> RemoteParameterBridge::listenersCopy() {
    brelo::LockScope hold(lock.get());
    return listeners;
}

void RemoteParameterBridge::onInitialConfigurationUpdated(InitialConfiguration*) {
    // A copy, so that a listener may remove itself while it is told.
    for (const auto& entry : listenersCopy()) {
        if (auto locked = entry.lock()) {
            locked->onRemoteParametersUpdated(this);
        }
    }
}

void RemoteParameterBridge::onInitialConfigurationFetched(InitialConfiguration* fetched) {
    if (fetched == nullptr || fetched->getState() != InitialConfiguration::kStateFailed) {
        return;
    }
    for (const auto& entry : listenersCopy()) {
        if (auto locked = entry.lock()) {
            locked->onRemoteParametersFailed(this);
        }
    }
}

}  // namespace veskpaint
