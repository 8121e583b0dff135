#pragma once

#include <cstdint>

#include "brelo/gl/Shader.h"

namespace brelo {

class BlendConfiguration;
struct Color;
class Texture;
class Vector4;

// The resampling program as mesh drawers use it: a triangle strip of positions with
// normalised texture coordinates and, for filtering implementations, per-vertex texel
// densities. The class itself lives with the drawing shaders.
class MeshResamplingShader : public Shader {
public:
    using Shader::Shader;

    virtual void drawMeshArrays(const BlendConfiguration& blend, int32_t mode, const Vector* positions,
                                const Vector* texCoords, const Vector4* anisotropy, Texture* texture,
                                const Vector& windowMin, const Vector& windowMax, int32_t count,
                                const Color& color) = 0;
};

}  // namespace brelo
