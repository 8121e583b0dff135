#pragma once

#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/engine/WeakProvider.h"
#include "veskpaint/app/RemoteParameterSource.h"
#include "veskpaint/service/InitialConfigurationListener.h"

namespace brelo {
class Lock;
}

namespace veskpaint {

class RemoteParameterListener;

// Lets the online services, which sit below this library, read the initial configuration and
// hear of its fetches. Installed as the process's remote parameter source while it exists.
class RemoteParameterBridge : public RemoteParameterSource,
                              public InitialConfigurationListener,
                              public brelo::WeakProvider {
public:
    explicit RemoteParameterBridge(InitialConfiguration* configuration);
    ~RemoteParameterBridge() override;
    RemoteParameterBridge(const RemoteParameterBridge&) = delete;
    RemoteParameterBridge& operator=(const RemoteParameterBridge&) = delete;

    brelo::String getString(const brelo::String& key, int* source) override;
    float getFloat(const brelo::String& key, float defaultValue, int* source) override;
    // Any thread: the resource manager registers from its list thread.
    void addEventListener(const brelo::Weak<RemoteParameterListener>& listener) override;
    void removeEventListener(const brelo::Weak<RemoteParameterListener>& listener) override;

    void onInitialConfigurationUpdated(InitialConfiguration* configuration) override;
    void onInitialConfigurationFetched(InitialConfiguration* configuration) override;

private:
    std::vector<brelo::Weak<RemoteParameterListener>> listenersCopy();

    InitialConfiguration* configuration;
    std::unique_ptr<brelo::Lock> lock;
    std::vector<brelo::Weak<RemoteParameterListener>> listeners;
};

}  // namespace veskpaint
