#pragma once

#include <cstdint>

#include "brelo/engine/Weak.h"
#include "veskpaint/brush/PatternMd5.h"

namespace veskpaint {

class CustomBrushPatternManagerListener;

// What the brush model asks of the manager of online brush patterns and their local cache,
// which lives above the brush model; start-up hands it to the brush array manager.
class CustomBrushPatternService {
public:
    virtual ~CustomBrushPatternService() = default;
    // The texture index of a cached pattern image; false when the image is not cached.
    virtual bool getBrushPatternTextureId(const PatternMd5& key, int32_t* textureIndex) const = 0;
    // Starts fetching the image; the listener hears how it ends.
    virtual void download(const PatternMd5& key, brelo::Weak<CustomBrushPatternManagerListener> listener) = 0;
    virtual void cancelDownload(const PatternMd5& key, brelo::Weak<CustomBrushPatternManagerListener> listener) = 0;
};

}  // namespace veskpaint
