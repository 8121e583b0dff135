#pragma once

#include <cstdint>

namespace brelo {

// A texture bound on one unit for a block. The unit form binds nothing until apply, so
// texture scopes can bind after they have checked the texture; a scope never applied
// restores nothing.
class TextureUnitScope {
public:
    explicit TextureUnitScope(int32_t unit);
    TextureUnitScope(uint32_t textureName, int32_t unit);
    TextureUnitScope(const TextureUnitScope&) = delete;
    TextureUnitScope& operator=(const TextureUnitScope&) = delete;
    virtual ~TextureUnitScope();

    // A name of 0 only makes the unit active.
    void apply(uint32_t textureName);

private:
    bool isApplied = false;
    int32_t unit = 0;
    uint32_t textureName = 0;
    int32_t previousActiveUnit = 0;
    uint32_t previousTexture = 0;
};

}  // namespace brelo
