#pragma once

#include <cstddef>

#include "compat/winrt/xaml/Panel.h"

namespace winrt::Windows::UI::Xaml::Controls {

class Grid : public Panel {
public:
    Grid();
    Grid(std::nullptr_t) : Panel(nullptr) {}
    static bool accepts(const compat::winrt::XamlNode& node);
};

}  // namespace winrt::Windows::UI::Xaml::Controls
