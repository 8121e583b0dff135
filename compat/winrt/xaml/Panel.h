#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "compat/winrt/xaml/FrameworkElement.h"
#include "compat/winrt/xaml/XamlTypes.h"

namespace winrt::Windows::UI::Xaml::Controls {

class UIElementCollection {
public:
    explicit UIElementCollection(std::shared_ptr<compat::winrt::XamlNode> owner) : owner(std::move(owner)) {}
    void Append(const UIElement& element) const;
    uint32_t Size() const;
    UIElement GetAt(uint32_t index) const;
    void RemoveAt(uint32_t index) const;
    void Clear() const;

private:
    std::shared_ptr<compat::winrt::XamlNode> owner;
};

class Panel : public FrameworkElement {
public:
    Panel(std::nullptr_t) {}
    static bool accepts(const compat::winrt::XamlNode& node);
    Media::SolidColorBrush Background() const;
    void Background(const Media::SolidColorBrush& value) const;
    UIElementCollection Children() const;

protected:
    using FrameworkElement::FrameworkElement;
};

}  // namespace winrt::Windows::UI::Xaml::Controls
