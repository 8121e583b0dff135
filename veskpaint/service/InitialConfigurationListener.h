#pragma once

namespace veskpaint {

class InitialConfiguration;

// Told on the main thread about the initial configuration's fetches; both have empty defaults.
class InitialConfigurationListener {
public:
    virtual ~InitialConfigurationListener() = default;
    // New parameters were stored.
    virtual void onInitialConfigurationUpdated(InitialConfiguration* configuration) {}
    // A fetch attempt has ended, whatever its outcome, also one skipped because the fetch
    // interval had not elapsed.
    virtual void onInitialConfigurationFetched(InitialConfiguration* configuration) {}
};

}  // namespace veskpaint
