#pragma once

#include <string>

#include "brelo/gl/Shader.h"
#include "brelo/image/Color.h"

namespace brelo {

class Texture;

// Lays a paper texture over the canvas in two tinted layers, each blended with its own
// mode; the destination alpha stays (scaled), so the paper adds no coverage.
class CanvasPaperShader : public Shader {
public:
    static constexpr int32_t kKind = 196;

    CanvasPaperShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "CanvasPaperShader"; }
    void drawArrays(int32_t mode, const Vector* positions, Texture* destination, const Vector* destinationTexCoords,
                    Texture* paper, const Vector* paperTexCoords, int32_t count, float dstAlpha, int32_t blendMode1,
                    const Color& color1, int32_t blendMode2, const Color& color2);
    void drawArraysWithFramebufferFetch(int32_t mode, const Vector* positions, Texture* paper,
                                        const Vector* paperTexCoords, int32_t count, float dstAlpha,
                                        int32_t blendMode1, const Color& color1, int32_t blendMode2,
                                        const Color& color2);

private:
    void draw(int32_t mode, const Vector* positions, Texture* destination, const Vector* destinationTexCoords,
              Texture* paper, const Vector* paperTexCoords, int32_t count, float dstAlpha, int32_t newBlendMode1,
              const Color& newColor1, int32_t newBlendMode2, const Color& newColor2);

    int32_t blendMode1 = 0;
    Color color1 = Color(0, 0, 0, 255);
    int32_t blendMode2 = 0;
    Color color2 = Color(0, 0, 0, 255);
    bool alphaLock = true;
};

}  // namespace brelo
