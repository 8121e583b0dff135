#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "compat/win32/Window.h"
#include "compat/winrt/UIColor.h"

// The few Windows Runtime XAML objects the platform layer hosts in XAML islands, as a
// small retained object model: elements with their properties, panels, a progress ring,
// a text block, a progress bar, a border and the editable text box with its template
// (a grid holding its scroll viewer, visual states with colour animations), with a
// measure and layout pass of their own. An island (DesktopWindowXamlSource) is a child
// window of its host; a display back end shows its content natively
// (XamlIslandPresenter), headless the objects are a record that tests read and a text
// box that tests type into (compat::winrt::typeText and its neighbours). Objects are
// references: copies share one object, as projections do. Every call throws
// winrt::hresult_error while a test makes XAML fail (compat::winrt).
//
// Events: text, selection, key, composition and context-menu events are raised
// synchronously by the change that causes them; Loaded, SizeChanged, GotFocus and
// LostFocus are queued on the island and delivered from its window's message (pump the
// thread's queue, or compat::winrt::dispatchXamlEvents), as the runtime raises them
// after its layout pass.

// X11's headers define None as a macro; the runtime's enumerators of that name win here.
#pragma push_macro("None")
#undef None

namespace compat::winrt {
struct XamlNode;
// Throws hresult_error while a failure is set for every call or for this member
// ("TextBox.Text", "ScrollViewer.ViewportWidth", ...).
void checkXamlCall(const char* member);
}  // namespace compat::winrt

namespace winrt {

struct event_token {
    int64_t value = 0;
    bool operator==(const event_token& other) const { return value == other.value; }
};

}  // namespace winrt

namespace winrt::Windows::Foundation {

struct Size {
    float Width = 0.0f;
    float Height = 0.0f;
};

// The root of every runtime object handle here: a reference to one object of the model.
class IInspectable {
public:
    IInspectable() = default;
    IInspectable(std::nullptr_t) {}
    explicit IInspectable(std::shared_ptr<compat::winrt::XamlNode> node) : node(std::move(node)) {}
    explicit operator bool() const { return node != nullptr; }
    bool operator==(const IInspectable& other) const { return node == other.node; }

    // The same object under another class; empty when it is not one.
    template <class T>
    T try_as() const {
        T result{nullptr};
        if (node && T::accepts(*node)) {
            static_cast<IInspectable&>(result).node = node;
        }
        return result;
    }
    template <class T>
    T as() const {
        T result = try_as<T>();
        if (!result) {
            throwNoInterface();
        }
        return result;
    }
    static bool accepts(const compat::winrt::XamlNode&) { return true; }

    const std::shared_ptr<compat::winrt::XamlNode>& getNode() const { return node; }

protected:
    [[noreturn]] static void throwNoInterface();

    std::shared_ptr<compat::winrt::XamlNode> node;
};

// A boxed runtime value; only the unsigned 64-bit kind is used here (element tags).
class PropertyValue {
public:
    static IInspectable CreateUInt64(uint64_t value);
};

template <class TSender, class TArgs>
using TypedEventHandler = std::function<void(const TSender&, const TArgs&)>;

}  // namespace winrt::Windows::Foundation

namespace winrt {

// The value inside a boxed runtime value; throws hresult_error(E_NOINTERFACE) for an
// object that is no such value.
template <class T>
T unbox_value(const Windows::Foundation::IInspectable& value);
template <>
uint64_t unbox_value<uint64_t>(const Windows::Foundation::IInspectable& value);

}  // namespace winrt

namespace winrt::Windows::Foundation::Collections {

// A runtime vector of handles; copies share the items.
template <class T>
class IVector {
public:
    IVector() : items(std::make_shared<std::vector<T>>()) {}
    IVector(std::nullptr_t) {}
    explicit operator bool() const { return items != nullptr; }

    uint32_t Size() const {
        compat::winrt::checkXamlCall("IVector.Size");
        return static_cast<uint32_t>(items->size());
    }
    T GetAt(uint32_t index) const {
        compat::winrt::checkXamlCall("IVector.GetAt");
        if (index >= items->size()) {
            outOfBounds();
        }
        return (*items)[index];
    }
    void RemoveAt(uint32_t index) const {
        compat::winrt::checkXamlCall("IVector.RemoveAt");
        if (index >= items->size()) {
            outOfBounds();
        }
        items->erase(items->begin() + index);
    }
    void Append(const T& value) const {
        compat::winrt::checkXamlCall("IVector.Append");
        items->push_back(value);
    }
    void Clear() const {
        compat::winrt::checkXamlCall("IVector.Clear");
        items->clear();
    }
    // The items without a runtime call, for the stand-in's own readers and builders.
    const std::vector<T>& getItems() const { return *items; }
    std::vector<T>& editItems() const { return *items; }

private:
    [[noreturn]] static void outOfBounds();

