#pragma once

#include <string>
#include <vector>

#include "brelo/gl/Shader.h"
#include "brelo/image/Color.h"

namespace brelo {

class BlendConfiguration;
class Texture;

// A tinted silhouette of neighbouring animation frames, stacked with the over rule and
// hidden where the current frame is opaque. The program is generated for the numbers of
// frames and opacities of the draw and regenerated when they change.
class OnionSkinShader : public Shader {
public:
    static constexpr int32_t kKind = 208;

    OnionSkinShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "OnionSkinShader"; }
    // Frames beyond what the renderer can sample in one program are left out, with a
    // notice on the error stream, rather than bound to units that do not exist.
    void drawArrays(const BlendConfiguration& blend, float x, float y, float width, float height, float angle,
                    Texture* current, const std::vector<Texture*>& onionSkins, const std::vector<float>& opacities,
                    const Color& color);
    // The most onion-skin frames one program can read on this renderer.
    static int32_t getMaxOnionSkinCount();

    int32_t getTextureCount() const { return textureCount; }
    int32_t getAlphaCount() const { return alphaCount; }

private:
    int32_t alphaCount = 0;
    int32_t textureCount = 0;
};

}  // namespace brelo
