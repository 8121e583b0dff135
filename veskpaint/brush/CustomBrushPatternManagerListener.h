#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace veskpaint {

// Reports of the custom brush pattern manager for one image key (16 bytes), on the main
// thread.
class CustomBrushPatternManagerListener {
public:
    virtual ~CustomBrushPatternManagerListener() = default;
    virtual void onCustomBrushPatternManagerDownloadCompleted(const uint8_t* key, const int32_t* textureIndex) {}
    virtual void onCustomBrushPatternManagerDownloadFailed(const uint8_t* key, const brelo::String& errorMessage) {}
    virtual void onCustomBrushPatternManagerDownloadProgress(const uint8_t* key, int32_t percent) {}
    virtual void onCustomBrushPatternManagerDownloadCancelled(const uint8_t* key) {}
};

}  // namespace veskpaint