    std::shared_ptr<std::vector<T>> items;
};

// E_BOUNDS, as the runtime's vectors answer an index past the end.
[[noreturn]] void throwOutOfBounds();

template <class T>
void IVector<T>::outOfBounds() {
    throwOutOfBounds();
}

}  // namespace winrt::Windows::Foundation::Collections

namespace winrt::Windows::System {

// Values of the platform's virtual keys (the Win32 VK_ values).
enum class VirtualKey : int32_t {
    None = 0,
    Back = 8,
    Tab = 9,
    Enter = 13,
    Shift = 16,
    Control = 17,
    Menu = 18,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Delete = 46,
    Number0 = 48,
    A = 65,
    Z = 90,
};

}  // namespace winrt::Windows::System

namespace winrt::Windows::UI {

struct Colors {
    static Color Black() { return Color{255, 0, 0, 0}; }
    static Color White() { return Color{255, 255, 255, 255}; }
};

}  // namespace winrt::Windows::UI

namespace winrt::Windows::UI::Text {

struct FontWeight {
    uint16_t Weight = 400;
};

enum class FontStyle : int32_t { Normal = 0, Oblique = 1, Italic = 2 };

}  // namespace winrt::Windows::UI::Text

namespace winrt::Windows::UI::ViewManagement {

// The on-screen (touch) keyboard of the current view. No touch keyboard exists here by
// itself: a test makes one available (compat::winrt::setTouchKeyboardAvailable); showing
// it shows the input pane of compat/win32, whose listeners hear it.
class InputPane {
public:
    InputPane(std::nullptr_t) {}
    static InputPane GetForCurrentView();
    explicit operator bool() const { return valid; }
    // IInputPane2: true when the keyboard is (or was already) shown or hidden.
    bool TryShow() const;
    bool TryHide() const;

private:
    InputPane() : valid(true) {}

    bool valid = false;
};

}  // namespace winrt::Windows::UI::ViewManagement

