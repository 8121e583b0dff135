#pragma once

namespace brelo {

// The engine's cache-suppression counter, as components and SuppressCacheScope see it.
// The engine implements it; components reach it through their view.
class CacheSuppressor {
public:
    virtual ~CacheSuppressor() = default;

    virtual void beginCacheSuppression() = 0;
    virtual void endCacheSuppression() = 0;
    // True while the counter is above 0: component caches are bypassed.
    virtual bool isCacheSuppressed() const = 0;
};

}  // namespace brelo
