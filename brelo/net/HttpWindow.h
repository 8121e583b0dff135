#pragma once

#include <cstdint>
#include <map>

#include "brelo/engine/WeakProvider.h"

namespace brelo {

class HttpWindow;
class WebViewCookieManager;

// Receives the work posted into a window's message loop.
class HttpWindowProcedureListener {
public:
    virtual ~HttpWindowProcedureListener() = default;
    // On the window's thread; false asks the window to deliver the message again later.
    virtual bool onWindowProcedureReceiveMessage(HttpWindow* window, int messageId, void* parameter) = 0;
};

// What the HTTP layer needs of a top-level window of the platform layer: posting work
// into its message loop, the thread that runs that loop, and the registry of cookie
// mirrors of its embedded browser. The platform's window implements it.
class HttpWindow : public WeakProvider {
public:
    ~HttpWindow() override = default;

    // Records (listener, parameter) under a fresh message id and posts the message; the
    // window later hands both to the listener on its own thread.
    virtual int postWindowProcedure(HttpWindowProcedureListener* listener, void* parameter) = 0;
    // Forgets every posted message of the listener; those with a parameter are added to
    // removed. On return no call of the listener runs or will run: a call already under
    // way on the window's thread is waited for (unless it is the caller's own), since the
    // listener may be destroyed right after.
    virtual void cancelWindowProcedures(HttpWindowProcedureListener* listener, std::map<int, void*>* removed) = 0;
    virtual uint32_t getWindowThreadId() const = 0;
    // The browser attaches itself to registered mirrors (WebViewCookieManager::setWebView).
    virtual void addCookieManager(WebViewCookieManager* manager) = 0;
    virtual void removeCookieManager(WebViewCookieManager* manager) = 0;
};

}  // namespace brelo
