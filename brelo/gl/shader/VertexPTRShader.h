#pragma once

#include <string>
#include <vector>

#include "brelo/gl/RoundedClipShader.h"
#include "brelo/image/Color.h"

namespace brelo {

class RoundedRectangle;

class VertexPTRShader : public RoundedClipShader {
public:
    static constexpr int32_t kPremultipliedKind = 15;
    static constexpr int32_t kStraightKind = 16;

    explicit VertexPTRShader(bool premultiplied);

    bool loadShader() override;
    std::string getShaderName() const override { return "VertexPTRShader"; }
    void drawArrays(int32_t mode, const Vector* positions, const Vector* texCoords, int32_t count, const Color& color, const std::vector<RoundedRectangle>& clips);
    void drawClipped(int32_t mode, const Vector* positions, const Color* colors, const Vector* texCoords, int32_t count,
                     const Color& color, const std::vector<RoundedRectangle>& clips) override;

protected:
    // The alpha-only twin shares the draw with its own pair of kinds.
    VertexPTRShader(bool premultiplied, int32_t premultipliedKind);
};

}  // namespace brelo
