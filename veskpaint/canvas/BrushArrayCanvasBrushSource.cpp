#include "veskpaint/canvas/BrushArrayCanvasBrushSource.h"

#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "veskpaint/brush/BrushArrayManager.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {

const BrushParameterSubChunk* BrushArrayCanvasBrushSource::getChosenBrush(int16_t brushKind) {
    return brushes != nullptr ? brushes->getBrushParameter(brushKind, true) : nullptr;
}

brelo::Texture* BrushArrayCanvasBrushSource::getBrushPatternTexture(const BrushParameterSubChunk& brush) {
    brelo::GlState* state = brelo::GlState::getInstance();
    if (brushes == nullptr || state == nullptr || state->getTextureManager() == nullptr) {
        return nullptr;
    }
    return state->getTextureManager()->getTexture(brushes->getBrushPatternTextureIndex(brush));
}

}  // namespace veskpaint
