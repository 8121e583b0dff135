#include "brelo/engine/WeakProvider.h"

namespace brelo {

WeakProvider::~WeakProvider() {
    if (weakData) {
        std::shared_ptr<WeakData> keep = weakData;
        std::lock_guard<std::recursive_mutex> guard(keep->mutex);
        keep->typeHashes.clear();
    }
    weakData.reset();
}

void WeakProvider::createWeakData() {
    auto data = std::make_shared<WeakData>();
    data->typeHashes.push_back(typeid(void).hash_code());
    weakData = std::move(data);
}

}  // namespace brelo
