#pragma once

#include <cstdint>
#include <string>

#include "brelo/gl/shader/ComposeShader.h"

namespace brelo {

class Texture;

// Composes a screentone layer: the layer's grey level picks a tile of a halftone pattern
// atlas (16 x 16 tiles, one per level), and the pattern's ink darkens the destination.
class ComposePatternShader : public ComposeShader {
public:
    static constexpr int32_t kPatternKindShift = 10;
    static constexpr uint64_t kPatternKindMask = 0xFULL << kPatternKindShift;
    static constexpr int32_t kPatternSizeShift = 14;
    static constexpr uint64_t kPatternSizeMask = 0x7ULL << kPatternSizeShift;
    static constexpr int32_t kOrientationShift = 28;
    static constexpr uint64_t kOrientationMask = 0x3ULL << kOrientationShift;
    static constexpr int32_t kPatternTextureUnit = 2;
    static constexpr int32_t kFirstVariableTextureUnit = 3;
    static constexpr float kTilesPerSide = 16.0f;

    // pattern: the atlas the texture manager holds for the key's kind and size.
    ComposePatternShader(const ShaderId& id, Texture* pattern);
    ~ComposePatternShader() override;

    std::string getShaderName() const override;
    void writeFragmentDeclarations(std::string& out) const override;
    void writeFragmentComposition(std::string& out) const override;
    void drawArrays(int32_t mode, const Vector* positions, const BoxTexture& current, const Vector* currentTexCoords,
                    int32_t count, const Color& color, const Color& subColor, Texture* destination,
                    const Vector* destinationTexCoords, Texture* drawing, const Vector* drawingTexCoords,
                    const Color& drawingColor, const BoxTexture* selection, const Vector* selectionTexCoords,
                    Texture* temporary, const Vector* temporaryTexCoords, float destinationAlpha) override;
    void setPatternPosition(const float position[2]) override;

    static int32_t getPatternKind(uint64_t key) {
        return static_cast<int32_t>((key & kPatternKindMask) >> kPatternKindShift);
    }
    static int32_t getPatternSize(uint64_t key) {
        return static_cast<int32_t>((key & kPatternSizeMask) >> kPatternSizeShift);
    }
    int32_t getOrientation() const { return orientation; }
    Texture* getPatternTexture() const { return pattern; }
    const float* getPatternPosition() const { return patternPosition; }

private:
    Texture* pattern = nullptr;
    float patternPosition[2] = {0.0f, 0.0f};
    int32_t orientation = 0;
};

}  // namespace brelo
