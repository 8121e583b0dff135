#pragma once

#include <string>
#include <vector>

#include "brelo/gl/RoundedClipShader.h"
#include "brelo/image/Color.h"

namespace brelo {

class RoundedRectangle;

class VertexPRShader : public RoundedClipShader {
public:
    static constexpr int32_t kPremultipliedKind = 11;
    static constexpr int32_t kStraightKind = 12;

    explicit VertexPRShader(bool premultiplied);

    bool loadShader() override;
    std::string getShaderName() const override { return "VertexPRShader"; }
    void drawArrays(int32_t mode, const Vector* positions, int32_t count, const Color& color, const std::vector<RoundedRectangle>& clips);
    void drawClipped(int32_t mode, const Vector* positions, const Color* colors, const Vector* texCoords, int32_t count,
                     const Color& color, const std::vector<RoundedRectangle>& clips) override;
};

}  // namespace brelo
