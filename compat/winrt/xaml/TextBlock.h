#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "compat/winrt/xaml/FrameworkElement.h"
#include "compat/winrt/xaml/XamlTypes.h"

namespace winrt::Windows::UI::Xaml::Controls {

class TextBlock : public FrameworkElement {
public:
    TextBlock();
    TextBlock(std::nullptr_t) {}
    static bool accepts(const compat::winrt::XamlNode& node);
    std::u16string Text() const;
    void Text(const std::u16string& value) const;
    Media::SolidColorBrush Foreground() const;
    void Foreground(const Media::SolidColorBrush& value) const;
    int32_t MaxLines() const;
    void MaxLines(int32_t value) const;
    Xaml::TextTrimming TextTrimming() const;
    void TextTrimming(Xaml::TextTrimming value) const;
    double FontSize() const;
    void FontSize(double value) const;
};

}  // namespace winrt::Windows::UI::Xaml::Controls
