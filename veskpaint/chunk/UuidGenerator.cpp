#include "veskpaint/chunk/UuidGenerator.h"

#include <mutex>

#include "brelo/engine/Exception.h"

namespace veskpaint {

namespace {

struct UuidGeneratorHolder {
    std::mutex mutex;
    std::shared_ptr<const UuidGenerator> generator;
};

UuidGeneratorHolder& uuidGeneratorHolder() {
    static UuidGeneratorHolder holder;
    return holder;
}

}  // namespace

void UuidGenerator::install(std::shared_ptr<const UuidGenerator> generator) {
    UuidGeneratorHolder& holder = uuidGeneratorHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    holder.generator = std::move(generator);
}

std::shared_ptr<const UuidGenerator> UuidGenerator::getInstalled() {
    UuidGeneratorHolder& holder = uuidGeneratorHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    return holder.generator;
}

brelo::String UuidGenerator::generate() {
    const std::shared_ptr<const UuidGenerator> generator = getInstalled();
    if (!generator) {
        // An empty identifier would pass for a real one and collide with every other.
        throw brelo::Exception(kGenerationFailed, U"Failed to generate the UUID: no generator is installed");
    }
    return generator->generateUuid();
}

}  // namespace veskpaint
