#include "brelo/engine/SuppressCacheScope.h"

#include "brelo/engine/CacheSuppressor.h"

namespace brelo {

SuppressCacheScope::SuppressCacheScope(CacheSuppressor* engine) : engine(engine) {
    if (engine != nullptr) {
        engine->beginCacheSuppression();
    }
}

SuppressCacheScope::~SuppressCacheScope() {
    if (engine != nullptr) {
        engine->endCacheSuppression();
    }
}

}  // namespace brelo