namespace winrt::Windows::UI::Xaml {

enum class Visibility : int32_t { Visible = 0, Collapsed = 1 };
enum class TextTrimming : int32_t { None = 0, CharacterEllipsis = 1, WordEllipsis = 2 };
enum class HorizontalAlignment : int32_t { Left = 0, Center = 1, Right = 2, Stretch = 3 };
enum class VerticalAlignment : int32_t { Top = 0, Center = 1, Bottom = 2, Stretch = 3 };
enum class TextAlignment : int32_t {
    Center = 0,
    Left = 1,
    Start = 1,
    Right = 2,
    End = 2,
    Justify = 3,
    DetectFromContent = 4,
};
enum class TextWrapping : int32_t { NoWrap = 1, Wrap = 2, WrapWholeWords = 3 };
enum class FocusState : int32_t { Unfocused = 0, Pointer = 1, Keyboard = 2, Programmatic = 3 };

struct Thickness {
    double Left = 0.0;
    double Top = 0.0;
    double Right = 0.0;
    double Bottom = 0.0;
};

class DependencyObject : public Foundation::IInspectable {
public:
    using IInspectable::IInspectable;
    DependencyObject() = default;
};

namespace Media {

class SolidColorBrush {
public:
    SolidColorBrush() = default;
    explicit SolidColorBrush(UI::Color value) : color(value) {}
    UI::Color Color() const { return color; }

private:
    UI::Color color;
};

class FontFamily {
public:
    FontFamily(std::nullptr_t) {}
    explicit FontFamily(std::u16string familyName) : name(std::make_shared<std::u16string>(std::move(familyName))) {}
    explicit operator bool() const { return name != nullptr; }
    std::u16string Source() const { return name ? *name : std::u16string(); }

private:
    std::shared_ptr<std::u16string> name;
};

namespace Animation {

// One animation of a visual state: the property it animates and the colour it gives.
class Timeline {
public:
    struct Data {
        std::u16string targetName;
        std::u16string targetProperty;
        UI::Color value;
    };
    Timeline(std::nullptr_t) {}
    explicit Timeline(std::shared_ptr<Data> data) : data(std::move(data)) {}
    explicit operator bool() const { return data != nullptr; }
    const std::shared_ptr<Data>& getData() const { return data; }

private:
    std::shared_ptr<Data> data;
};

class Storyboard {
public:
    Storyboard();
    Storyboard(std::nullptr_t) : children(nullptr) {}
    explicit operator bool() const { return static_cast<bool>(children); }
    Foundation::Collections::IVector<Timeline> Children() const;
    static std::u16string GetTargetProperty(const Timeline& timeline);

private:
    Foundation::Collections::IVector<Timeline> children;
};

}  // namespace Animation

}  // namespace Media

class VisualState {
public:
    struct Data {
        std::u16string name;
        Media::Animation::Storyboard storyboard{nullptr};
    };
    VisualState(std::nullptr_t) {}
    explicit VisualState(std::shared_ptr<Data> data) : data(std::move(data)) {}
    explicit operator bool() const { return data != nullptr; }
    std::u16string Name() const;
    Media::Animation::Storyboard Storyboard() const;

private:
    std::shared_ptr<Data> data;
};

class VisualStateGroup {
public:
    VisualStateGroup(std::nullptr_t) : states(nullptr) {}
    VisualStateGroup(std::u16string name, Foundation::Collections::IVector<VisualState> states)
        : name(std::make_shared<std::u16string>(std::move(name))), states(std::move(states)) {}
    explicit operator bool() const { return name != nullptr; }
    std::u16string Name() const;
    Foundation::Collections::IVector<VisualState> States() const;

private:
    std::shared_ptr<std::u16string> name;
    Foundation::Collections::IVector<VisualState> states;
};

class RoutedEventArgs {
public:
    RoutedEventArgs() = default;
};

class SizeChangedEventArgs {
public:
    SizeChangedEventArgs(Foundation::Size previous, Foundation::Size current) : previous(previous), current(current) {}
    Foundation::Size PreviousSize() const;
    Foundation::Size NewSize() const;

private:
    Foundation::Size previous;
    Foundation::Size current;
};

using RoutedEventHandler = std::function<void(const Foundation::IInspectable&, const RoutedEventArgs&)>;
using SizeChangedEventHandler = std::function<void(const Foundation::IInspectable&, const SizeChangedEventArgs&)>;

namespace Input {

enum class InputScopeNameValue : int32_t {
    Default = 0,
    Url = 1,
    EmailSmtpAddress = 5,
    Number = 29,
    TelephoneNumber = 32,
    Search = 50,
    NumericPin = 64,
};

class InputScopeName {
public:
    InputScopeName() : value(std::make_shared<InputScopeNameValue>(InputScopeNameValue::Default)) {}
    InputScopeName(std::nullptr_t) {}
    explicit InputScopeName(InputScopeNameValue nameValue) : value(std::make_shared<InputScopeNameValue>(nameValue)) {}
    explicit operator bool() const { return value != nullptr; }
    InputScopeNameValue NameValue() const;
    void NameValue(InputScopeNameValue nameValue) const;

private:
    std::shared_ptr<InputScopeNameValue> value;
};

class InputScope {
public:
    InputScope();
    InputScope(std::nullptr_t) : names(nullptr) {}
    explicit operator bool() const { return static_cast<bool>(names); }
    Foundation::Collections::IVector<InputScopeName> Names() const;

private:
    Foundation::Collections::IVector<InputScopeName> names;
};

// Handled is shared by every copy: the source reads it back after the handlers ran.
class KeyRoutedEventArgs : public RoutedEventArgs {
public:
    struct Data {
        System::VirtualKey key = System::VirtualKey::None;
        bool handled = false;
    };
    explicit KeyRoutedEventArgs(std::shared_ptr<Data> data) : data(std::move(data)) {}
    System::VirtualKey Key() const;
    System::VirtualKey OriginalKey() const;
    bool Handled() const;
    void Handled(bool value) const;

private:
    std::shared_ptr<Data> data;
};

using KeyEventHandler = std::function<void(const Foundation::IInspectable&, const KeyRoutedEventArgs&)>;

}  // namespace Input

class UIElement : public DependencyObject {
public:
    using DependencyObject::DependencyObject;
    UIElement() = default;

    Xaml::Visibility Visibility() const;
    void Visibility(Xaml::Visibility value) const;
    double Opacity() const;
    void Opacity(double value) const;
    // Measures the element and its children within the available size.
    void Measure(Foundation::Size available) const;
    Foundation::Size DesiredSize() const;
    void UpdateLayout() const;

    event_token GotFocus(const RoutedEventHandler& handler) const;
    void GotFocus(const event_token& token) const noexcept;
    event_token LostFocus(const RoutedEventHandler& handler) const;
    void LostFocus(const event_token& token) const noexcept;
    event_token KeyDown(const Input::KeyEventHandler& handler) const;
    void KeyDown(const event_token& token) const noexcept;
    event_token KeyUp(const Input::KeyEventHandler& handler) const;
    void KeyUp(const event_token& token) const noexcept;
};

class FrameworkElement : public UIElement {
public:
    using UIElement::UIElement;
    FrameworkElement() = default;
    double Width() const;
    void Width(double value) const;
    double Height() const;
    void Height(double value) const;
    double MaxWidth() const;
    void MaxWidth(double value) const;
    double MaxHeight() const;
    void MaxHeight(double value) const;
    Thickness Margin() const;
    void Margin(const Thickness& value) const;
    Xaml::HorizontalAlignment HorizontalAlignment() const;
    void HorizontalAlignment(Xaml::HorizontalAlignment value) const;
    Xaml::VerticalAlignment VerticalAlignment() const;
    void VerticalAlignment(Xaml::VerticalAlignment value) const;
    // Any object the element's owner keeps with it.
    Foundation::IInspectable Tag() const;
    void Tag(const Foundation::IInspectable& value) const;
    // The size of the last layout pass of the island showing the element.
    double ActualWidth() const;
    double ActualHeight() const;

