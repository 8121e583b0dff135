#pragma once

#include <string>

#include "brelo/engine/String.h"

namespace veskpaint {

// Where the maker's online service is: read from the data file "data/app/service.conf"
// beside the executable, one "name = value" a line, "#" starting a comment line.
struct ServiceSettings {
    static constexpr char32_t kFileName[] = U"data/app/service.conf";

    // The DNS domain of the service's own hosts, lower case.
    brelo::String domain;
    // Ends with "/" when not empty.
    brelo::String baseUrl;
    // The support form's address; "%ls" stands for the language code.
    brelo::String supportUrlFormat;
    // Empty: the application is not sold through a store and has no review page.
    brelo::String storeProductId;
    brelo::String facebookApplicationId;
    // The seed of the online resources' keys (Base64 of 32 bytes), shared with the service;
    // a deployment secret, so the shipped file has none and resources stay unreadable.
    brelo::String resourceKeySeed;

    // Whether the base URL names a service that can answer: not empty, and not a host under
    // the names reserved for examples and invalid addresses ("example", "invalid", "test"),
    // which never resolve. The shipped file names such a host until the program is deployed
    // with its service, and nothing should then wait for the service's answers.
    bool isDeployed() const;

    // Unknown names and lines without "=" are ignored; missing names stay empty.
    static ServiceSettings parse(const std::string& text);
    // The shipped file; empty settings when it cannot be read.
    static ServiceSettings load();
};

}  // namespace veskpaint
