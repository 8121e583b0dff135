#pragma once

#include <cstdint>

namespace brelo {

class BlendConfiguration;
class Shader;
class Vector;

// The draw of the position-only conversion programs under one blend configuration.
class PositionOnlyDraw {
public:
    static void draw(Shader& shader, const BlendConfiguration& blend, int32_t mode, const Vector* positions,
                     int32_t count);
};

}  // namespace brelo