    event_token Loaded(const RoutedEventHandler& handler) const;
    void Loaded(const event_token& token) const noexcept;
    event_token SizeChanged(const SizeChangedEventHandler& handler) const;
    void SizeChanged(const event_token& token) const noexcept;
};

class VisualStateManager {
public:
    // The groups of the element's template root; empty for other elements.
    static Foundation::Collections::IVector<VisualStateGroup> GetVisualStateGroups(const FrameworkElement& element);
};

namespace Media {

class VisualTreeHelper {
public:
    static int32_t GetChildrenCount(const DependencyObject& reference);
    static DependencyObject GetChild(const DependencyObject& reference, int32_t childIndex);
};

}  // namespace Media

namespace Controls {

enum class Orientation : int32_t { Vertical = 0, Horizontal = 1 };

class UIElementCollection {
public:
    explicit UIElementCollection(std::shared_ptr<compat::winrt::XamlNode> owner) : owner(std::move(owner)) {}
    void Append(const UIElement& element) const;
    uint32_t Size() const;
    UIElement GetAt(uint32_t index) const;
    void RemoveAt(uint32_t index) const;
    void Clear() const;

private:
    std::shared_ptr<compat::winrt::XamlNode> owner;
};

class Panel : public FrameworkElement {
public:
    Panel(std::nullptr_t) {}
    static bool accepts(const compat::winrt::XamlNode& node);
    Media::SolidColorBrush Background() const;
    void Background(const Media::SolidColorBrush& value) const;
    UIElementCollection Children() const;

protected:
    using FrameworkElement::FrameworkElement;
};

class StackPanel : public Panel {
public:
    // An empty reference; StackPanel(nullptr) is no object either.
    StackPanel();
    StackPanel(std::nullptr_t) : Panel(nullptr) {}
    static bool accepts(const compat::winrt::XamlNode& node);
    Controls::Orientation Orientation() const;
    void Orientation(Controls::Orientation value) const;
    Thickness Padding() const;
    void Padding(const Thickness& value) const;
};

class Grid : public Panel {
public:
    Grid();
    Grid(std::nullptr_t) : Panel(nullptr) {}
    static bool accepts(const compat::winrt::XamlNode& node);
};

class Border : public FrameworkElement {
public:
    Border();
    Border(std::nullptr_t) {}
    static bool accepts(const compat::winrt::XamlNode& node);
    UIElement Child() const;
    void Child(const UIElement& value) const;
    Media::SolidColorBrush Background() const;
    void Background(const Media::SolidColorBrush& value) const;
    Thickness BorderThickness() const;
    void BorderThickness(const Thickness& value) const;
    Thickness Padding() const;
    void Padding(const Thickness& value) const;
};

class ScrollViewer : public FrameworkElement {
public:
    ScrollViewer();
    ScrollViewer(std::nullptr_t) {}
    static bool accepts(const compat::winrt::XamlNode& node);
    double ViewportWidth() const;
    double ViewportHeight() const;
    double ExtentWidth() const;
    double ExtentHeight() const;
    double HorizontalOffset() const;
    double VerticalOffset() const;
    // Clamped to the scrollable range.
    void ScrollToHorizontalOffset(double offset) const;
    void ScrollToVerticalOffset(double offset) const;
};

class Control : public FrameworkElement {
public:
    Control(std::nullptr_t) {}
    static bool accepts(const compat::winrt::XamlNode& node);
    // False when the control cannot take the focus (not in a loaded island, disabled or
    // collapsed).
    bool Focus(FocusState value) const;
    Xaml::FocusState FocusState() const;
    bool IsEnabled() const;
    void IsEnabled(bool value) const;
    Media::SolidColorBrush Foreground() const;
    void Foreground(const Media::SolidColorBrush& value) const;
    Media::SolidColorBrush Background() const;
    void Background(const Media::SolidColorBrush& value) const;
    Media::FontFamily FontFamily() const;
    void FontFamily(const Media::FontFamily& value) const;
    double FontSize() const;
    void FontSize(double value) const;
    Text::FontWeight FontWeight() const;
    void FontWeight(const Text::FontWeight& value) const;
    Text::FontStyle FontStyle() const;
    void FontStyle(Text::FontStyle value) const;
    Thickness Padding() const;
    void Padding(const Thickness& value) const;
    Thickness BorderThickness() const;
    void BorderThickness(const Thickness& value) const;

protected:
    using FrameworkElement::FrameworkElement;
};

// Cancel is shared by every copy of an argument object, as Handled is.
class TextBoxBeforeTextChangingEventArgs {
public:
    struct Data {
        std::u16string newText;
        bool cancel = false;
    };
    explicit TextBoxBeforeTextChangingEventArgs(std::shared_ptr<Data> data) : data(std::move(data)) {}
    std::u16string NewText() const;
    bool Cancel() const;
    void Cancel(bool value) const;

private:
    std::shared_ptr<Data> data;
};

class TextBoxTextChangingEventArgs {
public:
    explicit TextBoxTextChangingEventArgs(bool contentChanging) : contentChanging(contentChanging) {}
    bool IsContentChanging() const;

private:
    bool contentChanging;
};

class TextChangedEventArgs : public RoutedEventArgs {};

class TextBoxSelectionChangingEventArgs {
public:
    struct Data {
        int32_t selectionStart = 0;
        int32_t selectionLength = 0;
        bool cancel = false;
    };
    explicit TextBoxSelectionChangingEventArgs(std::shared_ptr<Data> data) : data(std::move(data)) {}
    int32_t SelectionStart() const;
    int32_t SelectionLength() const;
    bool Cancel() const;
    void Cancel(bool value) const;

private:
    std::shared_ptr<Data> data;
};

// StartIndex and Length of the composition, in UTF-16 units of the text.
class TextCompositionStartedEventArgs {
public:
    TextCompositionStartedEventArgs(int32_t start, int32_t length) : start(start), length(length) {}
    int32_t StartIndex() const;
    int32_t Length() const;

private:
    int32_t start;
    int32_t length;
};

class TextCompositionChangedEventArgs {
public:
    TextCompositionChangedEventArgs(int32_t start, int32_t length) : start(start), length(length) {}
    int32_t StartIndex() const;
    int32_t Length() const;

private:
    int32_t start;
    int32_t length;
};

class TextCompositionEndedEventArgs {
public:
    TextCompositionEndedEventArgs(int32_t start, int32_t length) : start(start), length(length) {}
    int32_t StartIndex() const;
    int32_t Length() const;

private:
    int32_t start;
    int32_t length;
};

class ContextMenuEventArgs : public RoutedEventArgs {
public:
    struct Data {
        bool handled = false;
    };
    explicit ContextMenuEventArgs(std::shared_ptr<Data> data) : data(std::move(data)) {}
    bool Handled() const;
    void Handled(bool value) const;

private:
    std::shared_ptr<Data> data;
};

class TextBox;

using TextChangedEventHandler = std::function<void(const Foundation::IInspectable&, const TextChangedEventArgs&)>;
using ContextMenuOpeningEventHandler =
    std::function<void(const Foundation::IInspectable&, const ContextMenuEventArgs&)>;

// The editable text box. Positions are UTF-16 units; lines are separated by carriage
// returns, as the platform's box keeps them: a line feed put in becomes one.
class TextBox : public Control {
public:
    TextBox();
    TextBox(std::nullptr_t) : Control(nullptr) {}
    static bool accepts(const compat::winrt::XamlNode& node);

