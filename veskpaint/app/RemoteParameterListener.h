#pragma once

namespace veskpaint {

class RemoteParameterSource;

// Hears when the service's remote parameters were received and stored, or when fetching
// them failed; told on the main thread.
class RemoteParameterListener {
public:
    virtual ~RemoteParameterListener() = default;
    virtual void onRemoteParametersUpdated(RemoteParameterSource* source) {}
    virtual void onRemoteParametersFailed(RemoteParameterSource* source) {}
};

}  // namespace veskpaint
