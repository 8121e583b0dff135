#pragma once

#include <cstddef>

#include "compat/winrt/xaml/FrameworkElement.h"

namespace winrt::Windows::UI::Xaml::Controls {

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

}  // namespace winrt::Windows::UI::Xaml::Controls
