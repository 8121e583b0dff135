#pragma once

#include <string>

#include "brelo/engine/String.h"

namespace veskpaint {

class InitialConfigurationRequest;

// The outcome of one fetch of the initial configuration; every operation has an empty default.
class InitialConfigurationRequestListener {
public:
    virtual ~InitialConfigurationRequestListener() = default;
    // Never sent by the request.
    virtual void onInitialConfigurationRequestStart(InitialConfigurationRequest* request) {}
    // hasContent is false for "nothing changed" (status 204), whose body is empty.
    virtual void onInitialConfigurationRequestSuccess(InitialConfigurationRequest* request, bool hasContent,
                                                      const std::string& body) {}
    virtual void onInitialConfigurationRequestFail(InitialConfigurationRequest* request, brelo::String message,
                                                   int code) {}
    virtual void onInitialConfigurationRequestCancel(InitialConfigurationRequest* request) {}
};

}  // namespace veskpaint
