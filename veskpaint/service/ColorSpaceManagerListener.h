#pragma once

#include "brelo/engine/String.h"

namespace veskpaint {

// Told on the main thread when a profile the user chose to download can be read now.
class ColorSpaceManagerListener {
public:
    virtual ~ColorSpaceManagerListener() = default;
    virtual void onColorSpaceManagerProfileDownloaded(brelo::String name) {}
};

}  // namespace veskpaint
