#pragma once

#include <cstdint>

#include "compat/winrt/xaml/DependencyObject.h"

namespace winrt::Windows::UI::Xaml::Media {

class VisualTreeHelper {
public:
    static int32_t GetChildrenCount(const DependencyObject& reference);
    static DependencyObject GetChild(const DependencyObject& reference, int32_t childIndex);
};

}  // namespace winrt::Windows::UI::Xaml::Media
