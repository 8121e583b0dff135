#pragma once

#include <cstdint>

#include "brelo/gl/BlendConfiguration.h"

namespace brelo {

// Replaces the framework's current user-interface blend configuration and mode for its
// lifetime. Inside an offscreen pass (the offscreen preset already current) it changes
// nothing, so nested caches keep rendering with straight alpha.
class UiBlendScope {
public:
    // Straight-alpha colour, alpha accumulated for a later premultiplied draw.
    static constexpr int32_t kModeOffscreen = 1;
    // Premultiplied source, as a cache is drawn back.
    static constexpr int32_t kModePremultiplied = 2;

    explicit UiBlendScope(int32_t mode);
    UiBlendScope(const UiBlendScope&) = delete;
    UiBlendScope& operator=(const UiBlendScope&) = delete;
    virtual ~UiBlendScope();

    // The configuration that drawing code of the user interface blends with.
    static const BlendConfiguration& getCurrentConfiguration();
    static int32_t getCurrentMode();

private:
    BlendConfiguration savedConfiguration;
    int32_t savedMode = 0;
};

}  // namespace brelo
