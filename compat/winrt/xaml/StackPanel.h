#pragma once

#include <cstddef>

#include "compat/winrt/xaml/Panel.h"
#include "compat/winrt/xaml/XamlTypes.h"

namespace winrt::Windows::UI::Xaml::Controls {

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

}  // namespace winrt::Windows::UI::Xaml::Controls
