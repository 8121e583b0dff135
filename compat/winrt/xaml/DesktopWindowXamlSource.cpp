#include "compat/winrt/xaml/DesktopWindowXamlSource.h"

#include <mutex>

#include "compat/win32/Com.h"
#include "compat/win32/Window.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlIslandPresenter.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Hosting {

struct DesktopWindowXamlSource::State {
    HWND island = nullptr;
    std::shared_ptr<XamlNode> content;
};

DesktopWindowXamlSource::DesktopWindowXamlSource() : state(std::make_shared<State>()) {
    compat::winrt::checkXamlCall("DesktopWindowXamlSource.DesktopWindowXamlSource");
}

void DesktopWindowXamlSource::AttachToWindow(HWND parent) const {
    compat::winrt::checkXamlCall("DesktopWindowXamlSource.AttachToWindow");
    if (!state || state->island != nullptr || !IsWindow(parent)) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    registerIslandClass();
    RECT client{};
    GetClientRect(parent, &client);
    state->island = CreateWindowExW(0, kIslandClassName, u"", WS_CHILD | WS_VISIBLE, 0, 0, client.right,
                                    client.bottom, parent, nullptr, nullptr, nullptr);
    if (state->island == nullptr) {
        throw winrt::hresult_error(E_FAIL);
    }
    {
        std::lock_guard<std::mutex> guard(islandMutex);
        islandRecords[state->island] = IslandRecord();
    }
    if (compat::winrt::XamlIslandPresenter* presenter = islandPresenter.load()) {
        presenter->islandCreated(state->island);
    }
}

HWND DesktopWindowXamlSource::WindowHandle() const {
    compat::winrt::checkXamlCall("DesktopWindowXamlSource.WindowHandle");
    return state ? state->island : nullptr;
}

UIElement DesktopWindowXamlSource::Content() const {
    compat::winrt::checkXamlCall("DesktopWindowXamlSource.Content");
    return state && state->content ? UIElement(state->content) : UIElement();
}

void DesktopWindowXamlSource::Content(const UIElement& value) const {
    compat::winrt::checkXamlCall("DesktopWindowXamlSource.Content");
    if (!state) {
        throw winrt::hresult_error(E_POINTER);
    }
    const std::shared_ptr<XamlNode>& content = value.getNode();
    if (content && (content->parent != nullptr || (content->island != nullptr && content != state->content))) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    if (state->content) {
        state->content->island = nullptr;
    }
    state->content = content;
    if (state->island != nullptr) {
        std::lock_guard<std::mutex> guard(islandMutex);
        if (IslandRecord* record = findIsland(state->island)) {
            record->content = content;
            record->focused.reset();
            record->lastFocused.reset();
        }
    }
    if (state->content) {
        state->content->island = state->island;
        changed(*state->content);
    }
}

void DesktopWindowXamlSource::Close() const {
    if (!state || state->island == nullptr) {
        return;
    }
    if (state->content) {
        state->content->island = nullptr;
        state->content.reset();
    }
    {
        std::lock_guard<std::mutex> guard(islandMutex);
        islandRecords.erase(state->island);
    }
    if (compat::winrt::XamlIslandPresenter* presenter = islandPresenter.load()) {
        presenter->islandClosed(state->island);
    }
    DestroyWindow(state->island);
    state->island = nullptr;
}

}  // namespace winrt::Windows::UI::Xaml::Hosting

namespace compat::winrt {

void dispatchXamlEvents() {
    std::vector<HWND> islands;
    {
        std::lock_guard<std::mutex> guard(islandMutex);
        for (const auto& entry : islandRecords) {
            islands.push_back(entry.first);
        }
    }
    for (HWND island : islands) {
        dispatchIsland(island);
    }
}

}  // namespace compat::winrt
