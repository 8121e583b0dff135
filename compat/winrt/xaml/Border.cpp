#include "compat/winrt/xaml/Border.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlProperties.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Controls {

Border::Border() {
    node = makeNode(XamlKind::Border, "Border.Border");
}

bool Border::accepts(const XamlNode& node) {
    return node.kind == XamlKind::Border;
}

UIElement Border::Child() const {
    XamlNode& border = nodeOf(node, "Border.Child");
    return border.children.empty() ? UIElement() : UIElement(border.children.front());
}

void Border::Child(const UIElement& value) const {
    XamlNode& border = nodeOf(node, "Border.Child");
    const std::shared_ptr<XamlNode>& child = value.getNode();
    if (!border.children.empty() && border.children.front() == child) {
        return;
    }
    if (child && (child->parent != nullptr || child->island != nullptr || child.get() == &border)) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    for (const std::shared_ptr<XamlNode>& former : border.children) {
        former->parent = nullptr;
    }
    border.children.clear();
    if (child) {
        adopt(border, child);
    }
    changed(border);
}

BRELO_XAML_BRUSH_PROPERTY(Border, Background, background)
BRELO_XAML_REFERENCE_PROPERTY(Border, Thickness, BorderThickness, borderThickness)
BRELO_XAML_REFERENCE_PROPERTY(Border, Thickness, Padding, padding)

}  // namespace winrt::Windows::UI::Xaml::Controls
