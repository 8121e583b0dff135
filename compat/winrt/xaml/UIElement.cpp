#include "compat/winrt/xaml/UIElement.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlProperties.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml {

BRELO_XAML_PROPERTY(UIElement, double, Opacity, opacity)

BRELO_XAML_EVENT(UIElement, GotFocus, Foundation::IInspectable, RoutedEventArgs, RoutedEventHandler)
BRELO_XAML_EVENT(UIElement, LostFocus, Foundation::IInspectable, RoutedEventArgs, RoutedEventHandler)
BRELO_XAML_EVENT(UIElement, KeyDown, Foundation::IInspectable, Input::KeyRoutedEventArgs, Input::KeyEventHandler)
BRELO_XAML_EVENT(UIElement, KeyUp, Foundation::IInspectable, Input::KeyRoutedEventArgs, Input::KeyEventHandler)

Xaml::Visibility UIElement::Visibility() const {
    return nodeOf(node, "UIElement.Visibility").visibility;
}

void UIElement::Visibility(Xaml::Visibility value) const {
    XamlNode& target = nodeOf(node, "UIElement.Visibility");
    target.visibility = value;
    if (value == Xaml::Visibility::Collapsed) {
        dropFocus(node);
    }
    changed(target);
}

void UIElement::Measure(Foundation::Size available) const {
    measureNode(nodeOf(node, "UIElement.Measure"), available);
}

Foundation::Size UIElement::DesiredSize() const {
    return nodeOf(node, "UIElement.DesiredSize").desiredSize;
}

void UIElement::UpdateLayout() const {
    XamlNode& target = nodeOf(node, "UIElement.UpdateLayout");
    constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    measureNode(target, Foundation::Size{kUnbounded, kUnbounded});
    changed(target);
}

namespace Input {

System::VirtualKey KeyRoutedEventArgs::Key() const {
    compat::winrt::checkXamlCall("KeyRoutedEventArgs.Key");
    return data->key;
}

System::VirtualKey KeyRoutedEventArgs::OriginalKey() const {
    compat::winrt::checkXamlCall("KeyRoutedEventArgs.OriginalKey");
    return data->key;
}

bool KeyRoutedEventArgs::Handled() const {
    compat::winrt::checkXamlCall("KeyRoutedEventArgs.Handled");
    return data->handled;
}

void KeyRoutedEventArgs::Handled(bool value) const {
    compat::winrt::checkXamlCall("KeyRoutedEventArgs.Handled");
    data->handled = value;
}

}  // namespace Input

}  // namespace winrt::Windows::UI::Xaml
