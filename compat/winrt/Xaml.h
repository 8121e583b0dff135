#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compat/win32/Window.h"
#include "compat/winrt/UIColor.h"

// The few Windows Runtime XAML objects the platform layer hosts in XAML islands, as a
// small retained object model: elements with their properties, a vertical stack panel,
// a progress ring, a text block and a progress bar, with a measure pass of their own. An
// island (DesktopWindowXamlSource) is a child window of its host; a display back end shows
// its content natively (XamlIslandPresenter), headless the objects are a record that
// tests read. Objects are references: copies share one object, as projections do. Every
// call throws winrt::hresult_error while a test makes XAML fail (compat::winrt).

namespace winrt::Windows::Foundation {

struct Size {
    float Width = 0.0f;
    float Height = 0.0f;
};

}  // namespace winrt::Windows::Foundation

namespace winrt::Windows::UI {

struct Colors {
    static Color Black() { return Color{255, 0, 0, 0}; }
    static Color White() { return Color{255, 255, 255, 255}; }
};

}  // namespace winrt::Windows::UI

namespace compat::winrt {
struct XamlNode;
}

// X11's headers define None as a macro; the runtime's enumerator of that name wins here.
#pragma push_macro("None")
#undef None

namespace winrt::Windows::UI::Xaml {

enum class Visibility : int32_t { Visible = 0, Collapsed = 1 };
enum class TextTrimming : int32_t { None = 0, CharacterEllipsis = 1, WordEllipsis = 2 };

struct Thickness {
    double Left = 0.0;
    double Top = 0.0;
    double Right = 0.0;
    double Bottom = 0.0;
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

}  // namespace Media

class UIElement {
public:
    UIElement() = default;
    explicit operator bool() const { return node != nullptr; }
    bool operator==(const UIElement& other) const { return node == other.node; }

    Xaml::Visibility Visibility() const;
    void Visibility(Xaml::Visibility value) const;
    // Measures the element and its children within the available size.
    void Measure(Foundation::Size available) const;
    Foundation::Size DesiredSize() const;
    void UpdateLayout() const;

    const std::shared_ptr<compat::winrt::XamlNode>& getNode() const { return node; }

protected:
    explicit UIElement(std::shared_ptr<compat::winrt::XamlNode> node) : node(std::move(node)) {}

    std::shared_ptr<compat::winrt::XamlNode> node;
};

class FrameworkElement : public UIElement {
public:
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

protected:
    using UIElement::UIElement;
};

namespace Controls {

enum class Orientation : int32_t { Vertical = 0, Horizontal = 1 };

class UIElementCollection {
public:
    explicit UIElementCollection(std::shared_ptr<compat::winrt::XamlNode> owner) : owner(std::move(owner)) {}
    void Append(const UIElement& element) const;
    uint32_t Size() const;
    UIElement GetAt(uint32_t index) const;

private:
    std::shared_ptr<compat::winrt::XamlNode> owner;
};

class StackPanel : public FrameworkElement {
public:
    // An empty reference; StackPanel(nullptr) is no object either.
    StackPanel();
    explicit StackPanel(std::nullptr_t) {}
    Controls::Orientation Orientation() const;
    void Orientation(Controls::Orientation value) const;
    Thickness Padding() const;
    void Padding(const Thickness& value) const;
    Media::SolidColorBrush Background() const;
    void Background(const Media::SolidColorBrush& value) const;
    UIElementCollection Children() const;
};

class ProgressRing : public FrameworkElement {
public:
    ProgressRing();
    explicit ProgressRing(std::nullptr_t) {}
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
    explicit TextBlock(std::nullptr_t) {}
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
    explicit ProgressBar(std::nullptr_t) {}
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

enum class XamlKind { StackPanel, ProgressRing, TextBlock, ProgressBar };

// Every property of the supported elements; each kind uses its own.
struct XamlNode {
    XamlKind kind;
    ::winrt::Windows::UI::Xaml::Visibility visibility = ::winrt::Windows::UI::Xaml::Visibility::Visible;
    double width = 0.0;  // NaN: automatic
    double height = 0.0;
    double maxWidth = 0.0;  // infinity: none
    double maxHeight = 0.0;
    ::winrt::Windows::UI::Xaml::Thickness margin;
    ::winrt::Windows::UI::Xaml::Thickness padding;
    ::winrt::Windows::UI::Xaml::Controls::Orientation orientation =
        ::winrt::Windows::UI::Xaml::Controls::Orientation::Vertical;
    ::winrt::Windows::UI::Color background;
    ::winrt::Windows::UI::Color foreground;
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

    explicit XamlNode(XamlKind kind);
};

// A display back end's view of the islands: told when an island is created, when its
// content changed (after a layout pass) and when it goes away. On the host's thread.
class XamlIslandPresenter {
public:
    virtual ~XamlIslandPresenter() = default;
    virtual void islandCreated(HWND island) = 0;
    virtual void islandContentChanged(HWND island, const XamlNode& root) = 0;
    virtual void islandClosed(HWND island) = 0;
};

void setXamlIslandPresenter(XamlIslandPresenter* presenter);

// Tests: while code is not 0, every XAML call throws hresult_error(code).
void setXamlFailure(int32_t code);
// The width the stand-in gives one character of text, as a share of the font size.
constexpr double kCharacterWidthShare = 0.5;
// A text line's height as a multiple of the font size.
constexpr double kLineHeightFactor = 1.33;

}  // namespace compat::winrt

#pragma pop_macro("None")
