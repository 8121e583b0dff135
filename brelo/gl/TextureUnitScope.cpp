#include "brelo/gl/TextureUnitScope.h"

#include "brelo/gl/GlState.h"

namespace brelo {

TextureUnitScope::TextureUnitScope(int32_t unitValue) : unit(unitValue) {
    GlState* state = GlState::getInstance();
    previousActiveUnit = state->getActiveTextureUnit();
    previousTexture = state->getBoundTexture(unit);
}

TextureUnitScope::TextureUnitScope(uint32_t name, int32_t unitValue) : TextureUnitScope(unitValue) { apply(name); }

void TextureUnitScope::apply(uint32_t name) {
    GlState* state = GlState::getInstance();
    textureName = name;
    if (name != 0) {
        state->bindTexture(name, unit);
    } else {
        state->activeTexture(unit);
    }
    isApplied = true;
}

TextureUnitScope::~TextureUnitScope() {
    if (!isApplied) {
        return;
    }
    GlState* state = GlState::getInstance();
    if (textureName != 0) {
        state->bindTexture(previousTexture, state->getActiveTextureUnit());
    }
    state->activeTexture(previousActiveUnit);
}

}  // namespace brelo
