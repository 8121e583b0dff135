#include "brelo/gl/BlendScope.h"

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/GlState.h"

namespace brelo {

BlendScope::BlendScope(const BlendConfiguration& configuration) {
    GlState::getInstance()->pushBlendConfiguration(configuration);
}

BlendScope::BlendScope(int32_t equation, int32_t source, int32_t destination, int32_t sourceAlpha,
                       int32_t destinationAlpha)
    : BlendScope(BlendConfiguration(equation, source, destination, sourceAlpha, destinationAlpha)) {}

BlendScope::BlendScope(int32_t equation, int32_t source, int32_t destination)
    : BlendScope(BlendConfiguration(equation, source, destination)) {}

BlendScope::~BlendScope() { GlState::getInstance()->popBlendConfiguration(); }

}  // namespace brelo