    std::u16string Text() const;
    // A new text puts the caret at the start and raises BeforeTextChanging, TextChanging,
    // SelectionChanging, SelectionChanged and TextChanged.
    void Text(const std::u16string& value) const;
    int32_t SelectionStart() const;
    void SelectionStart(int32_t value) const;
    int32_t SelectionLength() const;
    void SelectionLength(int32_t value) const;
    // Throws E_INVALIDARG for a negative start or length; clamps to the text.
    void Select(int32_t start, int32_t length) const;
    Xaml::TextAlignment TextAlignment() const;
    void TextAlignment(Xaml::TextAlignment value) const;
    bool AcceptsReturn() const;
    void AcceptsReturn(bool value) const;
    Xaml::TextWrapping TextWrapping() const;
    void TextWrapping(Xaml::TextWrapping value) const;
    Input::InputScope InputScope() const;
    void InputScope(const Input::InputScope& value) const;
    bool IsColorFontEnabled() const;
    void IsColorFontEnabled(bool value) const;

    event_token TextChanging(const Foundation::TypedEventHandler<TextBox, TextBoxTextChangingEventArgs>& handler) const;
    void TextChanging(const event_token& token) const noexcept;
    event_token BeforeTextChanging(
        const Foundation::TypedEventHandler<TextBox, TextBoxBeforeTextChangingEventArgs>& handler) const;
    void BeforeTextChanging(const event_token& token) const noexcept;
    event_token TextChanged(const TextChangedEventHandler& handler) const;
    void TextChanged(const event_token& token) const noexcept;
    event_token SelectionChanging(
        const Foundation::TypedEventHandler<TextBox, TextBoxSelectionChangingEventArgs>& handler) const;
    void SelectionChanging(const event_token& token) const noexcept;
    event_token SelectionChanged(const RoutedEventHandler& handler) const;
    void SelectionChanged(const event_token& token) const noexcept;
    event_token ContextMenuOpening(const ContextMenuOpeningEventHandler& handler) const;
    void ContextMenuOpening(const event_token& token) const noexcept;
    event_token TextCompositionStarted(
        const Foundation::TypedEventHandler<TextBox, TextCompositionStartedEventArgs>& handler) const;
    void TextCompositionStarted(const event_token& token) const noexcept;
    event_token TextCompositionChanged(
        const Foundation::TypedEventHandler<TextBox, TextCompositionChangedEventArgs>& handler) const;
    void TextCompositionChanged(const event_token& token) const noexcept;
    event_token TextCompositionEnded(
        const Foundation::TypedEventHandler<TextBox, TextCompositionEndedEventArgs>& handler) const;
    void TextCompositionEnded(const event_token& token) const noexcept;
};

class ProgressRing : public FrameworkElement {
public:
    ProgressRing();
    ProgressRing(std::nullptr_t) {}
    static bool accepts(const compat::winrt::XamlNode& node);
    bool IsActive() const;
    void IsActive(bool value) const;
    Thickness Padding() const;
    void Padding(const Thickness& value) const;
    Media::SolidColorBrush Background() const;
    void Background(const Media::SolidColorBrush& value) const;
};

class TextBlock : public FrameworkElement {
public:
    TextBlock();
    TextBlock(std::nullptr_t) {}
    static bool accepts(const compat::winrt::XamlNode& node);
    std::u16string Text() const;
    void Text(const std::u16string& value) const;
    Media::SolidColorBrush Foreground() const;
    void Foreground(const Media::SolidColorBrush& value) const;
    int32_t MaxLines() const;
    void MaxLines(int32_t value) const;
    Xaml::TextTrimming TextTrimming() const;
    void TextTrimming(Xaml::TextTrimming value) const;
    double FontSize() const;
    void FontSize(double value) const;
};

class ProgressBar : public FrameworkElement {
public:
    ProgressBar();
    ProgressBar(std::nullptr_t) {}
    static bool accepts(const compat::winrt::XamlNode& node);
    double Minimum() const;
    void Minimum(double value) const;
    double Maximum() const;
    void Maximum(double value) const;
    double Value() const;
    void Value(double value) const;
};

}  // namespace Controls

namespace Hosting {

// One island: a child window of the host window showing one element.
class DesktopWindowXamlSource {
public:
    DesktopWindowXamlSource();
    explicit DesktopWindowXamlSource(std::nullptr_t) {}
    explicit operator bool() const { return state != nullptr; }

