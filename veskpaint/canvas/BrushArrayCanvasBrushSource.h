#pragma once

#include <cstdint>

#include "veskpaint/canvas/CanvasBrushSource.h"

namespace veskpaint {

class BrushArrayManager;

// The brush model's current brush of each kind, with the pattern texture its table names in
// the GL state's texture manager.
class BrushArrayCanvasBrushSource : public CanvasBrushSource {
public:
    explicit BrushArrayCanvasBrushSource(BrushArrayManager* brushes) : brushes(brushes) {}

    const BrushParameterSubChunk* getChosenBrush(int16_t brushKind) override;
    brelo::Texture* getBrushPatternTexture(const BrushParameterSubChunk& brush) override;

private:
    BrushArrayManager* brushes;
};

}  // namespace veskpaint
