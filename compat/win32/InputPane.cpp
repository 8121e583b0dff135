#include "compat/win32/InputPane.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

std::mutex paneMutex;
RECT location{};
std::map<DWORD, IFrameworkInputPaneHandler*> handlers;
DWORD nextCookie = 1;
HRESULT creationFailure = S_OK;

class InputPane final : public IFrameworkInputPane {
public:
    HRESULT AdviseWithHWND(HWND window, IFrameworkInputPaneHandler* handler, DWORD* cookie) override {
        if (handler == nullptr || cookie == nullptr || !IsWindow(window)) {
            return E_INVALIDARG;
        }
        std::lock_guard<std::mutex> guard(paneMutex);
        *cookie = nextCookie++;
        handlers[*cookie] = handler;
        return S_OK;
    }
    HRESULT Unadvise(DWORD cookie) override {
        std::lock_guard<std::mutex> guard(paneMutex);
        return handlers.erase(cookie) != 0 ? S_OK : E_INVALIDARG;
    }
    HRESULT Location(RECT* result) override {
        if (result == nullptr) {
            return E_INVALIDARG;
        }
        std::lock_guard<std::mutex> guard(paneMutex);
        *result = location;
        return S_OK;
    }
};

std::vector<IFrameworkInputPaneHandler*> currentHandlers() {
    std::lock_guard<std::mutex> guard(paneMutex);
    std::vector<IFrameworkInputPaneHandler*> result;
    for (auto& entry : handlers) {
        result.push_back(entry.second);
    }
    return result;
}

}  // namespace

HRESULT CreateFrameworkInputPane(std::shared_ptr<IFrameworkInputPane>* pane) {
    std::lock_guard<std::mutex> guard(paneMutex);
    if (creationFailure < 0) {
        return creationFailure;
    }
    *pane = std::make_shared<InputPane>();
    return S_OK;
}

namespace compat::win32 {

void showInputPane(const RECT& screenLocation) {
    {
        std::lock_guard<std::mutex> guard(paneMutex);
        location = screenLocation;
    }
    RECT copy = screenLocation;
    for (IFrameworkInputPaneHandler* handler : currentHandlers()) {
        handler->Showing(&copy, FALSE);
    }
}

void hideInputPane() {
    {
        std::lock_guard<std::mutex> guard(paneMutex);
        location = RECT{};
    }
    for (IFrameworkInputPaneHandler* handler : currentHandlers()) {
        handler->Hiding(FALSE);
    }
}

void setInputPaneCreationFailure(HRESULT result) {
    std::lock_guard<std::mutex> guard(paneMutex);
    creationFailure = result;
}

int getInputPaneHandlerCount() {
    std::lock_guard<std::mutex> guard(paneMutex);
    return static_cast<int>(handlers.size());
}

}  // namespace compat::win32
