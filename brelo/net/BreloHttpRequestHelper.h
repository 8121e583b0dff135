#pragma once

#include "brelo/net/HttpRequestHelper.h"

namespace brelo {

// Delivers notifications through the thread manager's main-thread calls.
class BreloHttpRequestHelper : public HttpRequestHelper {
public:
    static constexpr uint64_t kInvalidState = 0x0001000200000000ULL;

    void postTask(int kind, std::unique_ptr<HttpRequestHelperTask> task) override;
};

}  // namespace brelo
