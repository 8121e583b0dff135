#pragma once

#include "brelo/engine/String.h"

namespace veskpaint {

class RegisterDeviceTokenRequest;

// The outcome of a push-token registration, on the main thread.
class RegisterDeviceTokenRequestListener {
public:
    virtual ~RegisterDeviceTokenRequestListener() = default;
    virtual void onRegisterDeviceTokenRequestSuccess(RegisterDeviceTokenRequest* request) {}
    virtual void onRegisterDeviceTokenRequestFail(RegisterDeviceTokenRequest* request, const brelo::String& message) {}
    virtual void onRegisterDeviceTokenRequestCancel(RegisterDeviceTokenRequest* request) {}
};

}  // namespace veskpaint
