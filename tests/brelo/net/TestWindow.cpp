#include "tests/brelo/net/TestWindow.h"

#include <chrono>

#include "brelo/net/WebViewCookieManager.h"
#include "brelo/net/WebViewCookieStore.h"
#include "brelo/thread/ThreadManager.h"
#include "compat/win32/Message.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Timer.h"
#include "tests/support/ThreadTestSupport.h"

namespace brelo::testing {

TestWindow::TestWindow() : owner(GetCurrentThreadId()) {
    compat::win32::currentMessageQueue();
    compat::win32::setWindowBackend(this);
}

TestWindow::~TestWindow() {
    compat::win32::setWindowBackend(nullptr);
    // Drops what was never delivered, as a destroyed window does.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    setDestroyed<HttpWindow>();
}

int TestWindow::postWindowProcedure(HttpWindowProcedureListener* listener, void* parameter) {
    int id;
    {
        std::lock_guard<std::mutex> guard(mutex);
        id = ++nextId;
        records[id] = Record{listener, parameter};
        ++postCount;
    }
    PostMessageW(handle, WM_APP, static_cast<WPARAM>(id), 0);
    posted.notify_all();
    return id;
}

void TestWindow::cancelWindowProcedures(HttpWindowProcedureListener* listener, std::map<int, void*>* removed) {
    std::lock_guard<std::recursive_mutex> dispatching(dispatchMutex);
    std::lock_guard<std::mutex> guard(mutex);
    for (auto it = records.begin(); it != records.end();) {
        if (it->second.listener == listener) {
            if (it->second.parameter != nullptr && removed != nullptr) {
                (*removed)[it->first] = it->second.parameter;
            }
            it = records.erase(it);
        } else {
            ++it;
        }
    }
}

void TestWindow::addCookieManager(WebViewCookieManager* manager) {
    if (manager == nullptr || !cookieManagers.insert(manager).second) {
        return;
    }
    if (browser) {
        manager->setWebView(browser);
    }
}

void TestWindow::removeCookieManager(WebViewCookieManager* manager) {
    if (cookieManagers.erase(manager) != 0) {
        manager->setWebView(nullptr);
    }
}

LRESULT TestWindow::callWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_APP) {
        return 0;
    }
    const int id = static_cast<int>(wParam);
    std::lock_guard<std::recursive_mutex> dispatching(dispatchMutex);
    Record record{};
    {
        std::lock_guard<std::mutex> guard(mutex);
        auto found = records.find(id);
        if (found == records.end()) {
            return 0;
        }
        record = found->second;
        records.erase(found);
    }
    if (!record.listener->onWindowProcedureReceiveMessage(this, id, record.parameter)) {
        {
            std::lock_guard<std::mutex> guard(mutex);
            records[id] = record;
        }
        PostMessageW(handle, WM_APP, wParam, 0);
    }
    return 0;
}

bool TestWindow::pumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kWaitBound;
    // The timer only wakes the loop to look at the bound and at done.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, nullptr);
    bool finished = false;
    while (true) {
        if (ThreadManager::isInitialized()) {
            ThreadManager::getInstance()->executeMainThreadWork();
        }
        if (done()) {
            finished = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            break;
        }
        MSG message;
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            break;
        }
        DispatchMessageW(&message);
    }
    KillTimer(nullptr, timer);
    return finished;
}

bool TestWindow::waitForPosts(int count) {
    std::unique_lock<std::mutex> guard(mutex);
    return posted.wait_for(guard, kWaitBound, [&] { return postCount >= count; });
}

int TestWindow::getPendingCount() {
    std::lock_guard<std::mutex> guard(mutex);
    return static_cast<int>(records.size());
}

}  // namespace brelo::testing
