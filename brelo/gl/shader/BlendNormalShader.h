#pragma once

#include <string>

#include "brelo/gl/Shader.h"
#include "brelo/image/Color.h"

namespace brelo {

class Texture;

// Mixes a paint texture into a base texture by a mask's alpha times the colour's alpha;
// the smudge brush writes its result with it.
class BlendNormalShader : public Shader {
public:
    static constexpr int32_t kKind = 21;

    explicit BlendNormalShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "BlendNormalShader"; }
    void drawArrays(int32_t mode, const Vector* positions, Texture* base, const Vector* baseTexCoords, Texture* mask,
                    const Vector* maskTexCoords, Texture* paint, const Vector* paintTexCoords, int32_t count,
                    const Color& color);

protected:
    // The output statement for the factor f of t0 and t2, chosen when the program is built.
    std::string buildMixStatement() const;
    bool isAlphaLocked = false;
};

}  // namespace brelo
