#include "compat/winrt/xaml/FrameworkElement.h"

#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlProperties.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml {

BRELO_XAML_PROPERTY(FrameworkElement, double, Width, width)
BRELO_XAML_PROPERTY(FrameworkElement, double, Height, height)
BRELO_XAML_PROPERTY(FrameworkElement, double, MaxWidth, maxWidth)
BRELO_XAML_PROPERTY(FrameworkElement, double, MaxHeight, maxHeight)
BRELO_XAML_REFERENCE_PROPERTY(FrameworkElement, Thickness, Margin, margin)
BRELO_XAML_REFERENCE_PROPERTY(FrameworkElement, Foundation::IInspectable, Tag, tag)
BRELO_XAML_PROPERTY(FrameworkElement, Xaml::HorizontalAlignment, HorizontalAlignment, horizontalAlignment)
BRELO_XAML_PROPERTY(FrameworkElement, Xaml::VerticalAlignment, VerticalAlignment, verticalAlignment)

BRELO_XAML_EVENT(FrameworkElement, Loaded, Foundation::IInspectable, RoutedEventArgs, RoutedEventHandler)
BRELO_XAML_EVENT(FrameworkElement, SizeChanged, Foundation::IInspectable, SizeChangedEventArgs,
                 SizeChangedEventHandler)

double FrameworkElement::ActualWidth() const {
    return nodeOf(node, "FrameworkElement.ActualWidth").actualSize.Width;
}

double FrameworkElement::ActualHeight() const {
    return nodeOf(node, "FrameworkElement.ActualHeight").actualSize.Height;
}

Foundation::Size SizeChangedEventArgs::PreviousSize() const {
    compat::winrt::checkXamlCall("SizeChangedEventArgs.PreviousSize");
    return previous;
}

Foundation::Size SizeChangedEventArgs::NewSize() const {
    compat::winrt::checkXamlCall("SizeChangedEventArgs.NewSize");
    return current;
}

}  // namespace winrt::Windows::UI::Xaml
