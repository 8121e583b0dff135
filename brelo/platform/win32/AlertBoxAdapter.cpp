#include "brelo/platform/win32/AlertBoxAdapter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "brelo/engine/AlertBoxContent.h"
#include "brelo/engine/AlertBoxTextBox.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/platform/win32/AlertBoxAdapterView.h"
#include "brelo/platform/win32/TouchKeyboardDetector.h"
#include "brelo/platform/win32/Win32Util.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"
#include "compat/win32/AlertIsland.h"
#include "compat/win32/Error.h"
#include "compat/win32/Keyboard.h"
#include "compat/win32/Window.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/UISettings.h"
#include "compat/winrt/xaml/PropertyValue.h"

namespace brelo {

namespace {

constexpr uint64_t kAlertTagIndexMask = 0xFFFFFFFFULL;
constexpr int kAlertTagIdShift = 32;
// Bit 30 of a key message: the key was down before (an auto-repeated key-down).
constexpr uint64_t kKeyPreviousStateFlag = 1ULL << 30;
// Virtual keys of the input method's mode changes: their key-up comes without a key-down.
constexpr uint64_t kImeModeKeyFirst = 0xF3;
constexpr uint64_t kImeModeKeyLast = 0xF6;
// Input-method keys the view never treats as held.
constexpr uint64_t kImeKeyKana = 0x16;
constexpr uint64_t kImeKeyConvertFinal = 0x1A;
constexpr uint64_t kImeKeyAttnFirst = 0xF0;
constexpr uint64_t kImeKeyAttnLast = 0xF2;
constexpr float kFieldMargin = static_cast<float>(AlertBoxAdapter::kEditFieldMargin);
// What the alert keeps around its rows when it shifts above the touch keyboard: above the
// title, around the buttons, and between the title, the message and the fields.
constexpr float kKeyboardTitleAllowance = 25.0f;
constexpr float kKeyboardButtonsAllowance = 25.0f + 24.0f;
constexpr float kKeyboardRowGap = 12.0f;

uint64_t makeAlertTag(int32_t id, size_t index) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(id)) << kAlertTagIdShift) | (index & kAlertTagIndexMask);
}

int32_t alertIdOfTag(uint64_t tag) {
    return static_cast<int32_t>(static_cast<uint32_t>(tag >> kAlertTagIdShift));
}

int32_t indexOfTag(uint64_t tag) {
    return static_cast<int32_t>(static_cast<uint32_t>(tag & kAlertTagIndexMask));
}

// Halfway cases away from zero.
float roundHalfAway(float value) {
    return std::round(value);
}

uint32_t argbOf(const winrt::Windows::UI::Color& color) {
    return (static_cast<uint32_t>(color.A) << 24) | (static_cast<uint32_t>(color.R) << 16) |
           (static_cast<uint32_t>(color.G) << 8) | color.B;
}

// The button index at each layout position: the cancel button last, the others in order.
std::vector<int> buttonLayoutOrder(int count, int cancelIndex) {
    std::vector<int> order;
    // A cancel index naming no button orders nothing: it would place a button that does not exist.
    const bool cancelValid = cancelIndex >= 0 && cancelIndex < count;
    for (int p = 0; p < count; ++p) {
        if (!cancelValid) {
            order.push_back(p);
        } else if (p == count - 1) {
            order.push_back(cancelIndex);
        } else {
            order.push_back(p >= cancelIndex ? p + 1 : p);
        }
    }
    return order;
}

void reportAlertException(const Exception& exception) {
    ThreadManager::handleException(exception);
}

winrt::Windows::UI::Color colorOf(uint32_t argb) {
    return winrt::Windows::UI::Color{static_cast<uint8_t>(argb >> 24), static_cast<uint8_t>(argb >> 16),
                                     static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)};
}

void closeIsland(HWND window, const winrt::Windows::UI::Xaml::Hosting::DesktopWindowXamlSource& source) {
    // The alert island first: its widgets hold the text boxes' widgets.
    compat::win32::destroyAlertIsland(window);
    if (source) {
        source.Close();
    }
}

}  // namespace

