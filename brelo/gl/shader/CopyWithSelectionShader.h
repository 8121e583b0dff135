#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// Copies a texture with its alpha multiplied by a selection's alpha (or by its inverse).
class CopyWithSelectionShader : public Shader {
public:
    static constexpr int32_t kKind = 54;

    CopyWithSelectionShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "CopyWithSelectionShader"; }
    void drawArrays(int32_t mode, const Vector* positions, Texture* texture, const Vector* texCoords,
                    Texture* selection, const Vector* selectionTexCoords, bool invert, int32_t count);
};

}  // namespace brelo
