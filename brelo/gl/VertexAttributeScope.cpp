#include "brelo/gl/VertexAttributeScope.h"

#include "brelo/gl/GlState.h"

namespace brelo {

VertexAttributeScope::VertexAttributeScope(std::vector<VertexAttribute>&& list) : attributes(std::move(list)) {
    GlState* state = GlState::getInstance();
    previous = state->getVertexAttributes();
    state->setVertexAttributes(&attributes);
}

VertexAttributeScope::~VertexAttributeScope() {
    GlState* state = GlState::getInstance();
    state->disableVertexAttributes();
    state->setVertexAttributes(previous);
}

}  // namespace brelo
