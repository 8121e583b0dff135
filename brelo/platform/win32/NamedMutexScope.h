#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace brelo {

// Holds a named mutex (the single-instance mark) for its lifetime. Construction never
// throws: a failure or an existing mutex is asked for afterwards.
class NamedMutexScope {
public:
    explicit NamedMutexScope(const String& name);
    NamedMutexScope(const NamedMutexScope&) = delete;
    NamedMutexScope& operator=(const NamedMutexScope&) = delete;
    virtual ~NamedMutexScope();

    bool isFailed() const { return handle == nullptr; }
    uint32_t getError() const { return error; }
    // No other holder had the mutex.
    bool isNewlyCreated() const { return error == 0; }

private:
    void* handle = nullptr;
    uint32_t error = 0;
};

}  // namespace brelo
