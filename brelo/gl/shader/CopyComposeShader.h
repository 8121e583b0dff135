#pragma once

#include <cstdint>
#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// The copy (clone) tool's draw: a moved, zoomed and rotated region of a reference texture
// painted through a mask over the destination, which is the reference itself (kind 44)
// or a separate texture or the framebuffer (kind 45).
class CopyComposeShader : public Shader {
public:
    static constexpr int32_t kSelfKind = 44;
    static constexpr int32_t kSeparateKind = 45;
    static constexpr uint64_t kUseSelection = 1ULL << 33;

    explicit CopyComposeShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "CopyComposeShader"; }

    // Textures the key does not read may be null. angle in degrees; base in reference pixels.
    void drawArrays(int32_t mode, const Vector* positions, Texture* mask, const Vector* maskTexCoords,
                    Texture* reference, const Vector* referenceTexCoords, Texture* selection,
                    const Vector* selectionTexCoords, Texture* destination, const Vector* destinationTexCoords,
                    int32_t count, const Vector& referenceSize, const Vector& referenceOffset, float opacity,
                    const Vector& zoom, float angle, const Vector& base);

private:
    bool getUsesSelection() const { return (getShaderId().getValue() & kUseSelection) != 0; }
    bool readsDestinationTexture() const;

    // Fixed when the program is built: kind 45 then reads the framebuffer, not a texture.
    bool framebufferFetch = false;
};

}  // namespace brelo