    // IDesktopWindowXamlSourceNative: creates the island window under the host.
    void AttachToWindow(HWND parent) const;
    HWND WindowHandle() const;
    UIElement Content() const;
    void Content(const UIElement& value) const;
    // IClosable: the island window is destroyed and the content let go.
    void Close() const;

    struct State;

private:
    std::shared_ptr<State> state;
};

}  // namespace Hosting

}  // namespace winrt::Windows::UI::Xaml

namespace compat::winrt {

// PropertyValue: a boxed value (no element).
enum class XamlKind { StackPanel, ProgressRing, TextBlock, ProgressBar, Grid, Border, ScrollViewer, TextBox, PropertyValue };

enum class XamlEvent {
    Loaded,
    SizeChanged,
    GotFocus,
    LostFocus,
    KeyDown,
    KeyUp,
    SelectionChanging,
    SelectionChanged,
    ContextMenuOpening,
    BeforeTextChanging,
    TextChanging,
    TextChanged,
    TextCompositionStarted,
    TextCompositionChanged,
    TextCompositionEnded,
};

// One registered handler; args points to the event's argument object.
struct XamlHandler {
    int64_t token;
    XamlEvent event;
    std::function<void(const std::shared_ptr<XamlNode>& sender, const void* args)> call;
};

// Every property of the supported elements; each kind uses its own.
struct XamlNode : std::enable_shared_from_this<XamlNode> {
    XamlKind kind;
    ::winrt::Windows::UI::Xaml::Visibility visibility = ::winrt::Windows::UI::Xaml::Visibility::Visible;
    double width = 0.0;  // NaN: automatic
    double height = 0.0;
    double maxWidth = 0.0;  // infinity: none
    double maxHeight = 0.0;
    ::winrt::Windows::UI::Xaml::Thickness margin;
    ::winrt::Windows::UI::Xaml::Thickness padding;
    ::winrt::Windows::UI::Xaml::Thickness borderThickness;
    ::winrt::Windows::UI::Xaml::HorizontalAlignment horizontalAlignment =
        ::winrt::Windows::UI::Xaml::HorizontalAlignment::Stretch;
    ::winrt::Windows::UI::Xaml::VerticalAlignment verticalAlignment =
        ::winrt::Windows::UI::Xaml::VerticalAlignment::Stretch;
    ::winrt::Windows::UI::Xaml::Controls::Orientation orientation =
        ::winrt::Windows::UI::Xaml::Controls::Orientation::Vertical;
    ::winrt::Windows::UI::Color background;
    ::winrt::Windows::UI::Color foreground;
    double opacity = 1.0;
    ::winrt::Windows::Foundation::IInspectable tag;
    // A boxed value's value.
    uint64_t boxedValue = 0;
    std::vector<std::shared_ptr<XamlNode>> children;
    bool isActive = false;
    std::u16string text;
    int32_t maxLines = 0;
    ::winrt::Windows::UI::Xaml::TextTrimming trimming = ::winrt::Windows::UI::Xaml::TextTrimming::None;
    double fontSize = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    double value = 0.0;
    ::winrt::Windows::Foundation::Size desiredSize;
    // The island showing this tree (set on its root), or null.
    HWND island = nullptr;
    // The panel holding this element, or null for a root.
    XamlNode* parent = nullptr;

