#pragma once

#include <cstdint>

namespace brelo {
class Texture;
}  // namespace brelo

namespace veskpaint {

class BrushParameterSubChunk;

// Where the editing screen's brush tools take the brush the user chose for a tool kind, and
// its pattern texture (the shape of its stamps). Main thread, with the GL context current.
class CanvasBrushSource {
public:
    virtual ~CanvasBrushSource() = default;
    // The chosen brush of a brush kind (brush, eraser, smudge, blur); null keeps the tool's
    // own round brush.
    virtual const BrushParameterSubChunk* getChosenBrush(int16_t brushKind) = 0;
    // The brush's pattern texture; null draws the round tip.
    virtual brelo::Texture* getBrushPatternTexture(const BrushParameterSubChunk& brush) = 0;
};

}  // namespace veskpaint
