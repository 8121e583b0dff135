#include "brelo/gl/ShaderManager.h"

#include "brelo/engine/Exception.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Shader.h"
#include "brelo/gl/ShaderClassRegistry.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/TextureManager.h"

namespace brelo {

ShaderManager::ShaderManager(bool forOtherThreads)
    : capacity(forOtherThreads ? kOtherThreadsCapacity : kMainThreadCapacity) {
    shaders.reserve(static_cast<size_t>(capacity));
}

ShaderManager::~ShaderManager() {
    usage.clear();
    shaders.clear();
}

std::unique_ptr<Shader> ShaderManager::makeShader(const ShaderId& id) { return createShader(id); }

std::unique_ptr<Shader> ShaderManager::createShader(const ShaderId& id) {
    const ShaderClassRegistry::Constructor constructor = ShaderClassRegistry::getConstructor(id.getKind());
    std::unique_ptr<Shader> shader = constructor != nullptr ? constructor(id) : nullptr;
    if (!shader) {
        throw Exception(kNoShaderClassCode, String(U"No shader class for the shader id 0x") + id.toString());
    }
    return shader;
}

Texture* ShaderManager::getPatternTexture(int32_t patternSize, int32_t patternKind) {
    int32_t offset = kPatternTexturesPerKind * patternKind + (patternKind == kPatternKindWithoutSizes ? 0 : patternSize);
    if (offset < 0) {
        offset = 0;
    }
    return GlState::getInstance()->getTextureManager()->getTexture(kFirstPatternTextureIndex + offset);
}

bool ShaderManager::isInUse(const Shader* shader) const {
    if (shader == currentShader) {
        return true;
    }
    for (const ShaderScope* scope = currentShaderScope; scope != nullptr; scope = scope->getPreviousScope()) {
        if (scope->getPreviousShader() == shader) {
            return true;
        }
    }
    return false;
}

void ShaderManager::evictOne() {
    // Shaders of open scopes stay: their scopes make them current again when they end.
    for (auto it = usage.rbegin(); it != usage.rend(); ++it) {
        auto entry = shaders.find(*it);
        if (!isInUse(entry->second.shader.get())) {
            usage.erase(std::next(it).base());
            shaders.erase(entry);
            return;
        }
    }
}

Shader* ShaderManager::getShader(const ShaderId& id) {
    const uint64_t value = id.getValue();
    auto found = shaders.find(value);
    if (found != shaders.end()) {
        usage.erase(found->second.usagePosition);
        usage.push_front(value);
        found->second.usagePosition = usage.begin();
        return found->second.shader.get();
    }
    std::unique_ptr<Shader> shader = makeShader(id);
    if (shaders.size() >= static_cast<size_t>(capacity)) {
        evictOne();
    }
    usage.push_front(value);
    Shader* result = shader.get();
    shaders.emplace(value, Entry{std::move(shader), usage.begin()});
    return result;
}

void ShaderManager::throwWrongShaderClass(const ShaderId& id) {
    throw Exception(kNoShaderClassCode, String(U"No drawing class for the shader id 0x") + id.toString());
}

Shader* ShaderManager::getShaderOfType(int32_t type) { return getShader(ShaderId(type)); }

Shader* ShaderManager::setCurrentShader(Shader* shader) {
    Shader* previous = currentShader;
    currentShader = shader;
    return previous;
}

ShaderScope* ShaderManager::setCurrentShaderScope(ShaderScope* scope) {
    ShaderScope* previous = currentShaderScope;
    currentShaderScope = scope;
    return previous;
}

}  // namespace brelo
