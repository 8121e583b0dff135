#include "brelo/gl/TextureScope.h"

#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureUnitScope.h"

namespace brelo {

TextureScopeBindInfo::TextureScopeBindInfo(std::unique_ptr<TextureUnitScope> scope, Texture* textureValue)
    : unitScope(std::move(scope)), texture(textureValue) {}

TextureScopeBindInfo::TextureScopeBindInfo(TextureScopeBindInfo&&) noexcept = default;

TextureScopeBindInfo& TextureScopeBindInfo::operator=(TextureScopeBindInfo&&) noexcept = default;

TextureScopeBindInfo::~TextureScopeBindInfo() = default;

TextureScope::TextureScope(const std::vector<TextureBindInfo>& list) { bindAll(list); }

TextureScope::TextureScope(Texture* texture, int32_t mode) : TextureScope(texture, 0, mode) {}

TextureScope::TextureScope(Texture* texture, int32_t unit, int32_t mode) {
    bindAll({TextureBindInfo{texture, unit, mode}});
}

void TextureScope::bindAll(const std::vector<TextureBindInfo>& list) {
    entries.reserve(std::max(kReservedEntries, list.size()));
    for (const TextureBindInfo& info : list) {
        info.texture->setIsPinnedByScope(true);
    }
    auto unpin = [&list]() {
        for (const TextureBindInfo& info : list) {
            info.texture->setIsPinnedByScope(false);
        }
    };
    try {
        for (const TextureBindInfo& info : list) {
            entries.emplace_back(std::make_unique<TextureUnitScope>(info.unit), info.texture);
            TextureScopeBindInfo& entry = entries.back();
            try {
                info.texture->beginBind(info.mode);
            } catch (...) {
                // This one is not bound: its unit scope has applied nothing to undo.
                entries.pop_back();
                throw;
            }
            entry.unitScope->apply(info.texture->getGlName());
            info.texture->applyParameters(false);
        }
    } catch (...) {
        unpin();
        release();
        throw;
    }
    unpin();
}

void TextureScope::release() {
    for (TextureScopeBindInfo& entry : entries) {
        entry.texture->endBind();
    }
    while (!entries.empty()) {
        entries.pop_back();
    }
}

TextureScope::~TextureScope() { release(); }

}  // namespace brelo
