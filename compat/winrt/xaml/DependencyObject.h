#pragma once

#include "compat/winrt/xaml/RuntimeObject.h"

namespace winrt::Windows::UI::Xaml {

class DependencyObject : public Foundation::IInspectable {
public:
    using IInspectable::IInspectable;
    DependencyObject() = default;
};

}  // namespace winrt::Windows::UI::Xaml
