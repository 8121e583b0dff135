#pragma once

#include <memory>
#include <unordered_map>

#include "brelo/engine/Weak.h"
#include "brelo/net/HttpRequestHelper.h"
#include "brelo/net/HttpWindow.h"

namespace brelo {

// Delivers notifications through one window's message loop, on the window's thread.
class PlatformHttpRequestHelper : public HttpRequestHelper, public HttpWindowProcedureListener {
public:
    explicit PlatformHttpRequestHelper(Weak<HttpWindow> window);
    ~PlatformHttpRequestHelper() override;

    void postTask(int kind, std::unique_ptr<HttpRequestHelperTask> task) override;
    bool onWindowProcedureReceiveMessage(HttpWindow* window, int messageId, void* parameter) override;

private:
    Weak<HttpWindow> window;
    std::unordered_map<int32_t, int32_t> pendingKinds;
    std::unique_ptr<Lock> mapLock;
};

}  // namespace brelo
