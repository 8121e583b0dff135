#include "compat/winrt/xaml/StackPanel.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlProperties.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Controls {

StackPanel::StackPanel() : Panel(nullptr) {
    node = makeNode(XamlKind::StackPanel, "StackPanel.StackPanel");
}

bool StackPanel::accepts(const XamlNode& node) {
    return node.kind == XamlKind::StackPanel;
}

BRELO_XAML_PROPERTY(StackPanel, Controls::Orientation, Orientation, orientation)
BRELO_XAML_REFERENCE_PROPERTY(StackPanel, Thickness, Padding, padding)

}  // namespace winrt::Windows::UI::Xaml::Controls
