#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "brelo/net/HttpWindow.h"
#include "compat/win32/MessageQueue.h"

namespace brelo {
class WebViewCookieStore;
}

namespace brelo::testing {

// A top-level window on the compat message queue of the thread that creates it, posting
// work the way the platform's windows do (WM_APP with the message id), and holding the
// browser cookie store that it attaches to registered cookie mirrors.
class TestWindow : public HttpWindow, public compat::win32::WindowBackend {
public:
    TestWindow();
    ~TestWindow() override;

    int postWindowProcedure(HttpWindowProcedureListener* listener, void* parameter) override;
    void cancelWindowProcedures(HttpWindowProcedureListener* listener, std::map<int, void*>* removed) override;
    uint32_t getWindowThreadId() const override { return owner; }
    void addCookieManager(WebViewCookieManager* manager) override;
    void removeCookieManager(WebViewCookieManager* manager) override;

    DWORD getWindowThreadId(HWND hwnd) override { return hwnd == handle ? owner : 0; }
    LRESULT callWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    HWND findWindowToPaint(DWORD threadId, HWND filter) override { return nullptr; }

    // Runs the window's message loop (and the main-thread work) until done holds; false
    // when the generous bound passed first.
    bool pumpUntil(const std::function<bool()>& done);
    // Waits, without running the loop, until at least count messages have been posted.
    bool waitForPosts(int count);
    int getPendingCount();
    void setBrowserCookies(std::shared_ptr<WebViewCookieStore> store) { browser = std::move(store); }

private:
    struct Record {
        HttpWindowProcedureListener* listener;
        void* parameter;
    };

    const HWND handle = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x6000));
    const DWORD owner;
    std::mutex mutex;
    // Held while a listener runs, so that withdrawing a listener waits for its call.
    std::recursive_mutex dispatchMutex;
    std::condition_variable posted;
    int postCount = 0;
    int nextId = 0;
    std::map<int, Record> records;
    std::set<WebViewCookieManager*> cookieManagers;
    std::shared_ptr<WebViewCookieStore> browser;
};

}  // namespace brelo::testing
