// The platform text box side of EditableText: creating and hosting the text box, pushing the
// control's properties to it, and adopting what the user does in it.
#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "brelo/component/ComponentView.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/platform/win32/AlertBoxAdapterView.h"
#include "brelo/platform/win32/FrameView.h"
#include "brelo/platform/win32/TouchKeyboardDetector.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/runtime/BreloEngine.h"
#include "brelo/runtime/EditInputValidator.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/EditableText.h"
#include "brelo/ui/control/EditableTextChange.h"
#include "brelo/ui/control/EditableTextPlatform.h"
#include "compat/win32/Error.h"
#include "compat/win32/Keyboard.h"
#include "compat/win32/Window.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/InputPane.h"
#include "compat/winrt/xaml/Panel.h"
#include "compat/winrt/xaml/ScrollViewer.h"
#include "compat/winrt/xaml/Storyboard.h"
#include "compat/winrt/xaml/VisualState.h"
#include "compat/winrt/xaml/VisualStateGroup.h"
#include "compat/winrt/xaml/VisualStateManager.h"
#include "compat/winrt/xaml/VisualTreeHelper.h"

namespace brelo {

namespace {

namespace xaml = winrt::Windows::UI::Xaml;
namespace controls = winrt::Windows::UI::Xaml::Controls;

constexpr int32_t kTextBoxKeyTab = 9;
constexpr int32_t kTextBoxKeyEnter = 13;
constexpr int32_t kTextBoxKeyEscape = 27;
constexpr uint16_t kTextBoxKeyStateDown = 0x8000;
constexpr char16_t kTextBoxCarriageReturn = 13;
constexpr char16_t kTextBoxLineFeed = 10;

FrameView* editablePlatformView(ComponentView* view) {
    if (view == nullptr) {
        return nullptr;
    }
    auto* engine = dynamic_cast<BreloEngine*>(view->getEngine());
    return engine != nullptr ? engine->getPlatformView() : nullptr;
}

Win32Window* editablePlatformWindow(ComponentView* view) {
    return dynamic_cast<Win32Window*>(editablePlatformView(view));
}

void reportEditableException(const Exception& exception) {
    ThreadManager::handleException(exception);
}

void reportTextBoxError(const winrt::hresult_error& error, const char32_t* prefix) {
    reportEditableException(Exception::fromHresultError(error, EditableText::kErrorInvalidState,
                                                        String(prefix) + ErrorUtil::getStringFromHresultError(error)));
}

Exception textBoxFailure(const winrt::hresult_error& error, uint64_t code, const char32_t* prefix) {
    return Exception::fromHresultError(error, code, String(prefix) + ErrorUtil::getStringFromHresultError(error));
}

winrt::Windows::UI::Color textBoxBrushColor(const Color& color) {
    return winrt::Windows::UI::Color{color.a, color.r, color.g, color.b};
}

// Clamps a UTF-16 selection to a text of length units.
std::pair<int32_t, int32_t> clampTextBoxUnits(int32_t start, int32_t length, int32_t units) {
    start = std::min(std::max(start, 0), units);
    if (length < 0) {
        length = 0;
    } else if (start + length > units) {
        length = units - start;
    }
    return {start, length};
}

controls::ScrollViewer findTextBoxScrollViewer(const controls::TextBox& box) {
    const int32_t count = xaml::Media::VisualTreeHelper::GetChildrenCount(box);
    for (int32_t i = 0; i < count; ++i) {
        auto panel = xaml::Media::VisualTreeHelper::GetChild(box, i).try_as<controls::Panel>();
        if (!panel) {
            continue;
        }
        const controls::UIElementCollection children = panel.Children();
        const uint32_t size = children.Size();
        for (uint32_t j = 0; j < size; ++j) {
            if (auto viewer = children.GetAt(j).try_as<controls::ScrollViewer>()) {
                return viewer;
            }
        }
    }
    return controls::ScrollViewer(nullptr);
}

}  // namespace

void EditableText::resetPlatformState() {
    hostWindow = nullptr;
    textBoxLoaded = false;
    focusPending = false;
    scrollRestorePending = false;
    settingTextBoxText = false;
    touchKeyboardShownByControl = false;
    composing = false;
    compositionStartSelection = {-1, -1};
    enterKeyDown = false;
    compositionRange = {-1, -1};
    selectionChangingDepth = 0;
    selectionStart = 0;
    selectionLength = 0;
    pendingSelection = {-1, -1};
    touchKeyboardDetector = nullptr;
}

String EditableText::textFromTextBoxString(const std::u16string& value) {
    if (value.empty()) {
        return String();
    }
    std::u16string units = value;
    std::replace(units.begin(), units.end(), kTextBoxCarriageReturn, kTextBoxLineFeed);
    return String(units);
}

// Creation and hosting.

void EditableText::createTextBox() {
    try {
        platform->border = controls::Border();
        platform->border.HorizontalAlignment(xaml::HorizontalAlignment::Stretch);
        platform->border.VerticalAlignment(xaml::VerticalAlignment::Stretch);
        platform->border.BorderThickness(xaml::Thickness{});
        platform->border.Padding(xaml::Thickness{});
        platform->textBox = controls::TextBox();
        // Colour glyphs show in colour, as in the label.
        platform->textBox.IsColorFontEnabled(true);
        platform->textBox.BorderThickness(xaml::Thickness{});
        platform->textBox.Padding(xaml::Thickness{});
        platform->textBox.HorizontalAlignment(xaml::HorizontalAlignment::Stretch);
        registerEventHandlers();
        platform->border.Child(platform->textBox);
    } catch (const winrt::hresult_error& error) {
        throw textBoxFailure(error, kErrorFailedInitialize, U"Failed to create the control: ");
    }
}

void EditableText::registerEventHandlers() {
    const controls::TextBox box = platform->textBox;
    auto& revokers = platform->eventRevokers;
    revokers.emplace_back([box](const winrt::event_token& t) { box.Loaded(t); },
                          box.Loaded([this](const auto&, const auto&) { onTextBoxLoaded(); }));
    revokers.emplace_back([box](const winrt::event_token& t) { box.GotFocus(t); },
                          box.GotFocus([this](const auto&, const auto&) { onTextBoxGotFocus(); }));
    revokers.emplace_back([box](const winrt::event_token& t) { box.LostFocus(t); },
                          box.LostFocus([this](const auto&, const auto&) { onTextBoxLostFocus(); }));
    revokers.emplace_back([box](const winrt::event_token& t) { box.KeyDown(t); },
                          box.KeyDown([this](const auto&, const xaml::Input::KeyRoutedEventArgs& args) {
                              EditableTextKeyEvent event;
                              try {
                                  event.virtualKey = static_cast<int32_t>(args.Key());
                              } catch (const winrt::hresult_error& error) {
                                  reportTextBoxError(error, U"Failed to handle the key down event: ");
                                  return;
                              }
                              onTextBoxKeyDown(event);
                              if (event.handled) {
                                  args.Handled(true);
                              }
                          }));
    revokers.emplace_back([box](const winrt::event_token& t) { box.KeyUp(t); },
                          box.KeyUp([this](const auto&, const xaml::Input::KeyRoutedEventArgs& args) {
                              EditableTextKeyEvent event;
                              try {
                                  event.virtualKey = static_cast<int32_t>(args.Key());
                              } catch (const winrt::hresult_error& error) {
                                  reportTextBoxError(error, U"Failed to handle the key up event: ");
                                  return;
                              }
                              onTextBoxKeyUp(event);
                              if (event.handled) {
                                  args.Handled(true);
                              }
                          }));
    revokers.emplace_back([box](const winrt::event_token& t) { box.SizeChanged(t); },
                          box.SizeChanged([this](const auto&, const auto&) { onTextBoxSizeChanged(); }));
    revokers.emplace_back(
        [box](const winrt::event_token& t) { box.SelectionChanging(t); },
        box.SelectionChanging([this](const auto&, const controls::TextBoxSelectionChangingEventArgs& args) {
            try {
                onTextBoxSelectionChanging(args.SelectionStart(), args.SelectionLength());
            } catch (const winrt::hresult_error&) {
                // The selection stays as the control last read it.
            }
        }));
    revokers.emplace_back([box](const winrt::event_token& t) { box.SelectionChanged(t); },
                          box.SelectionChanged([this](const auto&, const auto&) { onTextBoxSelectionChanged(); }));
    revokers.emplace_back([box](const winrt::event_token& t) { box.ContextMenuOpening(t); },
                          box.ContextMenuOpening([this](const auto&, const controls::ContextMenuEventArgs& args) {
                              if (onTextBoxContextMenuOpening()) {
                                  args.Handled(true);
                              }
                          }));
    revokers.emplace_back([box](const winrt::event_token& t) { box.BeforeTextChanging(t); },
                          box.BeforeTextChanging([this](const auto&, const auto&) { onTextBoxBeforeTextChanging(); }));
    revokers.emplace_back([box](const winrt::event_token& t) { box.TextChanging(t); },
                          box.TextChanging([this](const auto&, const auto&) { onTextBoxTextChanging(); }));
    revokers.emplace_back([box](const winrt::event_token& t) { box.TextChanged(t); },
                          box.TextChanged([this](const auto&, const auto&) { onTextBoxTextChanged(); }));
    revokers.emplace_back(
        [box](const winrt::event_token& t) { box.TextCompositionStarted(t); },
        box.TextCompositionStarted([this](const auto&, const auto&) { onTextBoxTextCompositionStarted(); }));
    revokers.emplace_back(
        [box](const winrt::event_token& t) { box.TextCompositionChanged(t); },
        box.TextCompositionChanged([this](const auto&, const controls::TextCompositionChangedEventArgs& args) {
            onTextBoxTextCompositionChanged(args.StartIndex(), args.Length());
        }));
    revokers.emplace_back(
        [box](const winrt::event_token& t) { box.TextCompositionEnded(t); },
        box.TextCompositionEnded([this](const auto&, const controls::TextCompositionEndedEventArgs& args) {
            int32_t start = 0;
            int32_t length = 0;
            try {
                start = args.StartIndex();
                length = args.Length();
            } catch (...) {
                // The composition is over however its end was reported.
                composing = false;
                compositionRange = {-1, -1};
                throw;
            }
            onTextBoxTextCompositionEnded(start, length);
        }));
}

void EditableText::destroyTextBox() {
    if (hostWindow != nullptr) {
        if (Win32Window* window = editablePlatformWindow(getView())) {
            window->removeXamlElement(hostWindow);
        }
        hostWindow = nullptr;
    }
    if (platform->textBox) {
        for (const auto& [revoke, token] : platform->eventRevokers) {
            revoke(token);
        }
        platform->textBox = controls::TextBox(nullptr);
    }
    textBoxLoaded = false;
}

void EditableText::ensureTextBoxHost() {
    if (getView() != nullptr && hostWindow == nullptr) {
        attachTextBoxHost();
    }
}

void EditableText::attachTextBoxHost() {
    if (hostWindow != nullptr || !platform->border) {
        return;
    }
    FrameView* frame = editablePlatformView(getView());
    auto* window = dynamic_cast<Win32Window*>(frame);
    if (window == nullptr) {
        return;
    }
    hostWindow = window->addXamlElement(platform->border, nullptr);
    if (auto* adapterView = dynamic_cast<AlertBoxAdapterView*>(frame)) {
        if (TouchKeyboardDetector* detector = adapterView->getTouchKeyboardDetector()) {
            touchKeyboardDetector = detector;
            detector->addListener(this, false);
        }
    }
}

void EditableText::unregisterTouchKeyboardListener() {
    if (touchKeyboardDetector != nullptr) {
        touchKeyboardDetector->removeListener(this);
        touchKeyboardDetector = nullptr;
    }
}

void EditableText::detachTextBoxHost() {
    unregisterTouchKeyboardListener();
    if (hostWindow != nullptr) {
        if (Win32Window* window = editablePlatformWindow(getView())) {
            window->removeXamlElement(hostWindow);
        }
        hostWindow = nullptr;
    }
}

// Placement of the host window, in physical pixels of the GL view window.

void EditableText::updateTextBoxPosition() {
    ensureTextBoxHost();
    if (hostWindow == nullptr || !IsWindow(hostWindow)) {
        return;
    }
    const float s = GlState::hasInstance() ? GlState::getInstance()->getScreenScale() : 1.0f;
    const Vector p = getTextBoxPosition();
    SetWindowPos(hostWindow, nullptr, static_cast<int>(std::lround(s * p.x)), static_cast<int>(std::lround(s * p.y)),
                 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

void EditableText::updateTextBoxSize() {
    ensureTextBoxHost();
    if (hostWindow == nullptr || !IsWindow(hostWindow)) {
        return;
    }
    const float s = GlState::hasInstance() ? GlState::getInstance()->getScreenScale() : 1.0f;
    const Vector z = getTextBoxSize();
    SetWindowPos(hostWindow, nullptr, 0, 0, static_cast<int>(std::lround(s * z.x)),
                 static_cast<int>(std::lround(s * z.y)), SWP_NOZORDER | SWP_NOMOVE);
}

void EditableText::updateTextBoxVisibility() {
    ensureTextBoxHost();
    if (hostWindow == nullptr || !IsWindow(hostWindow) || !textBoxLoaded) {
        return;
    }
    SetLastError(0);
    ShowWindow(hostWindow, textBoxActive ? SW_SHOW : SW_HIDE);
    GetLastError();
}

void EditableText::requestScrollRestore() {
    ensureTextBoxHost();
    if (isScrollable()) {
        scrollRestorePending = true;
    }
}

// Focus.

void EditableText::focusTextBox() {
    ensureTextBoxHost();
    if (!platform->textBox) {
        return;
    }
    if (!textBoxLoaded) {
        focusPending = true;
        return;
    }
    SetFocus(hostWindow);
    try {
        platform->textBox.Focus(xaml::FocusState::Programmatic);
    } catch (const winrt::hresult_error& error) {
        throw textBoxFailure(error, kErrorInvalidState, U"Failed to focus the control: ");
    }
    try {
        touchKeyboardShownByControl = winrt::Windows::UI::ViewManagement::InputPane::GetForCurrentView().TryShow();
    } catch (const winrt::hresult_error& error) {
        throw textBoxFailure(error, kErrorInvalidState, U"Failed to show the on-screen keyboard: ");
    }
}

void EditableText::releaseTextBoxFocus() {
    if (focusPending) {
        focusPending = false;
        return;
    }
    if (touchKeyboardShownByControl) {
        touchKeyboardShownByControl = false;
        try {
            winrt::Windows::UI::ViewManagement::InputPane::GetForCurrentView().TryHide();
        } catch (const winrt::hresult_error&) {
            // The keyboard goes away with the focus anyway.
        }
    }
    FrameView* frame = editablePlatformView(getView());
    SetFocus(frame != nullptr ? frame->getWindow() : nullptr);
}

// Text and selection written by the control.

void EditableText::updateTextBoxText() {
    ensureTextBoxHost();
    if (!platform->textBox) {
        return;
    }
    try {
        setTextBoxText(getText().toWString(), -1, -1);
    } catch (const winrt::hresult_error& error) {
        throw textBoxFailure(error, kErrorInvalidState, U"Failed to set the text to the control: ");
    }
}

void EditableText::setTextBoxText(const std::u16string& value, int newStart, int newLength) {
    if (!platform->textBox) {
        return;
    }
    const bool saved = settingTextBoxText;
    settingTextBoxText = true;
    FinallyScope restore([this, saved] { settingTextBoxText = saved; });
    const controls::TextBox& box = platform->textBox;
    const std::u16string old = box.Text();
    const auto [a, b] = clampTextBoxUnits(box.SelectionStart(), box.SelectionLength(), static_cast<int32_t>(old.size()));
    const int32_t n = static_cast<int32_t>(value.size());
    if (newStart != -1 && newLength != -1) {
        pendingSelection = {newStart, newLength};
    } else if (n < a + b) {
        pendingSelection = {n, 0};
    } else if ((a > 0 || b > 0) && value != old) {
        pendingSelection = {a, b};
    }
    if (pendingSelection.first != -1 && pendingSelection.second != -1) {
        pendingSelection.first = std::min(pendingSelection.first, n);
        if (pendingSelection.first + pendingSelection.second > n) {
            pendingSelection.second = n - pendingSelection.first;
        }
    }
    box.Text(value);
}

void EditableText::setSelection(int start, int end) {
    ensureTextBoxHost();
    if (!platform->textBox) {
        return;
    }
    const String& value = getText();
    const int n = static_cast<int>(value.size());
    std::pair<int, int> units{0, 0};
    if (0 <= start && start <= end && end <= n && n > 0) {
        units = EditableTextChange::utf16RangeFromCodePoints(value, start, end - start);
    }
    if (selectionChangingDepth <= 0) {
        try {
            platform->textBox.Select(units.first, units.second);
        } catch (const winrt::hresult_error&) {
            // The text box keeps its selection.
        }
    } else {
        // A selection change is running; its end applies this one.
        pendingSelection = units;
    }
}

// Properties pushed to the text box; a refusal leaves the text box as it was.

void EditableText::applyTextAlignment() {
    ensureTextBoxHost();
    if (!platform->textBox) {
        return;
    }
    xaml::TextAlignment alignment = xaml::TextAlignment::Center;
    if (getHorizontalAlignment() == kHorizontalAlignmentLeft) {
        alignment = xaml::TextAlignment::Left;
    } else if (getHorizontalAlignment() == kHorizontalAlignmentRight) {
        alignment = xaml::TextAlignment::Right;
    }
    try {
        platform->textBox.TextAlignment(alignment);
    } catch (const winrt::hresult_error&) {
    }
}

void EditableText::applyEnabled() {
    ensureTextBoxHost();
    if (!platform->textBox) {
        return;
    }
    try {
        platform->textBox.IsEnabled(isEnabled());
    } catch (const winrt::hresult_error&) {
    }
}

void EditableText::applyTextColor() {
    ensureTextBoxHost();
    if (!platform->textBox) {
        return;
    }
    try {
        platform->textBox.Foreground(xaml::Media::SolidColorBrush(textBoxBrushColor(getEffectiveTextColor())));
    } catch (const winrt::hresult_error&) {
    }
}

void EditableText::applyFont() {
    ensureTextBoxHost();
    if (!platform->textBox) {
        return;
    }
    try {
        const FontFaceRecord* record = findFont(getFontName());
        if (record == nullptr) {
            record = findFont(getDefaultFontName());
        }
        if (record == nullptr) {
            return;
        }
        platform->textBox.FontFamily(xaml::Media::FontFamily(record->familyName.toWString()));
        platform->textBox.FontWeight(winrt::Windows::UI::Text::FontWeight{record->weight});
        platform->textBox.FontStyle(static_cast<winrt::Windows::UI::Text::FontStyle>(record->style));
    } catch (const winrt::hresult_error&) {
    } catch (const Exception&) {
        // Without a catalogue entry the text box keeps its font.
    }
}

void EditableText::applyFontSize() {
    ensureTextBoxHost();
    if (!platform->textBox) {
        return;
    }
    try {
        platform->textBox.FontSize(getFontSize());
    } catch (const winrt::hresult_error&) {
    }
}

void EditableText::applyAlpha() {
    ensureTextBoxHost();
    if (!platform->textBox) {
        return;
    }
    try {
        platform->textBox.Opacity(getAlpha());
    } catch (const winrt::hresult_error&) {
    }
}

void EditableText::applyBackgroundColor() {
    ensureTextBoxHost();
    if (!platform->textBox || !platform->border) {
        return;
    }
    try {
        const xaml::Media::SolidColorBrush brush(textBoxBrushColor(getBackgroundColor()));
        platform->border.Background(brush);
        platform->textBox.Background(brush);
    } catch (const winrt::hresult_error&) {
    }
}

void EditableText::applyKeyboardType() {
    updateInputScope();
}

void EditableText::applyReturnKeyType() {
    updateInputScope();
}

void EditableText::updateInputScope() {
    ensureTextBoxHost();
    if (!platform->textBox) {
        return;
    }
    using xaml::Input::InputScopeNameValue;
    InputScopeNameValue value = InputScopeNameValue::Default;
    switch (getKeyboardType()) {
        case kKeyboardDefault:
            value = getReturnKeyType() == kReturnKeySearch ? InputScopeNameValue::Search : InputScopeNameValue::Default;
            break;
        case kKeyboardNumericPin:
            value = InputScopeNameValue::NumericPin;
            break;
        case kKeyboardNumber:
            value = InputScopeNameValue::Number;
            break;
        case kKeyboardEmail:
            value = InputScopeNameValue::EmailSmtpAddress;
            break;
        case kKeyboardUrl:
            value = InputScopeNameValue::Url;
            break;
        case kKeyboardTelephone:
            value = InputScopeNameValue::TelephoneNumber;
            break;
        default:
            break;
    }
    try {
        xaml::Input::InputScopeName name;
        name.NameValue(value);
        xaml::Input::InputScope scope;
        scope.Names().Append(name);
        platform->textBox.InputScope(scope);
    } catch (const winrt::hresult_error&) {
    }
}

void EditableText::setTextBoxPadding(int left, int top, int right, int bottom) {
    const std::array<int32_t, 4> value{top, right, bottom, left};
    if (value == textBoxPadding) {
        return;
    }
    textBoxPadding = value;
    ensureTextBoxHost();
    if (!platform->textBox) {
        return;
    }
    try {
        platform->textBox.Padding(xaml::Thickness{static_cast<double>(left), static_cast<double>(top),
                                                  static_cast<double>(right), static_cast<double>(bottom)});
    } catch (const winrt::hresult_error&) {
    }
}

void EditableText::removeColorAnimationsFromVisualStates() {
    if (!platform->textBox) {
        return;
    }
    try {
        const controls::TextBox& box = platform->textBox;
        if (xaml::Media::VisualTreeHelper::GetChildrenCount(box) <= 0) {
            return;
        }
        auto panel = xaml::Media::VisualTreeHelper::GetChild(box, 0).try_as<controls::Panel>();
        if (!panel) {
            return;
        }
        const auto groups = xaml::VisualStateManager::GetVisualStateGroups(panel);
        const uint32_t groupCount = groups.Size();
        for (uint32_t g = 0; g < groupCount; ++g) {
            const auto states = groups.GetAt(g).States();
            const uint32_t stateCount = states.Size();
            for (uint32_t s = 0; s < stateCount; ++s) {
                const xaml::VisualState state = states.GetAt(s);
                const std::u16string name = state.Name();
                if (name != u"PointerOver" && name != u"Focused") {
                    continue;
                }
                const auto storyboard = state.Storyboard();
                if (!storyboard) {
                    continue;
                }
                const auto timelines = storyboard.Children();
                uint32_t i = 0;
                while (i < timelines.Size()) {
                    const std::u16string property =
                        xaml::Media::Animation::Storyboard::GetTargetProperty(timelines.GetAt(i));
                    if (property == u"Background" || property == u"Foreground" || property == u"RequestedTheme") {
                        timelines.RemoveAt(i);
                    } else {
                        ++i;
                    }
                }
            }
        }
    } catch (const winrt::hresult_error&) {
        // The template keeps its animations; the control's colours still apply outside them.
    }
}

void EditableText::readScrollRatio(float ratio[2]) {
    ratio[0] = 0.0f;
    ratio[1] = 0.0f;
    if (!platform->textBox) {
        return;
    }
    const controls::ScrollViewer viewer = findTextBoxScrollViewer(platform->textBox);
    if (!viewer) {
        return;
    }
    const double w = viewer.ViewportWidth();
    const double h = viewer.ViewportHeight();
    const double extentW = viewer.ExtentWidth();
    const double extentH = viewer.ExtentHeight();
    const double x = viewer.HorizontalOffset();
    const double y = viewer.VerticalOffset();
    if (w > 0.0 && extentW > 0.0 && w < extentW) {
        ratio[0] = static_cast<float>(x / (extentW - w));
    }
    if (h > 0.0 && extentH > 0.0 && h < extentH) {
        ratio[1] = static_cast<float>(y / (extentH - h));
    }
}

// Keys.

void EditableText::handleTextBoxKeyDown(EditableTextKeyEvent& event) {
    const int32_t key = event.virtualKey;
    if (composing) {
        if (key == kTextBoxKeyEnter) {
            enterKeyDown = false;
        }
        return;
    }
    if (key == kTextBoxKeyTab) {
        // The screen moves the focus; the text box never gets a tab character.
        event.handled = true;
        SetLastError(0);
        const int16_t state = GetKeyState(static_cast<int>(VK_SHIFT));
        const bool shift = (static_cast<uint16_t>(state) & kTextBoxKeyStateDown) != 0 && GetLastError() == 0;
        sendTabKey(shift);
    } else if (key == kTextBoxKeyEnter) {
        enterKeyDown = true;
    } else if (key == kTextBoxKeyEscape) {
        requestEndEditing();
    }
}

void EditableText::handleTextBoxKeyUp(EditableTextKeyEvent& event) {
    const int32_t key = event.virtualKey;
    if (key != kTextBoxKeyEnter) {
        return;
    }
    const bool wasDown = enterKeyDown;
    enterKeyDown = false;
    // The Enter that commits a composition went down while composing and sends nothing.
    if (!composing && wasDown) {
        sendEnterKey();
    }
}

void EditableText::onTextBoxKeyDown(EditableTextKeyEvent& event) {
    try {
        handleTextBoxKeyDown(event);
    } catch (const winrt::hresult_error& error) {
        reportTextBoxError(error, U"Failed to handle the key down event: ");
    } catch (const Exception& exception) {
        reportEditableException(exception);
    } catch (const std::bad_alloc& error) {
        reportEditableException(Exception(error));
    }
}

void EditableText::onTextBoxKeyUp(EditableTextKeyEvent& event) {
    try {
        handleTextBoxKeyUp(event);
    } catch (const winrt::hresult_error& error) {
        reportTextBoxError(error, U"Failed to handle the key up event: ");
    } catch (const Exception& exception) {
        reportEditableException(exception);
    } catch (const std::bad_alloc& error) {
        reportEditableException(Exception(error));
    }
}

// Text box events.

void EditableText::onTextBoxLoaded() {
    removeColorAnimationsFromVisualStates();
    textBoxLoaded = true;
    updateTextBoxVisibility();
    if (focusPending) {
        focusPending = false;
        focusTextBox();
    }
}

void EditableText::onTextBoxGotFocus() {
    try {
        startEditing();
    } catch (const Exception& exception) {
        reportEditableException(exception);
    } catch (const std::bad_alloc& error) {
        reportEditableException(Exception(error));
    }
}

void EditableText::onTextBoxLostFocus() {
    float ratio[2] = {0.0f, 0.0f};
    try {
        readScrollRatio(ratio);
    } catch (const winrt::hresult_error& error) {
        reportTextBoxError(error, U"Failed to get the scroll position: ");
        return;
    }
    try {
        endEditing(ratio);
    } catch (const Exception& exception) {
        reportEditableException(exception);
    } catch (const std::bad_alloc& error) {
        reportEditableException(Exception(error));
    }
}

void EditableText::onTextBoxSizeChanged() {
    if (!scrollRestorePending || !platform->textBox) {
        return;
    }
    try {
        const controls::ScrollViewer viewer = findTextBoxScrollViewer(platform->textBox);
        if (!viewer) {
            return;
        }
        const double w = viewer.ViewportWidth();
        const double h = viewer.ViewportHeight();
        if (w <= 0.0 || h <= 0.0) {
            return;
        }
        const double extentW = viewer.ExtentWidth();
        const double extentH = viewer.ExtentHeight();
        if (w < extentW) {
            viewer.ScrollToHorizontalOffset(getScrollRatio()[0] * (extentW - w));
        }
        if (h < extentH) {
            viewer.ScrollToVerticalOffset(getScrollRatio()[1] * (extentH - h));
        }
        scrollRestorePending = false;
    } catch (const winrt::hresult_error&) {
        // Tried again at the next size change.
    }
}

void EditableText::onTextBoxSelectionChanging(int start, int length) {
    const int32_t depth = selectionChangingDepth;
    selectionChangingDepth = depth + 1;
    try {
        if (depth > 0) {
            updateSelectionFromTextBox();
        }
        if (textBoxActive) {
            return;
        }
        selectionChangingDepth = std::max(0, selectionChangingDepth - 1);
        const std::u16string units = platform->textBox.Text();
        const int32_t n = static_cast<int32_t>(units.size());
        if (start < 0 || length < 0 || start > n || start + length > n) {
            selectionStart = 0;
            selectionLength = 0;
            return;
        }
        const auto [s, l] = EditableTextChange::codePointRangeFromUtf16(units, start, length);
        selectionStart = s;
        selectionLength = l;
    } catch (const winrt::hresult_error&) {
        // The selection stays as the control last read it.
    }
}

void EditableText::onTextBoxSelectionChanged() {
    if (selectionChangingDepth <= 0) {
        selectionChangingDepth = 0;
        return;
    }
    selectionChangingDepth = std::max(0, selectionChangingDepth - 1);
    try {
        updateSelectionFromTextBox();
    } catch (const winrt::hresult_error& error) {
        reportTextBoxError(error, U"Failed to get the current selection range: ");
    }
}

void EditableText::updateSelectionFromTextBox() {
    if (!platform->textBox) {
        return;
    }
    const controls::TextBox& box = platform->textBox;
    const int32_t a = box.SelectionStart();
    const int32_t b = box.SelectionLength();
    if (pendingSelection.first != -1 && pendingSelection.second != -1 &&
        (pendingSelection.first != a || pendingSelection.second != b)) {
        const std::pair<int32_t, int32_t> wanted = pendingSelection;
        pendingSelection = {-1, -1};
        // Its selection events come back here.
        box.Select(wanted.first, wanted.second);
        return;
    }
    const std::u16string units = box.Text();
    const auto [u, v] = clampTextBoxUnits(a, b, static_cast<int32_t>(units.size()));
    const auto [s, l] = EditableTextChange::codePointRangeFromUtf16(units, u, v);
    selectionStart = s;
    selectionLength = l;
    pendingSelection = {-1, -1};
}

void EditableText::onTextBoxBeforeTextChanging() {
    if (settingTextBoxText || composing || !platform->textBox) {
        return;
    }
    std::u16string current;
    try {
        current = platform->textBox.Text();
    } catch (const winrt::hresult_error& error) {
        reportTextBoxError(error, U"Failed to get the current text: ");
        return;
    }
    platform->textBoxTextCache = current;
    // Brings the control up to date with what reached the text box without a change event.
    const String value = textFromTextBoxString(current);
    if (value != getText()) {
        TextControlBase::setText(value);
        if (!(inputValidator && inputValidator->onTextChanged(this, getText()))) {
            notifyTextChanged(getText());
        }
    }
}

void EditableText::onTextBoxTextChanging() {
    if (settingTextBoxText || composing || !platform->textBox) {
        return;
    }
    try {
        const controls::TextBox& box = platform->textBox;
        const std::u16string units = box.Text();
        const String newText = textFromTextBoxString(units);
        if (newText == getText()) {
            return;
        }
        const auto [a, b] = clampTextBoxUnits(box.SelectionStart(), box.SelectionLength(), static_cast<int32_t>(units.size()));
        const auto [newStart, newLength] = EditableTextChange::codePointRangeFromUtf16(units, a, b);
        int start = 0;
        int length = 0;
        String inserted;
        EditableTextChange::checkChangingTextNoIme(getText(), selectionStart, selectionLength, newText, newStart,
                                                   newLength, &start, &length, &inserted);
        const String before = getText();
        if ((!inputValidator || inputValidator->isAcceptableChange(this, start, length, inserted)) &&
            notifyChanging(start, length, inserted)) {
            return;
        }
        // Refused: the text box goes back to the text and selection from before the change,
        // unless a listener has set a text of its own meanwhile.
        if (getText() == before) {
            const std::u16string previous = platform->textBoxTextCache;
            const auto [u, v] = EditableTextChange::utf16RangeFromCodePoints(String(previous), selectionStart,
                                                                              selectionLength);
            setTextBoxText(previous, u, v);
        }
    } catch (const winrt::hresult_error& error) {
        reportTextBoxError(error, U"Failed to check the changing text: ");
    }
}

void EditableText::onTextBoxTextChanged() {
    if (settingTextBoxText || composing || !platform->textBox) {
        return;
    }
    try {
        const String value = textFromTextBoxString(platform->textBox.Text());
        if (value == getText()) {
            return;
        }
        TextControlBase::setText(value);
        if (!(inputValidator && inputValidator->onTextChanged(this, getText()))) {
            notifyTextChanged(getText());
        }
    } catch (const winrt::hresult_error& error) {
        reportTextBoxError(error, U"Failed to get the new text: ");
    }
}

void EditableText::onTextBoxTextCompositionStarted() {
    composing = true;
    compositionRange = {-1, -1};
    if (!platform->textBox) {
        return;
    }
    const controls::TextBox& box = platform->textBox;
    try {
        platform->textBoxTextCache = box.Text();
        const int32_t start = box.SelectionStart();
        compositionStartSelection = {start, box.SelectionLength()};
    } catch (const winrt::hresult_error& error) {
        reportTextBoxError(error, U"Failed to get the current text: ");
    }
}

void EditableText::onTextBoxTextCompositionChanged(int start, int length) {
    // With a validator the composition is examined once, at its end.
    if (inputValidator) {
        compositionRange = {start, length};
        return;
    }
    checkCompositionText(start, length);
}

void EditableText::onTextBoxTextCompositionEnded(int start, int length) {
    FinallyScope finished([this] {
        composing = false;
        compositionRange = {-1, -1};
    });
    if (inputValidator) {
        checkCompositionText(compositionRange.first, compositionRange.second);
    } else {
        checkCompositionText(start, length);
    }
}

void EditableText::checkCompositionText(int start, int length) {
    if (!composing || !platform->textBox) {
        return;
    }
    try {
        const std::u16string units = platform->textBox.Text();
        const String newText = textFromTextBoxString(units);
        const int32_t n = static_cast<int32_t>(units.size());
        const int32_t s = std::min(std::max(start, 0), n);
        const int32_t l = std::min(std::max(length, 0), n - s);
        const auto [codeStart, codeLength] = EditableTextChange::codePointRangeFromUtf16(units, s, l);
        if (newText == getText()) {
            return;
        }
        int editStart = 0;
        int editLength = 0;
        String inserted;
        EditableTextChange::checkChangingTextIme(getText(), newText, codeStart, codeLength, &editStart, &editLength,
                                                 &inserted);
        const String before = getText();
        if ((!inputValidator || inputValidator->isAcceptableChange(this, editStart, editLength, inserted)) &&
            notifyChanging(editStart, editLength, inserted)) {
            TextControlBase::setText(newText);
            if (!(inputValidator && inputValidator->onTextChanged(this, getText()))) {
                notifyTextChanged(getText());
            }
        } else if (getText() == before) {
            setTextBoxText(platform->textBoxTextCache, compositionStartSelection.first,
                           compositionStartSelection.second);
        }
    } catch (const winrt::hresult_error& error) {
        reportTextBoxError(error, U"Failed to check the composition text: ");
    }
}

}  // namespace brelo
