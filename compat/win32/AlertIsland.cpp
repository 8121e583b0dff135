#include "compat/win32/AlertIsland.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

#include "compat/win32/Com.h"
#include "compat/win32/Error.h"
#include "compat/win32/Keyboard.h"

namespace compat::win32 {

namespace {

// The headless content's text metrics, close to the desktop's fonts at these sizes.
constexpr float kTitleCharWidth = 12.0f;
constexpr float kTitleLineHeight = 32.0f;
constexpr float kMessageCharWidth = 7.0f;
constexpr float kMessageLineHeight = 19.0f;
constexpr float kHorizontalChrome = 24.0f + 24.0f + 2.0f;
constexpr float kVerticalChrome = 18.0f + 24.0f + 2.0f;
constexpr float kTitleMargin = 12.0f;
constexpr float kControlHeight = 32.0f;
constexpr float kButtonGridMargin = 24.0f;
constexpr float kButtonPadding = 24.0f;
constexpr float kButtonGap = 4.0f;

struct Island {
    AlertIslandRecord record;
    AlertIslandListener* listener = nullptr;
    // createAlertIsland made the window, so the island takes it along.
    bool ownsWindow = false;
};

struct Islands {
    std::mutex mutex;
    std::map<HWND, Island> islands;
    std::vector<HWND> order;
};

Islands& islands() {
    static Islands* instance = new Islands();
    return *instance;
}

std::atomic<AlertIslandPresenter*> presenterOf{nullptr};

float textWidth(const std::u16string& text, float charWidth) {
    return static_cast<float>(text.size()) * charWidth;
}

AlertIslandMeasure measureRecord(const AlertIslandContent& content, float maxWidth) {
    AlertIslandMeasure result;
    float contentWidth = 0.0f;
    if (!content.title.empty()) {
        contentWidth = std::max(contentWidth, textWidth(content.title, kTitleCharWidth));
        result.titleHeight = kTitleLineHeight;
    }
    if (!content.message.empty()) {
        const float natural = textWidth(content.message, kMessageCharWidth);
        float lines = 1.0f;
        float width = natural;
        if (maxWidth > 0.0f) {
            const float available = std::max(maxWidth - kHorizontalChrome, kMessageCharWidth);
            lines = std::ceil(natural / available);
            width = std::min(natural, available);
        }
        contentWidth = std::max(contentWidth, width);
        result.messageHeight = lines * kMessageLineHeight;
    }
    result.editFieldsHeight = content.editFieldsHeight;
    const size_t count = content.buttons.size();
    if (count > 0) {
        float widest = 0.0f;
        for (const AlertIslandButton& button : content.buttons) {
            widest = std::max(widest, textWidth(button.title, kMessageCharWidth) + kButtonPadding);
        }
        const float rowWidth = content.verticalButtons
                                   ? widest
                                   : widest * static_cast<float>(count) + kButtonGap * static_cast<float>(count - 1);
        contentWidth = std::max(contentWidth, rowWidth);
        result.buttonsHeight = content.verticalButtons ? kControlHeight * static_cast<float>(count) +
                                                             kButtonGap * static_cast<float>(count - 1)
                                                       : kControlHeight;
    }
    result.width = contentWidth + kHorizontalChrome;
    if (maxWidth > 0.0f) {
        result.width = std::min(result.width, maxWidth);
    }
    const float titleMargin = result.titleHeight > 0.0f && !content.message.empty() ? kTitleMargin : 0.0f;
    result.height = kVerticalChrome + result.titleHeight + titleMargin + result.messageHeight +
                    result.editFieldsHeight + (count > 0 ? result.buttonsHeight + kButtonGridMargin : 0.0f);
    return result;
}

// The island's listener, when it is one and enabled (disabled islands take no input).
AlertIslandListener* activeListener(HWND island) {
    std::lock_guard<std::mutex> guard(islands().mutex);
    auto found = islands().islands.find(island);
    if (found == islands().islands.end() || !found->second.record.enabled || !found->second.record.hitTestVisible) {
        return nullptr;
    }
    return found->second.listener;
}

template <typename Change>
BOOL changeRecord(HWND island, const Change& change) {
    std::lock_guard<std::mutex> guard(islands().mutex);
    auto found = islands().islands.find(island);
    if (found == islands().islands.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    change(found->second.record);
    return TRUE;
}

}  // namespace

void setAlertIslandPresenter(AlertIslandPresenter* presenter) {
    presenterOf.store(presenter);
}

AlertIslandPresenter* getAlertIslandPresenter() {
    return presenterOf.load();
}

namespace {

BOOL registerIsland(HWND window, const AlertIslandContent& content, AlertIslandListener* listener, bool ownsWindow) {
    {
        std::lock_guard<std::mutex> guard(islands().mutex);
        if (islands().islands.count(window) != 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Island entry;
        entry.record.island = window;
        entry.record.holder = GetParent(window);
        entry.record.content = content;
        entry.record.visible = IsWindowVisible(window) != FALSE;
        entry.listener = listener;
        entry.ownsWindow = ownsWindow;
        islands().islands[window] = std::move(entry);
        islands().order.push_back(window);
    }
    if (AlertIslandPresenter* presenter = presenterOf.load()) {
        presenter->create(window, GetParent(window), content, listener);
    }
    return TRUE;
}

}  // namespace

HWND createAlertIsland(HWND holder, const AlertIslandContent& content, AlertIslandListener* listener) {
    HWND island = CreateWindowExW(0, u"Static", nullptr, WS_CHILD, 0, 0, 0, 0, holder, nullptr, nullptr, nullptr);
    if (island == nullptr) {
        return nullptr;
    }
    registerIsland(island, content, listener, true);
    return island;
}

BOOL attachAlertIsland(HWND window, const AlertIslandContent& content, AlertIslandListener* listener) {
    if (window == nullptr || !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return registerIsland(window, content, listener, false);
}

BOOL destroyAlertIsland(HWND island) {
    bool ownsWindow = false;
    {
        std::lock_guard<std::mutex> guard(islands().mutex);
        auto found = islands().islands.find(island);
        if (found == islands().islands.end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        ownsWindow = found->second.ownsWindow;
        islands().islands.erase(found);
        auto& order = islands().order;
        order.erase(std::remove(order.begin(), order.end(), island), order.end());
    }
    if (AlertIslandPresenter* presenter = presenterOf.load()) {
        presenter->destroy(island);
    }
    if (ownsWindow) {
        DestroyWindow(island);
    }
    return TRUE;
}

BOOL showAlertIsland(HWND island, bool visible) {
    if (!changeRecord(island, [visible](AlertIslandRecord& record) { record.visible = visible; })) {
        return FALSE;
    }
    ShowWindow(island, visible ? SW_SHOW : SW_HIDE);
    if (AlertIslandPresenter* presenter = presenterOf.load()) {
        presenter->setVisible(island, visible);
    }
    return TRUE;
}

BOOL placeAlertIsland(HWND island, int x, int y, int width, int height) {
    const RECT bounds{x, y, x + width, y + height};
    if (!changeRecord(island, [&bounds](AlertIslandRecord& record) { record.bounds = bounds; })) {
        return FALSE;
    }
    SetWindowPos(island, nullptr, x, y, width, height, SWP_NOZORDER);
    if (AlertIslandPresenter* presenter = presenterOf.load()) {
        presenter->place(island, bounds);
    }
    return TRUE;
}

BOOL raiseAlertIsland(HWND island) {
    {
        std::lock_guard<std::mutex> guard(islands().mutex);
        auto& order = islands().order;
        auto found = std::find(order.begin(), order.end(), island);
        if (found == order.end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        order.erase(found);
        order.push_back(island);
    }
    SetWindowPos(island, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (AlertIslandPresenter* presenter = presenterOf.load()) {
        presenter->raise(island);
    }
    return TRUE;
}

BOOL enableAlertIsland(HWND island, bool enabled) {
    if (!changeRecord(island, [enabled](AlertIslandRecord& record) { record.enabled = enabled; })) {
        return FALSE;
    }
    EnableWindow(island, enabled ? TRUE : FALSE);
    if (AlertIslandPresenter* presenter = presenterOf.load()) {
        presenter->setEnabled(island, enabled);
    }
    return TRUE;
}

BOOL setAlertIslandOpacity(HWND island, double opacity, bool hitTestVisible) {
    if (!changeRecord(island, [opacity, hitTestVisible](AlertIslandRecord& record) {
            record.opacity = opacity;
            record.hitTestVisible = hitTestVisible;
        })) {
        return FALSE;
    }
    if (AlertIslandPresenter* presenter = presenterOf.load()) {
        presenter->setOpacity(island, opacity);
    }
    return TRUE;
}

bool measureAlertIsland(HWND island, float maxWidth, AlertIslandMeasure* measure) {
    if (measure == nullptr) {
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(islands().mutex);
        auto found = islands().islands.find(island);
        if (found == islands().islands.end()) {
            return false;
        }
        *measure = measureRecord(found->second.record.content, maxWidth);
    }
    if (AlertIslandPresenter* presenter = presenterOf.load()) {
        *measure = presenter->measure(island, maxWidth);
    }
    return true;
}

bool alertIslandHasFocus(HWND island) {
    if (AlertIslandPresenter* presenter = presenterOf.load()) {
        return presenter->hasFocus(island);
    }
    std::lock_guard<std::mutex> guard(islands().mutex);
    auto found = islands().islands.find(island);
    return found != islands().islands.end() && found->second.record.focused;
}

bool moveFocusIntoAlertIsland(HWND island, bool last) {
    {
        std::lock_guard<std::mutex> guard(islands().mutex);
        auto found = islands().islands.find(island);
        if (found == islands().islands.end() || !found->second.record.enabled) {
            return false;
        }
        for (auto& [handle, entry] : islands().islands) {
            entry.record.focused = handle == island;
        }
    }
    if (AlertIslandPresenter* presenter = presenterOf.load()) {
        return presenter->moveFocus(island, last);
    }
    return true;
}

std::vector<AlertIslandRecord> getAlertIslands() {
    std::vector<AlertIslandRecord> result;
    {
        std::lock_guard<std::mutex> guard(islands().mutex);
        for (HWND island : islands().order) {
            result.push_back(islands().islands.at(island).record);
        }
    }
    std::sort(result.begin(), result.end(), [](const AlertIslandRecord& a, const AlertIslandRecord& b) {
        return reinterpret_cast<uintptr_t>(a.island) < reinterpret_cast<uintptr_t>(b.island);
    });
    return result;
}

bool clickAlertIslandButton(HWND island, size_t position) {
    AlertIslandListener* listener = activeListener(island);
    uint64_t tag = 0;
    {
        std::lock_guard<std::mutex> guard(islands().mutex);
        auto found = islands().islands.find(island);
        if (listener == nullptr || found == islands().islands.end() ||
            position >= found->second.record.content.buttons.size()) {
            return false;
        }
        tag = found->second.record.content.buttons[position].tag;
    }
    if (AlertIslandPresenter* presenter = presenterOf.load()) {
        presenter->clickButton(island, position);
    } else {
        listener->onAlertIslandButtonClick(tag);
    }
    return true;
}

bool pressAlertIslandKey(HWND island, UINT virtualKey) {
    AlertIslandListener* listener = activeListener(island);
    if (listener == nullptr) {
        return false;
    }
    if (AlertIslandPresenter* presenter = presenterOf.load()) {
        presenter->pressKey(island, virtualKey);
    } else if (virtualKey == VK_RETURN || virtualKey == VK_ESCAPE) {
        listener->onAlertIslandKeyDown(island, virtualKey);
    }
    return true;
}

}  // namespace compat::win32
