#include "compat/winrt/xaml/VisualState.h"

#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml {

std::u16string VisualState::Name() const {
    compat::winrt::checkXamlCall("VisualState.Name");
    return data->name;
}

Media::Animation::Storyboard VisualState::Storyboard() const {
    compat::winrt::checkXamlCall("VisualState.Storyboard");
    return data->storyboard;
}

}  // namespace winrt::Windows::UI::Xaml