    // Text box.
    int32_t selectionStart = 0;
    int32_t selectionLength = 0;
    ::winrt::Windows::UI::Xaml::TextAlignment textAlignment = ::winrt::Windows::UI::Xaml::TextAlignment::Left;
    bool acceptsReturn = false;
    ::winrt::Windows::UI::Xaml::TextWrapping textWrapping = ::winrt::Windows::UI::Xaml::TextWrapping::NoWrap;
    ::winrt::Windows::UI::Xaml::Input::InputScope inputScope{nullptr};
    bool isColorFontEnabled = true;
    bool isEnabled = true;
    std::u16string fontFamily;
    ::winrt::Windows::UI::Text::FontWeight fontWeight;
    ::winrt::Windows::UI::Text::FontStyle fontStyle = ::winrt::Windows::UI::Text::FontStyle::Normal;
    ::winrt::Windows::UI::Xaml::FocusState focusState = ::winrt::Windows::UI::Xaml::FocusState::Unfocused;
    bool pointerOver = false;
    // A running input-method composition: its range in the text.
    bool composing = false;
    int32_t compositionStart = 0;
    int32_t compositionLength = 0;
    // Bumped by every change of text or selection: a change made by a handler supersedes
    // the one whose event it handles.
    uint64_t editGeneration = 0;
    // The template (a grid holding the border element and the scroll viewer), applied at
    // the first layout pass, and its visual state groups.
    std::shared_ptr<XamlNode> templateRoot;
    bool templateHasScrollViewer = true;
    ::winrt::Windows::Foundation::Collections::IVector<::winrt::Windows::UI::Xaml::VisualStateGroup> visualStateGroups{
        nullptr};

    // Scroll viewer.
    double viewportWidth = 0.0;
    double viewportHeight = 0.0;
    double extentWidth = 0.0;
    double extentHeight = 0.0;
    double horizontalOffset = 0.0;
    double verticalOffset = 0.0;

    // Layout and events.
    bool loaded = false;
    bool arranged = false;
    ::winrt::Windows::Foundation::Size actualSize;
    std::vector<XamlHandler> handlers;

