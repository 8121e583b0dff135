#pragma once

#include <cstdint>

namespace brelo {

// Sampling parameters by index (magnification, minification, wrap S, wrap T); 9 leaves a
// parameter alone.
class TextureParameterMap {
public:
    static constexpr int32_t kUnset = 9;

    int32_t values[4] = {kUnset, kUnset, kUnset, kUnset};

    TextureParameterMap() = default;
    TextureParameterMap(int32_t magFilter, int32_t minFilter, int32_t wrapS, int32_t wrapT)
        : values{magFilter, minFilter, wrapS, wrapT} {}

    static TextureParameterMap createWithFilter(int32_t filter);
    static TextureParameterMap createLinearClamp();
    static TextureParameterMap createNearestClamp();
    static TextureParameterMap createLinearRepeat();
    static TextureParameterMap createNearestRepeat();
    static TextureParameterMap createLinearMirroredRepeat();

    void setMinMagFilter(int32_t minFilter, int32_t magFilter);
    void setFilter(int32_t filter);
    void setWrap(int32_t wrap);
};

}  // namespace brelo
