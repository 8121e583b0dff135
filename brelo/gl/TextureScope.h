#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace brelo {

class Texture;
class TextureUnitScope;

struct TextureBindInfo {
    Texture* texture = nullptr;
    int32_t unit = 0;
    int32_t mode = 0;
};

// One texture bound by a texture scope, with the unit scope that puts the unit back.
class TextureScopeBindInfo {
public:
    TextureScopeBindInfo(std::unique_ptr<TextureUnitScope> unitScope, Texture* texture);
    TextureScopeBindInfo(TextureScopeBindInfo&&) noexcept;
    TextureScopeBindInfo& operator=(TextureScopeBindInfo&&) noexcept;
    virtual ~TextureScopeBindInfo();

    std::unique_ptr<TextureUnitScope> unitScope;
    Texture* texture = nullptr;
};

// Textures bound to units for a block. Loading one texture of the list cannot evict
// another that the same scope already bound.
class TextureScope {
public:
    static constexpr size_t kReservedEntries = 8;

    explicit TextureScope(const std::vector<TextureBindInfo>& list);
    TextureScope(Texture* texture, int32_t mode);
    TextureScope(Texture* texture, int32_t unit, int32_t mode);
    TextureScope(const TextureScope&) = delete;
    TextureScope& operator=(const TextureScope&) = delete;
    virtual ~TextureScope();

private:
    void bindAll(const std::vector<TextureBindInfo>& list);
    void release();

    std::vector<TextureScopeBindInfo> entries;
};

}  // namespace brelo
