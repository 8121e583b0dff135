#include "brelo/gl/ShaderClassRegistry.h"

#include <array>
#include <atomic>

namespace brelo {

namespace {

// Written once at start-up, read by the GL threads' factories.
std::array<std::atomic<ShaderClassRegistry::Constructor>, ShaderClassRegistry::kKindCount> registeredConstructors{};

}  // namespace

void ShaderClassRegistry::registerShaderClass(int32_t kind, Constructor constructor) {
    if (kind >= 0 && kind < kKindCount) {
        registeredConstructors[static_cast<size_t>(kind)].store(constructor, std::memory_order_release);
    }
}

ShaderClassRegistry::Constructor ShaderClassRegistry::getConstructor(int32_t kind) {
    if (kind < 0 || kind >= kKindCount) {
        return nullptr;
    }
    return registeredConstructors[static_cast<size_t>(kind)].load(std::memory_order_acquire);
}

}  // namespace brelo
