#pragma once

#include "compat/winrt/xaml/IVector.h"
#include "compat/winrt/xaml/VisualStateGroup.h"

namespace winrt::Windows::UI::Xaml {

class FrameworkElement;

class VisualStateManager {
public:
    // The groups of the element's template root; empty for other elements.
    static Foundation::Collections::IVector<VisualStateGroup> GetVisualStateGroups(const FrameworkElement& element);
};

}  // namespace winrt::Windows::UI::Xaml
