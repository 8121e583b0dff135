#pragma once

#include <string>

#include "brelo/gl/shader/BlendNormalShader.h"

namespace brelo {

// The blend-normal mix limited by a selection's alpha as well.
class BlendNormalSelectionShader : public BlendNormalShader {
public:
    explicit BlendNormalSelectionShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "BlendNormalSelectionShader"; }
    void drawArrays(int32_t mode, const Vector* positions, Texture* base, const Vector* baseTexCoords, Texture* mask,
                    const Vector* maskTexCoords, Texture* paint, const Vector* paintTexCoords, Texture* selection,
                    const Vector* selectionTexCoords, int32_t count, const Color& color);
};

}  // namespace brelo
