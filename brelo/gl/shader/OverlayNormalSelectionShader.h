#pragma once

#include <string>

#include "brelo/gl/shader/OverlayNormalShader.h"

namespace brelo {

// The overlay limited by a selection's alpha (an empty selection counts as full when the
// key asks so).
class OverlayNormalSelectionShader : public OverlayNormalShader {
public:
    explicit OverlayNormalSelectionShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "OverlayNormalSelectionShader"; }
    void drawArrays(int32_t mode, const Vector* positions, Texture* destination, const Vector* destinationTexCoords,
                    Texture* source, const Vector* sourceTexCoords, Texture* selection,
                    const Vector* selectionTexCoords, int32_t count, const Color& color);
    void drawArraysFramebufferFetch(int32_t mode, const Vector* positions, Texture* source,
                                    const Vector* sourceTexCoords, Texture* selection,
                                    const Vector* selectionTexCoords, int32_t count, const Color& color);

private:
    void draw(int32_t mode, const Vector* positions, Texture* destination, const Vector* destinationTexCoords,
              Texture* source, const Vector* sourceTexCoords, Texture* selection, const Vector* selectionTexCoords,
              int32_t count, const Color& color);
};

}  // namespace brelo
