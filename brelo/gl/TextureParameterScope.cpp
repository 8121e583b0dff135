#include "brelo/gl/TextureParameterScope.h"

#include "brelo/engine/Exception.h"
#include "brelo/gl/BoxTexture.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"

namespace brelo {

void TextureParameterScope::save(int32_t index) {
    if (index >= 0 && index < Texture::kParameterCount) {
        saved[index] = texture->getRequestedParameter(index);
    }
}

TextureParameterScope::TextureParameterScope(Texture* textureValue) : texture(textureValue) {
    if (texture != nullptr) {
        for (int32_t i = 0; i < Texture::kParameterCount; ++i) {
            save(i);
        }
    }
}

TextureParameterScope::TextureParameterScope(Texture* textureValue, int32_t index, int32_t value, int32_t index2,
                                             int32_t value2)
    : texture(textureValue) {
    if (texture == nullptr) {
        return;
    }
    save(index);
    save(index2);
    try {
        texture->setParametersAndApply(index, value, index2, value2);
    } catch (...) {
        texture = nullptr;
        throw;
    }
}

TextureParameterScope::TextureParameterScope(Texture* textureValue, int32_t index1, int32_t value1, int32_t index2,
                                             int32_t value2, int32_t index3, int32_t value3, int32_t index4,
                                             int32_t value4)
    : texture(textureValue) {
    if (texture == nullptr) {
        return;
    }
    save(index1);
    save(index2);
    save(index3);
    save(index4);
    try {
        texture->setParametersAndApply(index1, value1, index2, value2, index3, value3, index4, value4);
    } catch (...) {
        texture = nullptr;
        throw;
    }
}

TextureParameterScope::TextureParameterScope(Texture* textureValue, const TextureParameterMap& map)
    : texture(textureValue) {
    if (texture == nullptr) {
        return;
    }
    saveFor(texture, map, saved);
    try {
        texture->setParametersAndApply(map);
    } catch (...) {
        texture = nullptr;
        throw;
    }
}

TextureParameterScope::TextureParameterScope(const BoxTexture* boxTexture, const TextureParameterMap& map) {
    if (boxTexture == nullptr) {
        return;
    }
    if (boxTexture->rawTexture != nullptr) {
        texture = boxTexture->rawTexture;
        saveFor(texture, map, saved);
        try {
            texture->setParametersAndApply(map);
        } catch (...) {
            texture = nullptr;
            throw;
        }
        return;
    }
    const TextureParameterMap exact = TextureParameterMap::createNearestClamp();
    texture = boxTexture->positionTexture;
    secondTexture = boxTexture->imageTexture;
    try {
        if (texture != nullptr) {
            saveFor(texture, exact, saved);
            texture->setParametersAndApply(exact);
        }
        if (secondTexture != nullptr) {
            saveFor(secondTexture, map, secondSaved);
            secondTexture->setParametersAndApply(map);
        }
    } catch (...) {
        texture = nullptr;
        secondTexture = nullptr;
        throw;
    }
}

void TextureParameterScope::saveFor(Texture* target, const TextureParameterMap& map, int32_t* savedValues) {
    for (int32_t i = 0; i < Texture::kParameterCount; ++i) {
        if (map.values[i] != TextureParameterMap::kUnset) {
            savedValues[i] = target->getRequestedParameter(i);
        }
    }
}

void TextureParameterScope::restore(Texture* target, const int32_t* savedValues) {
    if (target == nullptr) {
        return;
    }
    for (int32_t i = 0; i < Texture::kParameterCount; ++i) {
        if (savedValues[i] != TextureParameterMap::kUnset) {
            try {
                target->setParametersAndApply(i, savedValues[i]);
            } catch (const Exception&) {
                // Restoring only fails when the texture went to the other thread kind;
                // its requested values are already back, so the next bind applies them.
            }
        }
    }
}

TextureParameterScope::~TextureParameterScope() {
    restore(texture, saved);
    restore(secondTexture, secondSaved);
}

}  // namespace brelo
