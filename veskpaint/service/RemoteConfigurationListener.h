#pragma once

namespace veskpaint {

class RemoteConfiguration;

class RemoteConfigurationListener {
public:
    virtual ~RemoteConfigurationListener() = default;
    virtual void onRemoteConfigurationUpdated(RemoteConfiguration* configuration) {}
};

}  // namespace veskpaint
