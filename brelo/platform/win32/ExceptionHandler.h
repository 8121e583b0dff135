#pragma once

#include <memory>
#include <vector>

#include "brelo/engine/Object.h"

struct EXCEPTION_POINTERS;

namespace brelo {

// The process's top-level exception filter: callbacks registered here see every
// unhandled exception before the filter that was installed before decides.
class ExceptionHandler : public Object {
public:
    using Callback = void (*)(EXCEPTION_POINTERS* pointers);

    ExceptionHandler(const ExceptionHandler&) = delete;
    ExceptionHandler& operator=(const ExceptionHandler&) = delete;
    ~ExceptionHandler() override;

    // A second call changes nothing.
    static void initialize();
    static void terminate();
    static ExceptionHandler* getInstance();
    static bool isInitialized();

    bool hasHandler(Callback callback) const;
    // Null and already registered callbacks are ignored.
    void addHandler(Callback callback);

    static int32_t topLevelExceptionFilter(EXCEPTION_POINTERS* pointers);

private:
    ExceptionHandler() = default;

    std::vector<Callback> handlers;
    int32_t (*previousFilter)(EXCEPTION_POINTERS* pointers) = nullptr;

    static std::unique_ptr<ExceptionHandler> instance;
};

}  // namespace brelo
