#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"

namespace brelo {
class Texture;
}

namespace veskpaint {

// One paper of the canvas: its image and how it tints the composed canvas.
struct CanvasPaperEntry {
    int32_t textureIndex = 0;
    const char32_t* fileName = U"";
    // Alpha in the high byte.
    uint32_t color = 0xFF000000U;
    int32_t blendType = 0;
    uint32_t color2 = 0xFF000000U;
    int32_t blendType2 = 0;
    float repeat = 1.0f;
};

// The papers of the canvas, by paper type: the type / 100 × 100 names the paper, the type
// % 100 the quarter turns of its image.
class CanvasPaperTable {
public:
    static constexpr int32_t kPaperCount = 26;

    static const CanvasPaperEntry& getEntry(int32_t paperType);
    static int32_t getTypeIndex(int32_t paperType);
    static int32_t getTypeAt(int32_t index);
    static int32_t getTextureIndex(int32_t paperType) { return getEntry(paperType).textureIndex; }
    static brelo::String getFileName(int32_t paperType) { return brelo::String(getEntry(paperType).fileName); }
    static void calculateTextureCoordinates(const brelo::Vector in[4], float scaleX, float scaleY, float repeat,
                                            int32_t quarterTurns, brelo::Vector out[4]);
};

// Where composition finds the image of a paper: the texture manager's table of paper
// textures, or a source a test or a preview supplies.
class CanvasPaperTextureSource {
public:
    virtual ~CanvasPaperTextureSource() = default;
    // Null when the paper's image is not loaded: the paper is then left out.
    virtual brelo::Texture* getPaperTexture(int32_t paperType) = 0;
};

}  // namespace veskpaint
