#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// Line-art extraction: light areas go to white by a ramp between a low and a high grey,
// bent by a middle value, where a selection allows.
class ExtractDrawingShader : public Shader {
public:
    static constexpr int32_t kKind = 65;

    explicit ExtractDrawingShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "ExtractDrawingShader"; }
    void drawArrays(int32_t mode, Texture* source, const Vector* positions, const Vector* sourceTexCoords,
                    Texture* selection, const Vector* selectionTexCoords, float low, float middle, float high,
                    int32_t count);
};

}  // namespace brelo
