#pragma once

#include <cstdint>
#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// Applies a displacement map to an image (kind 42), or writes the identity map of a
// position encoding (kind 43).
class LiquifyComposeShader : public Shader {
public:
    static constexpr int32_t kComposeKind = 42;
    static constexpr int32_t kIdentityKind = 43;
    static constexpr uint64_t kUseSelection = 1ULL << 33;

    explicit LiquifyComposeShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "LiquifyComposeShader"; }
    int32_t getMapEncoding() const { return mapEncoding; }

    // selection is read only by the selection variant.
    void drawArrays(int32_t mode, const Vector* positions, Texture* map, const Vector* mapTexCoords, Texture* image,
                    const Vector* imageTexCoords, Texture* selection, const Vector* selectionTexCoords, int32_t count,
                    const Vector* mapSize, const Vector* imageSize, float strength);
    void drawIdentity(int32_t mode, const Vector* positions, const Vector* texCoords, int32_t count,
                      const Vector* size);

private:
    bool getUsesSelection() const { return (getShaderId().getValue() & kUseSelection) != 0; }

    int32_t mapEncoding = 0;
};

}  // namespace brelo
