#include "compat/winrt/xaml/Panel.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlProperties.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Controls {

void UIElementCollection::Append(const UIElement& element) const {
    XamlNode& panel = nodeOf(owner, "UIElementCollection.Append");
    const std::shared_ptr<XamlNode>& child = element.getNode();
    if (!child || child->parent != nullptr || child->island != nullptr) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    adopt(panel, child);
    changed(panel);
}

uint32_t UIElementCollection::Size() const {
    return static_cast<uint32_t>(nodeOf(owner, "UIElementCollection.Size").children.size());
}

UIElement UIElementCollection::GetAt(uint32_t index) const {
    XamlNode& panel = nodeOf(owner, "UIElementCollection.GetAt");
    if (index >= panel.children.size()) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    return UIElement(panel.children[index]);
}

void UIElementCollection::RemoveAt(uint32_t index) const {
    XamlNode& panel = nodeOf(owner, "UIElementCollection.RemoveAt");
    if (index >= panel.children.size()) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    panel.children[index]->parent = nullptr;
    panel.children.erase(panel.children.begin() + index);
    changed(panel);
}

void UIElementCollection::Clear() const {
    XamlNode& panel = nodeOf(owner, "UIElementCollection.Clear");
    for (const std::shared_ptr<XamlNode>& child : panel.children) {
        child->parent = nullptr;
    }
    panel.children.clear();
    changed(panel);
}

bool Panel::accepts(const XamlNode& node) {
    return node.kind == XamlKind::StackPanel || node.kind == XamlKind::Grid;
}

BRELO_XAML_BRUSH_PROPERTY(Panel, Background, background)

UIElementCollection Panel::Children() const {
    nodeOf(node, "Panel.Children");
    return UIElementCollection(node);
}

}  // namespace winrt::Windows::UI::Xaml::Controls
