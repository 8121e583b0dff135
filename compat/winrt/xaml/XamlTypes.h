#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "compat/winrt/UIColor.h"
#include "compat/winrt/xaml/RuntimeObject.h"

// Values and enums that several of the XAML stand-in's classes share.

// X11's headers define None as a macro; the runtime's enumerators of that name win here.
#pragma push_macro("None")
#undef None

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

template <class TSender, class TArgs>
using TypedEventHandler = std::function<void(const TSender&, const TArgs&)>;

}  // namespace winrt::Windows::Foundation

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

}  // namespace Media

class RoutedEventArgs {
public:
    RoutedEventArgs() = default;
};

using RoutedEventHandler = std::function<void(const Foundation::IInspectable&, const RoutedEventArgs&)>;

namespace Controls {

enum class Orientation : int32_t { Vertical = 0, Horizontal = 1 };

}  // namespace Controls

}  // namespace winrt::Windows::UI::Xaml

#pragma pop_macro("None")
