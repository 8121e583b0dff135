#include "compat/winrt/xaml/Storyboard.h"

#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Media::Animation {

Storyboard::Storyboard() {
    compat::winrt::checkXamlCall(nullptr);
}

Foundation::Collections::IVector<Timeline> Storyboard::Children() const {
    compat::winrt::checkXamlCall("Storyboard.Children");
    return children;
}

std::u16string Storyboard::GetTargetProperty(const Timeline& timeline) {
    compat::winrt::checkXamlCall("Storyboard.GetTargetProperty");
    if (!timeline) {
        throw winrt::hresult_error(E_POINTER);
    }
    return timeline.getData()->targetProperty;
}

}  // namespace winrt::Windows::UI::Xaml::Media::Animation
