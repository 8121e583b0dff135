#include "compat/winrt/xaml/ScrollViewer.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlProperties.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Controls {

ScrollViewer::ScrollViewer() {
    node = makeNode(XamlKind::ScrollViewer, "ScrollViewer.ScrollViewer");
}

bool ScrollViewer::accepts(const XamlNode& node) {
    return node.kind == XamlKind::ScrollViewer;
}

double ScrollViewer::ViewportWidth() const {
    return nodeOf(node, "ScrollViewer.ViewportWidth").viewportWidth;
}

double ScrollViewer::ViewportHeight() const {
    return nodeOf(node, "ScrollViewer.ViewportHeight").viewportHeight;
}

double ScrollViewer::ExtentWidth() const {
    return nodeOf(node, "ScrollViewer.ExtentWidth").extentWidth;
}

double ScrollViewer::ExtentHeight() const {
    return nodeOf(node, "ScrollViewer.ExtentHeight").extentHeight;
}

double ScrollViewer::HorizontalOffset() const {
    return nodeOf(node, "ScrollViewer.HorizontalOffset").horizontalOffset;
}

double ScrollViewer::VerticalOffset() const {
    return nodeOf(node, "ScrollViewer.VerticalOffset").verticalOffset;
}

void ScrollViewer::ScrollToHorizontalOffset(double offset) const {
    XamlNode& viewer = nodeOf(node, "ScrollViewer.ScrollToHorizontalOffset");
    viewer.horizontalOffset = offset;
    clampScrollOffsets(viewer);
    changed(viewer);
}

void ScrollViewer::ScrollToVerticalOffset(double offset) const {
    XamlNode& viewer = nodeOf(node, "ScrollViewer.ScrollToVerticalOffset");
    viewer.verticalOffset = offset;
    clampScrollOffsets(viewer);
    changed(viewer);
}

}  // namespace winrt::Windows::UI::Xaml::Controls
