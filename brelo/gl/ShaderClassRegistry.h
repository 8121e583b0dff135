#pragma once

#include <cstdint>
#include <memory>

namespace brelo {

class Shader;
class ShaderId;

// The shader classes live in a library above this one, so the factory finds them through
// this table, which that library fills at start-up, one constructor per kind.
class ShaderClassRegistry {
public:
    using Constructor = std::unique_ptr<Shader> (*)(const ShaderId& id);
    static constexpr int32_t kKindCount = 1024;

    // Replaces the constructor of the kind; kinds outside 0-1023 are ignored.
    static void registerShaderClass(int32_t kind, Constructor constructor);
    // Null when no class is registered for the kind.
    static Constructor getConstructor(int32_t kind);
};

}  // namespace brelo
