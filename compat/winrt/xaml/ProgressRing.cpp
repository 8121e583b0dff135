#include "compat/winrt/xaml/ProgressRing.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlProperties.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Controls {

ProgressRing::ProgressRing() {
    node = makeNode(XamlKind::ProgressRing, "ProgressRing.ProgressRing");
}

bool ProgressRing::accepts(const XamlNode& node) {
    return node.kind == XamlKind::ProgressRing;
}

BRELO_XAML_PROPERTY(ProgressRing, bool, IsActive, isActive)
BRELO_XAML_REFERENCE_PROPERTY(ProgressRing, Thickness, Padding, padding)

BRELO_XAML_BRUSH_PROPERTY(ProgressRing, Background, background)

}  // namespace winrt::Windows::UI::Xaml::Controls
