#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;
class Vector;

// Blurs under a stroke: each fragment becomes the alpha-weighted average of the texels in
// a disc of whole-pixel radius, mixed with the unblurred pixel by a strength that a tip
// texture and a selection may mask. The disc is written into the program, so a draw with
// another radius regenerates it in place.
class BlurShader : public Shader {
public:
    static constexpr int32_t kMaskedKind = 27;
    static constexpr int32_t kPlainKind = 28;
    static constexpr uint64_t kSelectionVariant = 1ULL << 33;
    static constexpr uint64_t kPreserveAlpha = 1ULL << 35;
    static constexpr uint64_t kAlphaWeightedMix = 1ULL << 54;
    static constexpr int32_t kPlainRadius = 10;
    static constexpr int32_t kMaskedRadius = 4;

    enum Variant : int32_t { kPlain = 0, kMasked = 1, kMaskedWithSelection = 2 };
    enum Uniform : int32_t { kAlpha = 0, kUnit = 1, kTexture0 = 2, kTexture1 = 3, kTexture2 = 4, kUnitSel = 5 };

    BlurShader(const ShaderId& id, bool plain);

    bool loadShader() override;
    std::string getShaderName() const override { return "BlurShader"; }

    void drawArrays(int32_t mode, const Vector* positions, Texture* source, const Vector* texCoords, int32_t count,
                    float alpha, const Vector* textureSize, int32_t radius);
    void drawArraysWithMask(int32_t mode, const Vector* positions, Texture* source, const Vector* texCoords,
                            Texture* mask, const Vector* maskTexCoords, int32_t count, float alpha,
                            const Vector* textureSize, int32_t radius);
    void drawArraysWithSelection(int32_t mode, const Vector* positions, Texture* source, const Vector* texCoords,
                                 Texture* mask, const Vector* maskTexCoords, Texture* selection,
                                 const Vector* selectionTexCoords, int32_t count, float alpha,
                                 const Vector* textureSize, int32_t radius);

    int32_t getRadius() const { return radius; }
    int32_t getVariant() const { return variant; }
    // The fragment source for a disc of the given radius.
    std::string buildFragmentSource(int32_t discRadius) const;

private:
    // Asks for a rebuild when the program was generated for another radius.
    void prepareRadius(int32_t newRadius);
    void draw(int32_t mode, const Vector* positions, Texture* source, const Vector* texCoords, Texture* mask,
              const Vector* maskTexCoords, Texture* selection, const Vector* selectionTexCoords, int32_t count,
              float alpha, const Vector* textureSize);

    int32_t radius = 0;
    int32_t variant = kPlain;
    bool preserveAlpha = false;
    // The radius the next build generates.
    int32_t wantedRadius = kPlainRadius;
};

}  // namespace brelo
