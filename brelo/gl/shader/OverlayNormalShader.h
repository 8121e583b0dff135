#pragma once

#include <string>
#include <vector>

#include "brelo/gl/TextureOverlayShader.h"
#include "brelo/image/Color.h"

namespace brelo {

class Texture;

// Puts a tinted source over a destination with the union alpha. A kind-24 program reads
// the destination by framebuffer fetch when the renderer offers it at build time; kind 25
// always reads a destination texture.
class OverlayNormalShader : public TextureOverlayShader {
public:
    static constexpr int32_t kFetchKind = 24;
    static constexpr int32_t kTextureKind = 25;

    explicit OverlayNormalShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "OverlayNormalShader"; }
    // Whether the program reads the destination by framebuffer fetch; known once built.
    bool getIsFramebufferFetch() const { return isFramebufferFetch; }
    void drawArrays(int32_t mode, const Vector* positions, Texture* destination, const Vector* destinationTexCoords,
                    Texture* source, const Vector* sourceTexCoords, int32_t count, const Color& color);
    void drawOverlay(int32_t mode, const Vector* positions, Texture* destination, const Vector* destinationTexCoords,
                     Texture* source, const Vector* sourceTexCoords, int32_t count, const Color& color) override {
        drawArrays(mode, positions, destination, destinationTexCoords, source, sourceTexCoords, count, color);
    }
    void drawArraysFramebufferFetch(int32_t mode, const Vector* positions, Texture* source,
                                    const Vector* sourceTexCoords, int32_t count, const Color& color);

protected:
    // Decides the destination read for the program being built.
    void chooseFramebufferFetch();
    // The fragment source; selectionLines limit src.a when given.
    std::string buildFragmentSource(const std::string& selectionDeclarations, const std::string& selectionLines) const;
    bool isAlphaLocked = false;
    bool isFramebufferFetch = false;
};

}  // namespace brelo