// The island's handlers: clicks, the keys its controls leave, and the edit fields' focus.
class AlertBoxAdapter::IslandHandler : public compat::win32::AlertIslandListener {
public:
    explicit IslandHandler(AlertBoxAdapter* adapter) : adapter(adapter) {}
    void onAlertIslandButtonClick(uint64_t tag) override { adapter->onButtonClick(tag); }
    void onAlertIslandKeyDown(HWND island, UINT virtualKey) override { adapter->onIslandKeyDown(island, virtualKey); }

private:
    AlertBoxAdapter* adapter;
};

// One edit field of an open alert, as the framework's alert box sets its text and wraps
// its text box; the reference keeps the text box alive as long as the alert box holds it.
class AlertBoxAdapter::EditFieldBox : public AlertBoxTextBox {
public:
    explicit EditFieldBox(winrt::Windows::UI::Xaml::Controls::TextBox textBox) : textBox(std::move(textBox)) {}
    void setText(const String& text) override {
        try {
            textBox.Text(text.toWString());
        } catch (const winrt::hresult_error& error) {
            throw Exception::fromHresultError(error, kErrorInvalidState,
                                              String(U"Failed to set the text of an alert box: "));
        }
    }
    bool getPlatformTextBox(winrt::Windows::UI::Xaml::Controls::TextBox* out) const override {
        if (out == nullptr) {
            return false;
        }
        *out = textBox;
        return true;
    }

private:
    winrt::Windows::UI::Xaml::Controls::TextBox textBox;
};

AlertBoxAdapter::AlertBoxAdapter(AlertBoxAdapterView* view)
    : view(view),
      lock(std::make_unique<Lock>(String(U"AlertBoxAdapterMapLock"))),
      islandHandler(std::make_unique<IslandHandler>(this)) {
    backgroundWindow = CreateWindowExW(WS_EX_LAYERED, u"Static", nullptr, WS_CHILD | SS_NOTIFY | SS_BLACKRECT, 0, 0, 0,
                                       0, view != nullptr ? view->getViewWindow() : nullptr, nullptr,
                                       view != nullptr ? view->getViewModule() : nullptr, nullptr);
    if (backgroundWindow == nullptr) {
        throw Exception::fromWin32Error(GetLastError(), kErrorFailedInitialize,
                                        String(U"Failed to create the translucent background window: "));
    }
    Win32Window::setWindowAlpha(backgroundWindow, kBackgroundAlpha);
    loadSystemColors();
}

AlertBoxAdapter::~AlertBoxAdapter() {
    closeAllAlertBoxes();
    for (const ClosedIsland& closed : windowsToDestroy) {
        closeIsland(closed.window, closed.xamlSource);
    }
    if (touchKeyboardRegistered && view != nullptr) {
        if (TouchKeyboardDetector* detector = view->getTouchKeyboardDetector()) {
            detector->removeListener(this);
        }
    }
}

void AlertBoxAdapter::loadSystemColors() {
    try {
        winrt::Windows::UI::ViewManagement::UISettings settings;
        using winrt::Windows::UI::ViewManagement::UIColorType;
        foregroundColor = argbOf(settings.GetColorValue(UIColorType::Foreground));
        backgroundColor = argbOf(settings.GetColorValue(UIColorType::Background));
        accentColor = argbOf(settings.GetColorValue(UIColorType::Accent));
    } catch (const winrt::hresult_error& error) {
        throw Exception::fromHresultError(error, kErrorInvalidState, String(U"Failed to get the system color: "));
    }
}

