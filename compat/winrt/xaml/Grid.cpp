#include "compat/winrt/xaml/Grid.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlProperties.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Controls {

Grid::Grid() : Panel(nullptr) {
    node = makeNode(XamlKind::Grid, "Grid.Grid");
}

bool Grid::accepts(const XamlNode& node) {
    return node.kind == XamlKind::Grid;
}

}  // namespace winrt::Windows::UI::Xaml::Controls
