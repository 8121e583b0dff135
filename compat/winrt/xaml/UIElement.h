#pragma once

#include <functional>
#include <memory>

#include "compat/winrt/xaml/DependencyObject.h"
#include "compat/winrt/xaml/XamlTypes.h"

// X11's headers define None as a macro; the runtime's enumerators of that name win here.
#pragma push_macro("None")
#undef None

namespace winrt::Windows::UI::Xaml {

namespace Input {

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

}  // namespace winrt::Windows::UI::Xaml

#pragma pop_macro("None")
