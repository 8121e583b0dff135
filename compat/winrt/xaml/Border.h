#pragma once

#include <cstddef>

#include "compat/winrt/xaml/FrameworkElement.h"
#include "compat/winrt/xaml/XamlTypes.h"

namespace winrt::Windows::UI::Xaml::Controls {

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

}  // namespace winrt::Windows::UI::Xaml::Controls
