#pragma once

#include <functional>

#include "compat/winrt/xaml/UIElement.h"
#include "compat/winrt/xaml/XamlTypes.h"

namespace winrt::Windows::UI::Xaml {

class SizeChangedEventArgs {
public:
    SizeChangedEventArgs(Foundation::Size previous, Foundation::Size current) : previous(previous), current(current) {}
    Foundation::Size PreviousSize() const;
    Foundation::Size NewSize() const;

private:
    Foundation::Size previous;
    Foundation::Size current;
};

using SizeChangedEventHandler = std::function<void(const Foundation::IInspectable&, const SizeChangedEventArgs&)>;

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

}  // namespace winrt::Windows::UI::Xaml
