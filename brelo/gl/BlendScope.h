#pragma once

#include <cstdint>

namespace brelo {

class BlendConfiguration;

// Blending for one block; the previous blending comes back at its end.
class BlendScope {
public:
    explicit BlendScope(const BlendConfiguration& configuration);
    BlendScope(int32_t equation, int32_t source, int32_t destination, int32_t sourceAlpha, int32_t destinationAlpha);
    BlendScope(int32_t equation, int32_t source, int32_t destination);
    BlendScope(const BlendScope&) = delete;
    BlendScope& operator=(const BlendScope&) = delete;
    virtual ~BlendScope();
};

}  // namespace brelo
