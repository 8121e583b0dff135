#pragma once

#include <cstdint>

namespace brelo {

struct BoxTexture;
class Texture;
class TextureParameterMap;

// Sampling parameters of a texture for a block; only the parameters it changed are given
// back at the end. Parameters of an unbound texture reach GL at its next bind.
class TextureParameterScope {
public:
    explicit TextureParameterScope(Texture* texture);
    TextureParameterScope(Texture* texture, int32_t index, int32_t value, int32_t index2, int32_t value2);
    TextureParameterScope(Texture* texture, int32_t index1, int32_t value1, int32_t index2, int32_t value2,
                          int32_t index3, int32_t value3, int32_t index4, int32_t value4);
    TextureParameterScope(Texture* texture, const TextureParameterMap& map);
    // A layer's record: its raw texture takes the map; block-compressed content samples its
    // position texture exactly (nearest, clamped) and its image texture with the map.
    TextureParameterScope(const BoxTexture* boxTexture, const TextureParameterMap& map);
    TextureParameterScope(const TextureParameterScope&) = delete;
    TextureParameterScope& operator=(const TextureParameterScope&) = delete;
    virtual ~TextureParameterScope();

private:
    static void saveFor(Texture* texture, const TextureParameterMap& map, int32_t* saved);
    static void restore(Texture* texture, const int32_t* saved);
    void save(int32_t index);

    Texture* texture = nullptr;
    int32_t saved[4] = {9, 9, 9, 9};
    Texture* secondTexture = nullptr;
    int32_t secondSaved[4] = {9, 9, 9, 9};
};

}  // namespace brelo
