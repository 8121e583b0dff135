#pragma once

#include <cstdint>
#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// Mixes the gradation tool's result into the destination through a selection, in
// premultiplied form.
class GradationComposeShader : public Shader {
public:
    static constexpr int32_t kKind = 46;

    explicit GradationComposeShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "GradationComposeShader"; }

    void drawArrays(int32_t mode, const Vector* positions, Texture* source, const Vector* sourceTexCoords,
                    Texture* destination, const Vector* destinationTexCoords, Texture* selection,
                    const Vector* selectionTexCoords, int32_t count);
};

}  // namespace brelo
