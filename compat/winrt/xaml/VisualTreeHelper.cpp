#include "compat/winrt/xaml/VisualTreeHelper.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Media {

int32_t VisualTreeHelper::GetChildrenCount(const DependencyObject& reference) {
    XamlNode& target = nodeOf(reference.getNode(), "VisualTreeHelper.GetChildrenCount");
    if (target.kind == XamlKind::TextBox) {
        return target.templateRoot ? 1 : 0;
    }
    return static_cast<int32_t>(target.children.size());
}

DependencyObject VisualTreeHelper::GetChild(const DependencyObject& reference, int32_t childIndex) {
    XamlNode& target = nodeOf(reference.getNode(), "VisualTreeHelper.GetChild");
    if (target.kind == XamlKind::TextBox) {
        if (childIndex != 0 || !target.templateRoot) {
            throw winrt::hresult_error(E_INVALIDARG);
        }
        return DependencyObject(target.templateRoot);
    }
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= target.children.size()) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    return DependencyObject(target.children[static_cast<size_t>(childIndex)]);
}

}  // namespace winrt::Windows::UI::Xaml::Media