int AlertBoxAdapter::showAlertBox(AlertBoxContent* box) {
    if (box == nullptr) {
        return 0;
    }
    LockScope scope(lock.get());
    for (const auto& [openId, entry] : alerts) {
        if (entry.box == box) {
            return openId;
        }
    }
    int previousTopId = 0;
    AlertBoxEntry* previousTop = findTopEntry(&previousTopId);
    if (previousTop != nullptr) {
        compat::win32::enableAlertIsland(previousTop->islandWindow, false);
        compat::win32::setAlertIslandOpacity(previousTop->islandWindow, kDisabledOpacity, false);
        SetWindowPos(backgroundWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else {
        if (view != nullptr) {
            view->cancelAllKeys();
            const Vector size = view->getViewWindowSize();
            SetWindowPos(backgroundWindow, nullptr, 0, 0, static_cast<int>(size.x), static_cast<int>(size.y),
                         SWP_NOZORDER | SWP_NOMOVE);
        }
        ShowWindow(backgroundWindow, SW_SHOW);
        SetWindowPos(backgroundWindow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    const int id = ++lastAlertId;
    AlertBoxEntry entry;
    entry.box = box;
    try {
        createLayout(box, id, entry);
    } catch (...) {
        releaseLayout(entry);
        // The alert that was on top stays usable.
        if (previousTop != nullptr) {
            compat::win32::enableAlertIsland(previousTop->islandWindow, true);
            compat::win32::setAlertIslandOpacity(previousTop->islandWindow, 1.0, true);
        } else {
            ShowWindow(backgroundWindow, SW_HIDE);
        }
        throw;
    }
    registerTouchKeyboard();
    if (view != nullptr) {
        layoutAlertBox(entry, view->getViewClientSize(), true);
    }
    const HWND island = entry.islandWindow;
    const bool focusField = !entry.editFields.empty();
    alerts.emplace(id, std::move(entry));
    compat::win32::showAlertIsland(island, true);
    compat::win32::raiseAlertIsland(island);
    if (view != nullptr && view->getHolderWindow() != nullptr) {
        SetFocus(view->getHolderWindow());
    }
    // Released first: the field's focus handler takes the lock itself.
    scope.unlock();
    // The first edit field of the top alert takes the focus once it is shown.
    if (focusField) {
        compat::win32::moveFocusIntoAlertIsland(island, false);
    }
    return id;
}

void AlertBoxAdapter::createLayout(AlertBoxContent* box, int id, AlertBoxEntry& entry) {
    if (box == nullptr) {
        return;
    }
    compat::win32::AlertIslandContent content;
    content.title = box->getTitle().toWString();
    content.message = box->getMessage().toWString();
    content.verticalButtons = box->getIsVerticalButtons();
    content.foregroundColor = foregroundColor;
    content.backgroundColor = backgroundColor;
    content.accentColor = accentColor;
    const int cancelIndex = box->getCancelButtonIndex();
    const int defaultIndex = box->getPreferredButtonIndex();
    const int destructiveIndex = box->getDestructiveButtonIndex();
    for (int index : buttonLayoutOrder(box->getButtonCount(), cancelIndex)) {
        compat::win32::AlertIslandButton button;
        button.title = box->getButtonTitle(index).toWString();
        button.tag = makeAlertTag(id, static_cast<size_t>(index));
        if (index == destructiveIndex) {
            button.style = compat::win32::AlertIslandButtonStyle::Destructive;
        } else if (index == defaultIndex && index != cancelIndex) {
            button.style = compat::win32::AlertIslandButtonStyle::Accent;
        }
        content.buttons.push_back(button);
        entry.buttonTags.push_back(button.tag);
    }
    try {
        createEditFields(box, id, entry);
    } catch (const winrt::hresult_error& error) {
        throw Exception::fromHresultError(error, kErrorFailedInitialize,
                                          String(U"Failed to create the layout of an alert box: "));
    }
    content.editFieldsHeight = entry.editFieldsHeight;
    HWND holder = nullptr;
    if (view != nullptr) {
        holder = view->getHolderWindow() != nullptr ? view->getHolderWindow() : view->getViewWindow();
    }
    try {
        entry.xamlSource = winrt::Windows::UI::Xaml::Hosting::DesktopWindowXamlSource();
        entry.xamlSource.AttachToWindow(holder);
        entry.islandWindow = entry.xamlSource.WindowHandle();
    } catch (const winrt::hresult_error& error) {
        throw Exception::fromHresultError(error, kErrorFailedInitialize, String(U"Failed to add XAML UI element: "));
    }
    // Hidden until it is laid out; shown as the top alert.
    ShowWindow(entry.islandWindow, SW_HIDE);
    // The island's chrome first: the desktop's presenter then shows the text boxes inside it.
    if (!compat::win32::attachAlertIsland(entry.islandWindow, content, islandHandler.get())) {
        throw Exception::fromWin32Error(GetLastError(), kErrorFailedInitialize,
                                        String(U"Failed to add XAML UI element: "));
    }
    try {
        entry.xamlSource.Content(entry.rootGrid);
    } catch (const winrt::hresult_error& error) {
        throw Exception::fromHresultError(error, kErrorFailedInitialize, String(U"Failed to add XAML UI element: "));
    }
}

void AlertBoxAdapter::createEditFields(AlertBoxContent* box, int id, AlertBoxEntry& entry) {
    using winrt::Windows::UI::Xaml::Controls::TextBox;
    entry.rootGrid = winrt::Windows::UI::Xaml::Controls::Grid();
    const std::vector<String>& texts = box->getEditFieldTexts();
    constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < texts.size(); ++i) {
        TextBox field;
        field.Text(texts[i].toWString());
        field.Height(kEditFieldHeight);
        field.Margin(winrt::Windows::UI::Xaml::Thickness{0.0, i == 0 ? kFirstEditFieldMargin : kEditFieldMargin, 0.0,
                                                          0.0});
        // The handlers find their alert by the tag: the alert may be gone when they run.
        field.Tag(winrt::Windows::Foundation::PropertyValue::CreateUInt64(makeAlertTag(id, i)));
        entry.editFields.push_back(field);
        entry.editFieldTokens.push_back(field.Loaded([this](const auto& sender, const auto&) {
            onEditFieldLoaded(sender.template try_as<TextBox>());
        }));
        entry.editFieldTokens.push_back(
            field.GotFocus([this](const auto& sender, const auto&) { onEditFieldFocusChanged(sender, true); }));
        entry.editFieldTokens.push_back(
            field.LostFocus([this](const auto& sender, const auto&) { onEditFieldFocusChanged(sender, false); }));
        field.Measure(winrt::Windows::Foundation::Size{kUnbounded, kUnbounded});
        entry.editFieldsHeight += field.DesiredSize().Height;
        entry.rootGrid.Children().Append(field);
    }
}

void AlertBoxAdapter::revokeEditFieldHandlers(AlertBoxEntry& entry) {
    for (size_t i = 0; i < entry.editFields.size() && i * 3 + 2 < entry.editFieldTokens.size(); ++i) {
        const auto& field = entry.editFields[i];
        field.Loaded(entry.editFieldTokens[i * 3]);
        field.GotFocus(entry.editFieldTokens[i * 3 + 1]);
        field.LostFocus(entry.editFieldTokens[i * 3 + 2]);
    }
    entry.editFieldTokens.clear();
}

void AlertBoxAdapter::releaseLayout(AlertBoxEntry& entry) {
    revokeEditFieldHandlers(entry);
    if (entry.islandWindow != nullptr) {
        closeIsland(entry.islandWindow, entry.xamlSource);
    } else if (entry.xamlSource) {
        entry.xamlSource.Close();
    }
    entry.islandWindow = nullptr;
}

void AlertBoxAdapter::onEditFieldFocusChanged(const winrt::Windows::Foundation::IInspectable& sender, bool focused) {
    if (!sender || view == nullptr) {
        return;
    }
    try {
        uint64_t tag = 0;
        try {
            tag = winrt::unbox_value<uint64_t>(sender.as<winrt::Windows::UI::Xaml::FrameworkElement>().Tag());
        } catch (const winrt::hresult_error& error) {
            throw Exception::fromHresultError(error, kErrorInvalidState,
                                              String(U"Failed to get an id of an alert box: "));
        }
        setFocusedEditField(tag, focused);
    } catch (const Exception& exception) {
        // Reported: the event source is the island's message, which has no caller to take it.
        reportAlertException(exception);
    }
}

void AlertBoxAdapter::onEditFieldLoaded(const winrt::Windows::UI::Xaml::Controls::TextBox& field) {
    if (view == nullptr || !field) {
        return;
    }
    try {
        field.Foreground(winrt::Windows::UI::Xaml::Media::SolidColorBrush(colorOf(foregroundColor)));
        field.Background(winrt::Windows::UI::Xaml::Media::SolidColorBrush(colorOf(backgroundColor)));
        const uint64_t tag = winrt::unbox_value<uint64_t>(field.Tag());
        bool first = false;
        {
            LockScope scope(lock.get());
            int topId = 0;
            findTopEntry(&topId);
            first = alertIdOfTag(tag) == topId && indexOfTag(tag) == 0;
        }
        if (first) {
            field.Focus(winrt::Windows::UI::Xaml::FocusState::Programmatic);
        }
    } catch (const winrt::hresult_error&) {
        // The field keeps the theme's colours and the focus stays where it is.
    }
}

std::vector<std::shared_ptr<AlertBoxTextBox>> AlertBoxAdapter::getEditFields(int id) {
    if (id <= 0) {
        return {};
    }
    LockScope scope(lock.get());
    auto found = alerts.find(id);
    std::vector<std::shared_ptr<AlertBoxTextBox>> fields;
    if (found != alerts.end()) {
        for (const auto& field : found->second.editFields) {
            fields.push_back(std::make_shared<EditFieldBox>(field));
        }
    }
    return fields;
}

void AlertBoxAdapter::closeAlertBox(int id, int buttonIndex) {
    if (id <= 0) {
        return;
    }
    AlertBoxContent* box = nullptr;
    std::vector<String> texts;
    {
        LockScope scope(lock.get());
        auto found = alerts.find(id);
        if (found == alerts.end()) {
            return;
        }
        AlertBoxEntry& entry = found->second;
        compat::win32::showAlertIsland(entry.islandWindow, false);
        // Removed later from the message loop: closing usually runs inside an event of this island.
        const bool queued = std::any_of(windowsToDestroy.begin(), windowsToDestroy.end(),
                                        [&entry](const ClosedIsland& closed) { return closed.window == entry.islandWindow; });
        if (!queued) {
            windowsToDestroy.push_back(ClosedIsland{entry.islandWindow, entry.xamlSource});
        }
        revokeEditFieldHandlers(entry);
        try {
            for (const auto& field : entry.editFields) {
                texts.emplace_back(field.Text());
            }
        } catch (const winrt::hresult_error& error) {
            throw Exception::fromHresultError(error, kErrorInvalidState,
                                              String(U"Failed to get the text of an alert box: "));
        }
        box = entry.box;
        alerts.erase(found);
        int topId = 0;
        AlertBoxEntry* top = findTopEntry(&topId);
        if (top == nullptr) {
            ShowWindow(backgroundWindow, SW_HIDE);
        } else {
            compat::win32::enableAlertIsland(top->islandWindow, true);
            compat::win32::setAlertIslandOpacity(top->islandWindow, 1.0, true);
            if (view != nullptr) {
                layoutAlertBox(*top, view->getViewClientSize(), true);
            }
            compat::win32::raiseAlertIsland(top->islandWindow);
            SetWindowPos(backgroundWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        if (view != nullptr && view->getHolderWindow() != nullptr) {
            SetFocus(view->getHolderWindow());
        }
    }
    box->handleButtonTapped(buttonIndex, texts);
}

bool AlertBoxAdapter::pressDefaultButton(int id) {
    if (id <= 0) {
        return false;
    }
    int index = -1;
    {
        LockScope scope(lock.get());
        auto found = alerts.find(id);
        if (found == alerts.end()) {
            return false;
        }
        index = found->second.box->getPreferredButtonIndex();
        if (index == -1) {
            // Without a default and without buttons there is nothing to press.
            if (found->second.buttonTags.empty()) {
                return false;
            }
            index = indexOfTag(found->second.buttonTags.front());
        }
    }
    closeAlertBox(id, index);
    return true;
}

void AlertBoxAdapter::closeAllAlertBoxes() {
    LockScope scope(lock.get());
    while (!alerts.empty()) {
        auto first = alerts.begin();
        const int id = first->first;
        const int cancelIndex = first->second.box->getCancelButtonIndex();
        scope.unlock();
        try {
            closeAlertBox(id, cancelIndex);
        } catch (...) {
            // An alert that cannot be closed is dropped unanswered, so the loop ends.
            scope.lock();
            auto stuck = alerts.find(id);
            if (stuck != alerts.end()) {
                alerts.erase(stuck);
                if (alerts.empty()) {
                    ShowWindow(backgroundWindow, SW_HIDE);
                }
            }
            continue;
        }
        scope.lock();
    }
}

bool AlertBoxAdapter::cancelTopAlertBox() {
    int id = 0;
    int cancelIndex = -1;
    {
        LockScope scope(lock.get());
        AlertBoxEntry* top = findTopEntry(&id);
        if (top == nullptr) {
            return false;
        }
        cancelIndex = top->box->getCancelButtonIndex();
    }
    closeAlertBox(id, cancelIndex);
    return true;
}

bool AlertBoxAdapter::isAlertBoxShown() {
    LockScope scope(lock.get());
    return !alerts.empty();
}

int AlertBoxAdapter::getTopAlertId() {
    LockScope scope(lock.get());
    int id = 0;
    findTopEntry(&id);
    return id;
}

AlertBoxAdapter::AlertBoxEntry* AlertBoxAdapter::findTopEntry(int* id) {
    AlertBoxEntry* top = nullptr;
    int topId = 0;
    for (auto& [openId, entry] : alerts) {
        if (openId > topId) {
            topId = openId;
            top = &entry;
        }
    }
    if (id != nullptr) {
        *id = topId;
    }
    return top;
}

void AlertBoxAdapter::relayoutTopAlertBox() {
    if (view == nullptr) {
        return;
    }
    AlertBoxEntry* top = findTopEntry(nullptr);
    if (top != nullptr) {
        layoutAlertBox(*top, view->getViewClientSize(), true);
    }
}

void AlertBoxAdapter::onViewSizeChanged(const Vector& newSize, const Vector& oldSize) {
    if (backgroundWindow != nullptr) {
        SetWindowPos(backgroundWindow, nullptr, 0, 0, static_cast<int>(newSize.x), static_cast<int>(newSize.y),
                     SWP_NOZORDER | SWP_NOMOVE);
    }
    LockScope scope(lock.get());
    int topId = 0;
    findTopEntry(&topId);
    for (auto& [id, entry] : alerts) {
        layoutAlertBox(entry, newSize, id == topId);
    }
}

void AlertBoxAdapter::destroyClosedAlertWindows() {
    if (view == nullptr) {
        return;
    }
    while (!windowsToDestroy.empty()) {
        ClosedIsland closed = windowsToDestroy.front();
        windowsToDestroy.pop_front();
        closeIsland(closed.window, closed.xamlSource);
    }
}

bool AlertBoxAdapter::handleKeyDown(uint64_t virtualKey, uint64_t lParam) {
    size_t open = 0;
    {
        LockScope scope(lock.get());
        open = alerts.size();
    }
    const bool taken = open > 0;
    if (!taken && heldKeys.empty()) {
        return false;
    }
    const auto key =
        static_cast<int32_t>(Win32Util::getKeyCode(static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(lParam)));
    if (taken) {
        if (virtualKey == VK_TAB) {
            int topId = 0;
            HWND topIsland = nullptr;
            {
                LockScope scope(lock.get());
                if (AlertBoxEntry* top = findTopEntry(&topId)) {
                    topIsland = top->islandWindow;
                }
            }
            if (topIsland != nullptr && !compat::win32::alertIslandHasFocus(topIsland)) {
                compat::win32::moveFocusIntoAlertIsland(topIsland, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
            }
        } else if (virtualKey == VK_RETURN) {
            pressDefaultButton(getTopAlertId());
        } else if (virtualKey == VK_ESCAPE) {
            cancelTopAlertBox();
        }
    }
    if (virtualKey >= kImeModeKeyFirst && virtualKey <= kImeModeKeyLast) {
        if (heldKeys.erase(key) != 0) {
            return true;
        }
        return taken;
    }
    if (virtualKey == kImeKeyKana || virtualKey == kImeKeyConvertFinal ||
        (virtualKey >= kImeKeyAttnFirst && virtualKey <= kImeKeyAttnLast)) {
        return taken;
    }
    if (key != 0) {
        if (open > 0) {
            heldKeys.insert(key);
        }
        return taken;
    }
    if ((lParam & kKeyPreviousStateFlag) == 0) {
        const int32_t before = unmappedKeyCount++;
        if (before == 0 && open > 0) {
            heldKeys.insert(0);
        }
    }
    return taken;
}

bool AlertBoxAdapter::handleKeyUp(uint64_t virtualKey, uint64_t lParam) {
    size_t open = 0;
    {
        LockScope scope(lock.get());
        open = alerts.size();
    }
    const bool taken = open > 0;
    if (!taken && heldKeys.empty()) {
        return false;
    }
    const auto key =
        static_cast<int32_t>(Win32Util::getKeyCode(static_cast<WPARAM>(virtualKey), static_cast<LPARAM>(lParam)));
    if (virtualKey >= kImeModeKeyFirst && virtualKey <= kImeModeKeyLast) {
        heldKeys.insert(key);
        return taken;
    }
    if (virtualKey == kImeKeyKana || virtualKey == kImeKeyConvertFinal ||
        (virtualKey >= kImeKeyAttnFirst && virtualKey <= kImeKeyAttnLast)) {
        return taken;
    }
    if (key != 0) {
        if (heldKeys.erase(key) != 0) {
            return true;
        }
        return taken;
    }
    --unmappedKeyCount;
    if (unmappedKeyCount <= 0) {
        unmappedKeyCount = 0;
        if (heldKeys.erase(0) != 0) {
            return true;
        }
    }
    return taken;
}

void AlertBoxAdapter::clearKeyState() {
    heldKeys.clear();
    unmappedKeyCount = 0;
}

void AlertBoxAdapter::registerTouchKeyboard() {
    if (touchKeyboardRegistered || view == nullptr) {
        return;
    }
    TouchKeyboardDetector* detector = view->getTouchKeyboardDetector();
    if (detector == nullptr) {
        return;
    }
    detector->addListener(this, false);
    touchKeyboardRegistered = true;
    touchKeyboardVisible = detector->getIsShown();
    // The detector keeps its last rectangle in view pixels; notifications come in view units.
    Rectangle rect = detector->getKeyboardRect();
    if (rect.width < 0.0f) {
        rect.x += rect.width;
        rect.width = -rect.width;
    }
    if (rect.height < 0.0f) {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    const float scale = view->getViewScaleFactor();
    if (scale > 0.0f) {
        rect = Rectangle(rect.x / scale, rect.y / scale, rect.width / scale, rect.height / scale);
    }
    touchKeyboardRect = rect;
}

void AlertBoxAdapter::onTouchKeyboardShow(const Rectangle& from, const Rectangle& to) {
    touchKeyboardVisible = true;
    touchKeyboardRect = to;
    relayoutTopAlertBox();
}

void AlertBoxAdapter::onTouchKeyboardHide(const Rectangle& from, const Rectangle& to) {
    touchKeyboardVisible = false;
    touchKeyboardRect = Rectangle();
    relayoutTopAlertBox();
}

void AlertBoxAdapter::onTouchKeyboardChange(const Rectangle& from, const Rectangle& to) {
    touchKeyboardRect = to;
    relayoutTopAlertBox();
}

void AlertBoxAdapter::layoutAlertBox(AlertBoxEntry& entry, const Vector& viewSize, bool isTop) {
    if (entry.islandWindow == nullptr || view == nullptr || !IsWindow(entry.islandWindow)) {
        return;
    }
    const float scale = view->getViewScaleFactor() > 0.0f ? view->getViewScaleFactor() : 1.0f;
    const float viewWidth = viewSize.x / scale;
    const float viewHeight = viewSize.y / scale;
    compat::win32::AlertIslandMeasure measure;
    if (!compat::win32::measureAlertIsland(entry.islandWindow, 0.0f, &measure)) {
        return;
    }
    float w = std::min(viewWidth - kViewMargin, roundHalfAway(measure.width));
    w = std::max(std::min(w, kMaximumWidth), kMinimumWidth);
    if (!compat::win32::measureAlertIsland(entry.islandWindow, w, &measure)) {
        return;
    }
    float h = std::min(viewHeight - kViewMargin, roundHalfAway(measure.height));
    h = std::max(std::min(h, kMaximumHeight), entry.editFieldsHeight + kMinimumHeightBesideFields);
    Rectangle r(roundHalfAway((viewWidth - w) * 0.5f), roundHalfAway((viewHeight - h) * 0.5f), w, h);
    if (isTop && touchKeyboardVisible) {
        r = avoidTouchKeyboard(entry, r);
    }
    compat::win32::placeAlertIsland(
        entry.islandWindow, static_cast<int>(roundHalfAway(r.x * scale)), static_cast<int>(roundHalfAway(r.y * scale)),
        static_cast<int>(roundHalfAway(r.width * scale)), static_cast<int>(r.height * scale));
}

Rectangle AlertBoxAdapter::avoidTouchKeyboard(AlertBoxEntry& entry, const Rectangle& r) {
    const Rectangle& k = touchKeyboardRect;
    if (entry.islandWindow == nullptr || !touchKeyboardVisible || (k.width <= 0.0f && k.height <= 0.0f) ||
        k.y >= r.y + r.height || k.y <= 0.0f) {
        return r;
    }
    const float m = entry.editFieldsHeight + kMinimumHeightBesideFields;
    if (k.y >= r.height) {
        return Rectangle(r.x, k.y - r.height, r.width, r.height);
    }
    if (k.y >= m) {
        return Rectangle(r.x, 0.0f, r.width, k.y);
    }
    compat::win32::AlertIslandMeasure measure;
    if (!compat::win32::measureAlertIsland(entry.islandWindow, r.width, &measure)) {
        return r;
    }
    // The fields' heights as their last layout gave them.
    std::vector<float> fieldHeights;
    try {
        for (const auto& field : entry.editFields) {
            fieldHeights.push_back(static_cast<float>(field.ActualHeight()));
        }
    } catch (const winrt::hresult_error&) {
        return r;
    }
    const float d = measure.buttonsHeight + kKeyboardButtonsAllowance;
    float y = 0.0f;
    const float f = measure.titleHeight + kKeyboardTitleAllowance;
    float g = f + kKeyboardRowGap + measure.messageHeight;
    if (k.y >= m - d || entry.focusedEditField < 0) {
        y = 0.0f;
    } else if (k.y >= m - f - d) {
        y = -f;
    } else if (k.y >= m - g - d) {
        y = -g;
    } else {
        g += kKeyboardRowGap;
        for (size_t i = 0; i < entry.editFields.size(); ++i) {
            if (static_cast<int>(i) == entry.focusedEditField) {
                y = -g;
                break;
            }
            g += fieldHeights[i] + kFieldMargin;
        }
    }
    return Rectangle(r.x, y, r.width, m);
}

void AlertBoxAdapter::setFocusedEditField(uint64_t tag, bool focused) {
    if (view == nullptr) {
        return;
    }
    const int32_t id = alertIdOfTag(tag);
    const int32_t index = indexOfTag(tag);
    AlertBoxEntry* entry = nullptr;
    int topId = 0;
    {
        LockScope scope(lock.get());
        auto found = alerts.find(id);
        if (found == alerts.end()) {
            return;
        }
        entry = &found->second;
        if (focused) {
            entry->focusedEditField = index;
        } else if (entry->focusedEditField == index) {
            entry->focusedEditField = -1;
        }
        findTopEntry(&topId);
    }
    layoutAlertBox(*entry, view->getViewClientSize(), id == topId);
}

void AlertBoxAdapter::onButtonClick(uint64_t tag) {
    try {
        closeAlertBox(alertIdOfTag(tag), indexOfTag(tag));
    } catch (const Exception& exception) {
        reportAlertException(exception);
    } catch (const std::bad_alloc& error) {
        ThreadManager::handleException(error);
    }
}

void AlertBoxAdapter::onIslandKeyDown(HWND island, uint32_t virtualKey) {
    try {
        if (virtualKey == VK_ESCAPE) {
            cancelTopAlertBox();
            return;
        }
        if (virtualKey != VK_RETURN) {
            return;
        }
        int id = 0;
        {
            LockScope scope(lock.get());
            for (const auto& [openId, entry] : alerts) {
                if (entry.islandWindow == island) {
                    id = openId;
                }
            }
        }
        pressDefaultButton(id);
    } catch (const Exception& exception) {
        reportAlertException(exception);
    } catch (const std::bad_alloc& error) {
        ThreadManager::handleException(error);
    }
}

}  // namespace brelo
