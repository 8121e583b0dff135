#pragma once

#include <cstddef>

#include "compat/winrt/xaml/FrameworkElement.h"
#include "compat/winrt/xaml/XamlTypes.h"

namespace winrt::Windows::UI::Xaml::Controls {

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

}  // namespace winrt::Windows::UI::Xaml::Controls
