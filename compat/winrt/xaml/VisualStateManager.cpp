#include "compat/winrt/xaml/VisualStateManager.h"

#include "compat/winrt/xaml/FrameworkElement.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml {

Foundation::Collections::IVector<VisualStateGroup> VisualStateManager::GetVisualStateGroups(
    const FrameworkElement& element) {
    XamlNode& target = nodeOf(element.getNode(), "VisualStateManager.GetVisualStateGroups");
    if (!target.visualStateGroups) {
        target.visualStateGroups = Foundation::Collections::IVector<VisualStateGroup>();
    }
    return target.visualStateGroups;
}

}  // namespace winrt::Windows::UI::Xaml