    explicit XamlNode(XamlKind kind);
    ~XamlNode();
    XamlNode(const XamlNode&) = delete;
    XamlNode& operator=(const XamlNode&) = delete;
};

// A display back end's view of the islands: told when an island is created, when its
// content changed (after a layout pass, or any property of an element) and when it
// goes away. On the host's thread.
class XamlIslandPresenter {
public:
    virtual ~XamlIslandPresenter() = default;
    virtual void islandCreated(HWND island) = 0;
    virtual void islandContentChanged(HWND island, const XamlNode& root) = 0;
    virtual void islandClosed(HWND island) = 0;
};

void setXamlIslandPresenter(XamlIslandPresenter* presenter);
XamlIslandPresenter* getXamlIslandPresenter();

// Tests: while code is not 0, every XAML call throws hresult_error(code).
void setXamlFailure(int32_t code);
// Tests: while code is not 0, calls of that member ("TextBox.Text", "TextBox.Select",
// "IVector.RemoveAt", "TextCompositionEndedEventArgs.StartIndex" ..., a constructor as
// "TextBox.TextBox") throw hresult_error(code); 0 clears it. A member is named after the
// class that declares it ("Control.Focus", "UIElement.KeyDown", "FrameworkElement.Height").
// Event registrations are members too ("TextBox.TextChanged").
void setXamlMemberFailure(const std::string& member, int32_t code);
// Tests: text boxes created from now on get a template without a scroll viewer (false).
void setTextBoxTemplateHasScrollViewer(bool value);
// The width the stand-in gives one character of text, as a share of the font size.
constexpr double kCharacterWidthShare = 0.5;
// A text line's height as a multiple of the font size.
constexpr double kLineHeightFactor = 1.33;
// A new text box's font size and family, as the platform's theme gives them.
constexpr double kTextBoxDefaultFontSize = 14.0;
constexpr const char16_t* kTextBoxDefaultFontFamily = u"Segoe UI";

// Runs the layout passes and delivers the queued events (Loaded, SizeChanged, GotFocus,
// LostFocus) of every island now, as the islands' window messages would.
void dispatchXamlEvents();

// The user's side of a text box (headless tests and the display back end): each call
// does what a person's action does in the platform's text box, raising the same events
// in the same order. Positions are UTF-16 units. A disabled box takes no input.
//
// Types text as key presses: each character of the basic plane is a key down
// (VirtualKey of the letter, digit or space, Enter for a line break, Tab, Back for a
// backspace, else None), the text input, and a key up; a character outside it is put in
// as one input without key events.
void typeText(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, std::u16string_view text);
// Replaces the range with text as one input (a paste, a drop, a dictation result): the
// caret goes after the inserted text.
void replaceText(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, int32_t start, int32_t length,
                 std::u16string_view text);
// A key going down: KeyDown; when no handler marked it handled and no composition runs,
// the box's own handling (Back and Delete erase, Left, Right, Home and End move the
// caret, Enter puts in a carriage return when the box accepts returns, a character
// is typed). Answers whether a handler marked the key handled.
bool keyDown(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, ::winrt::Windows::System::VirtualKey key,
             char16_t character = 0);
bool keyUp(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, ::winrt::Windows::System::VirtualKey key);
// keyDown then keyUp; answers whether the key down was marked handled.
bool pressKey(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, ::winrt::Windows::System::VirtualKey key,
              char16_t character = 0);
// Moves the selection as the pointer or the arrow keys do (clamped to the text).
void selectText(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, int32_t start, int32_t length);
// An input-method composition over the selection: started, its text (preedit) updated,
// then committed with its final text or cancelled (the text before it comes back). The
// text events of each step come first, then its composition event. An Enter that commits
// is keyDown(Enter) before commitComposition and keyUp(Enter) after it: keys go to the
// input method while it composes.
void startComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box);
void updateComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, std::u16string_view preedit);
void commitComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, std::u16string_view text);
void cancelComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box);
// A click into the box: the island's window takes the focus and the box gets it (as
// FocusState Pointer). Answers whether it took it. The box loses the focus when its
// island's window does (SetFocus on another window) and gets it back with it.
bool clickTextBox(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box);
// The pointer entering or leaving the box (its PointerOver visual state).
void hoverTextBox(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, bool over);
// A right click: ContextMenuOpening; answers whether the menu shows (no handler marked
// it handled).
bool openContextMenu(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box);
// The colours the box shows now: its own Foreground and Background unless the visual
// state it is in (Focused, PointerOver) animates them.
::winrt::Windows::UI::Color shownTextBoxForeground(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box);
::winrt::Windows::UI::Color shownTextBoxBackground(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box);

// The same on a text box's node, for the display back end, which holds nodes.
void replaceText(XamlNode& box, int32_t start, int32_t length, std::u16string_view text);
bool keyDown(XamlNode& box, ::winrt::Windows::System::VirtualKey key, char16_t character);
bool keyUp(XamlNode& box, ::winrt::Windows::System::VirtualKey key);
void selectText(XamlNode& box, int32_t start, int32_t length);
void startComposition(XamlNode& box);
void updateComposition(XamlNode& box, std::u16string_view preedit);
void commitComposition(XamlNode& box, std::u16string_view text);
void cancelComposition(XamlNode& box);
bool clickTextBox(XamlNode& box);
bool openContextMenu(XamlNode& box);
// The key events alone, for a back end whose own widget does the editing: answers
// whether a handler marked the key handled (the widget then leaves it alone).
bool raiseKeyDown(XamlNode& box, ::winrt::Windows::System::VirtualKey key);
bool raiseKeyUp(XamlNode& box, ::winrt::Windows::System::VirtualKey key);
// The user scrolled the box's scroll viewer (offsets clamped); raises nothing.
void scrollTextBox(XamlNode& box, double horizontalOffset, double verticalOffset);
// The scroll viewer of a text box's template, or null.
XamlNode* textBoxScrollViewer(const XamlNode& box);

// The touch keyboard: available (TryShow answers true and shows it at frame, in screen
// pixels, through compat/win32's input pane) or not (the default, a desktop without
// one).
void setTouchKeyboardAvailable(bool available, const RECT& frame);
bool isTouchKeyboardShown();
int getTouchKeyboardShowCount();

}  // namespace compat::winrt

#pragma pop_macro("None")
