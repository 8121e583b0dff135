#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;
class Vector;

// Sparkles coloured with the fully saturated hue of a source image at each sparkle's
// centre; the two-texture kind adds a white second sparkle where they overlap.
class VertexPTTSparklingShader : public Shader {
public:
    static constexpr int32_t kOneSparkleKind = 112;
    static constexpr int32_t kTwoSparklesKind = 113;

    explicit VertexPTTSparklingShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "VertexPTTSparklingShader"; }
    // The two-texture kind.
    void drawArrays(int32_t mode, Texture* source, const Vector* positions, const Vector* centerCoords,
                    Texture* sparkle0, const Vector* texCoords0, Texture* sparkle1, const Vector* texCoords1,
                    int32_t count);
    // The one-texture kind: above the gradient point the sparkle's alpha fades its colour to white.
    void drawArraysWithGradient(int32_t mode, Texture* source, const Vector* positions, const Vector* centerCoords,
                                Texture* sparkle0, const Vector* texCoords0, float gradientPoint, int32_t count);

    int32_t getSparkleTextureCount() const { return sparkleTextureCount; }

private:
    void draw(int32_t mode, Texture* source, const Vector* positions, const Vector* centerCoords, Texture* sparkle0,
              const Vector* texCoords0, Texture* sparkle1, const Vector* texCoords1, float gradientPoint,
              int32_t count);

    int32_t sparkleTextureCount = 1;
};

}  // namespace brelo
