#include "brelo/gl/TextureParameterMap.h"

#include "brelo/gl/GlState.h"

namespace brelo {

TextureParameterMap TextureParameterMap::createWithFilter(int32_t filter) {
    return {filter, filter, GlState::kParameterClampToEdge, GlState::kParameterClampToEdge};
}

TextureParameterMap TextureParameterMap::createLinearClamp() { return createWithFilter(GlState::kParameterLinear); }

TextureParameterMap TextureParameterMap::createNearestClamp() { return createWithFilter(GlState::kParameterNearest); }

TextureParameterMap TextureParameterMap::createLinearRepeat() {
    return {GlState::kParameterLinear, GlState::kParameterLinear, GlState::kParameterRepeat, GlState::kParameterRepeat};
}

TextureParameterMap TextureParameterMap::createNearestRepeat() {
    return {GlState::kParameterNearest, GlState::kParameterNearest, GlState::kParameterRepeat,
            GlState::kParameterRepeat};
}

TextureParameterMap TextureParameterMap::createLinearMirroredRepeat() {
    return {GlState::kParameterLinear, GlState::kParameterLinear, GlState::kParameterMirroredRepeat,
            GlState::kParameterMirroredRepeat};
}

void TextureParameterMap::setMinMagFilter(int32_t minFilter, int32_t magFilter) {
    values[1] = minFilter;
    values[0] = magFilter;
}

void TextureParameterMap::setFilter(int32_t filter) { setMinMagFilter(filter, filter); }

void TextureParameterMap::setWrap(int32_t wrap) {
    values[2] = wrap;
    values[3] = wrap;
}

}  // namespace brelo
