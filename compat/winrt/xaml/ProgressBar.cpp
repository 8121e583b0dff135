#include "compat/winrt/xaml/ProgressBar.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlProperties.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Controls {

ProgressBar::ProgressBar() {
    node = makeNode(XamlKind::ProgressBar, "ProgressBar.ProgressBar");
}

bool ProgressBar::accepts(const XamlNode& node) {
    return node.kind == XamlKind::ProgressBar;
}

BRELO_XAML_PROPERTY(ProgressBar, double, Minimum, minimum)
BRELO_XAML_PROPERTY(ProgressBar, double, Maximum, maximum)
BRELO_XAML_PROPERTY(ProgressBar, double, Value, value)

}  // namespace winrt::Windows::UI::Xaml::Controls
