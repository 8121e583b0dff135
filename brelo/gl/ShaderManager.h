#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "brelo/gl/ShaderId.h"

namespace brelo {

class Shader;
class ShaderScope;
class Texture;

// The shader cache of one GL state: the shader of each id is created once, its program
// built on first use, and the least recently requested one goes when the cache is full.
class ShaderManager {
public:
    static constexpr int32_t kMainThreadCapacity = 200;
    static constexpr int32_t kOtherThreadsCapacity = 30;
    static constexpr uint64_t kNoShaderClassCode = 0x0001000100000000ULL;
    static constexpr int32_t kFirstPatternTextureIndex = 27;
    static constexpr int32_t kPatternTexturesPerKind = 5;
    static constexpr int32_t kPatternKindWithoutSizes = 9;

    explicit ShaderManager(bool forOtherThreads);
    ShaderManager(const ShaderManager&) = delete;
    ShaderManager& operator=(const ShaderManager&) = delete;
    virtual ~ShaderManager();

    // Throws when the kind has no shader class: handing out nothing would leave callers
    // to downcast and draw with a null shader.
    Shader* getShader(const ShaderId& id);
    Shader* getShaderOfType(int32_t type);
    // The shader of id as the class a caller draws through; a kind whose registered class
    // is another one is refused like a kind without a class.
    template <class T>
    T* getShaderAs(const ShaderId& id) {
        T* shader = dynamic_cast<T*>(getShader(id));
        if (shader == nullptr) {
            throwWrongShaderClass(id);
        }
        return shader;
    }
    // The refusal of a shader whose class is not the one a caller draws through.
    [[noreturn]] static void throwWrongShaderClass(const ShaderId& id);
    // The factory, by the kind in bits 0-9.
    static std::unique_ptr<Shader> createShader(const ShaderId& id);
    static Texture* getPatternTexture(int32_t patternSize, int32_t patternKind);

    Shader* setCurrentShader(Shader* shader);
    ShaderScope* setCurrentShaderScope(ShaderScope* scope);
    Shader* getCurrentShader() const { return currentShader; }
    ShaderScope* getCurrentShaderScope() const { return currentShaderScope; }
    int32_t getCapacity() const { return capacity; }
    size_t getCachedCount() const { return shaders.size(); }

protected:
    // The cache creates through here; the factory unless a subclass knows more kinds.
    virtual std::unique_ptr<Shader> makeShader(const ShaderId& id);

private:
    struct Entry {
        std::unique_ptr<Shader> shader;
        std::list<uint64_t>::iterator usagePosition;
    };

    bool isInUse(const Shader* shader) const;
    void evictOne();

    std::unordered_map<uint64_t, Entry> shaders;
    std::list<uint64_t> usage;
    Shader* currentShader = nullptr;
    ShaderScope* currentShaderScope = nullptr;
    int32_t capacity = kMainThreadCapacity;
};

}  // namespace brelo
