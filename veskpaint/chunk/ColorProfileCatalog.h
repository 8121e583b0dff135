#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"

namespace veskpaint {

// The colour-profile manager lives above this library and installs its catalog at start.
// Records that remember a profile by name ask it which colour space the profile belongs to.
class ColorProfileCatalog {
public:
    static constexpr int32_t kUnknownProfile = -1;

    virtual ~ColorProfileCatalog() = default;

    // The colour-space code of the named profile; kUnknownProfile for a name the manager
    // does not know.
    virtual int32_t getProfileColorSpace(const brelo::String& name) const = 0;

    static void install(std::shared_ptr<const ColorProfileCatalog> catalog);
    static std::shared_ptr<const ColorProfileCatalog> getInstalled();
};

}  // namespace veskpaint
