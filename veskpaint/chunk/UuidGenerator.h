#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"

namespace veskpaint {

// The source of new universally unique identifiers (36-character text) for records that
// must name an artwork; the application shell installs the platform's generator at start.
class UuidGenerator {
public:
    static constexpr uint64_t kGenerationFailed = 0x0001000200000000ULL;

    virtual ~UuidGenerator() = default;
    // Throws brelo::Exception when the platform cannot make one.
    virtual brelo::String generateUuid() const = 0;

    static void install(std::shared_ptr<const UuidGenerator> generator);
    static std::shared_ptr<const UuidGenerator> getInstalled();
    // Through the installed generator; without one it fails as a failed generation does.
    static brelo::String generate();
};

}  // namespace veskpaint
