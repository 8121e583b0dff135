#include "compat/winrt/xaml/VisualStateGroup.h"

#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml {

std::u16string VisualStateGroup::Name() const {
    compat::winrt::checkXamlCall("VisualStateGroup.Name");
    return *name;
}

Foundation::Collections::IVector<VisualState> VisualStateGroup::States() const {
    compat::winrt::checkXamlCall("VisualStateGroup.States");
    return states;
}

}  // namespace winrt::Windows::UI::Xaml
