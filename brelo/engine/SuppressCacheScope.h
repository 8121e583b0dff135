#pragma once

namespace brelo {

class CacheSuppressor;

// Keeps component caches bypassed while it lives; a null engine does nothing.
class SuppressCacheScope {
public:
    explicit SuppressCacheScope(CacheSuppressor* engine);
    virtual ~SuppressCacheScope();

    SuppressCacheScope(const SuppressCacheScope&) = delete;
    SuppressCacheScope& operator=(const SuppressCacheScope&) = delete;

private:
    CacheSuppressor* engine = nullptr;
};

}  // namespace brelo
