#pragma once

#include <string>
#include <vector>

#include "brelo/gl/RoundedClipShader.h"
#include "brelo/image/Color.h"

namespace brelo {

class RoundedRectangle;

class VertexPCRShader : public RoundedClipShader {
public:
    static constexpr int32_t kPremultipliedKind = 13;
    static constexpr int32_t kStraightKind = 14;

    explicit VertexPCRShader(bool premultiplied);

    bool loadShader() override;
    std::string getShaderName() const override { return "VertexPCRShader"; }
    void drawArrays(int32_t mode, const Vector* positions, const Color* colors, int32_t count, const std::vector<RoundedRectangle>& clips);
    void drawClipped(int32_t mode, const Vector* positions, const Color* colors, const Vector* texCoords, int32_t count,
                     const Color& color, const std::vector<RoundedRectangle>& clips) override;
};

}  // namespace brelo
