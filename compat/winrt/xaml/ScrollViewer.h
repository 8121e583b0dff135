#pragma once

#include <cstddef>

#include "compat/winrt/xaml/FrameworkElement.h"

namespace winrt::Windows::UI::Xaml::Controls {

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

}  // namespace winrt::Windows::UI::Xaml::Controls
