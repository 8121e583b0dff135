#pragma once

#include <cstddef>

#include "compat/winrt/xaml/FrameworkElement.h"
#include "compat/winrt/xaml/XamlTypes.h"

namespace winrt::Windows::UI::Xaml::Controls {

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

}  // namespace winrt::Windows::UI::Xaml::Controls
