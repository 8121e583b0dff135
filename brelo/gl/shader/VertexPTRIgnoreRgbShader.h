#pragma once

#include <string>
#include <vector>

#include "brelo/gl/shader/VertexPTRShader.h"
#include "brelo/image/Color.h"

namespace brelo {

class RoundedRectangle;

class VertexPTRIgnoreRgbShader : public VertexPTRShader {
public:
    static constexpr int32_t kPremultipliedKind = 17;
    static constexpr int32_t kStraightKind = 18;

    explicit VertexPTRIgnoreRgbShader(bool premultiplied);

    bool loadShader() override;
    std::string getShaderName() const override { return "VertexPTRIgnoreRgbShader"; }
};

}  // namespace brelo
