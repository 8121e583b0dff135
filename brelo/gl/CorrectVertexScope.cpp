#include "brelo/gl/CorrectVertexScope.h"

#include "brelo/gl/GlState.h"

namespace brelo {

CorrectVertexScope::CorrectVertexScope(int32_t modeValue) : mode(modeValue) {
    GlState* state = GlState::getInstance();
    previousMode = state->getVertexCorrectionMode();
    state->setVertexCorrectionMode(mode);
}

CorrectVertexScope::~CorrectVertexScope() { GlState::getInstance()->setVertexCorrectionMode(previousMode); }

}  // namespace brelo
