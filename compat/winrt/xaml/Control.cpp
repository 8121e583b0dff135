#include "compat/winrt/xaml/Control.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlProperties.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Controls {

bool Control::accepts(const XamlNode& node) {
    return node.kind == XamlKind::TextBox;
}

bool Control::Focus(Xaml::FocusState value) const {
    nodeOf(node, "Control.Focus");
    if (value == Xaml::FocusState::Unfocused) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    return focusNode(node, value);
}

Xaml::FocusState Control::FocusState() const {
    return nodeOf(node, "Control.FocusState").focusState;
}

bool Control::IsEnabled() const {
    return nodeOf(node, "Control.IsEnabled").isEnabled;
}

void Control::IsEnabled(bool value) const {
    XamlNode& target = nodeOf(node, "Control.IsEnabled");
    target.isEnabled = value;
    if (!value) {
        dropFocus(node);
    }
    changed(target);
}

BRELO_XAML_BRUSH_PROPERTY(Control, Foreground, foreground)
BRELO_XAML_BRUSH_PROPERTY(Control, Background, background)
BRELO_XAML_PROPERTY(Control, double, FontSize, fontSize)
BRELO_XAML_REFERENCE_PROPERTY(Control, Text::FontWeight, FontWeight, fontWeight)
BRELO_XAML_PROPERTY(Control, Text::FontStyle, FontStyle, fontStyle)
BRELO_XAML_REFERENCE_PROPERTY(Control, Thickness, Padding, padding)
BRELO_XAML_REFERENCE_PROPERTY(Control, Thickness, BorderThickness, borderThickness)

Media::FontFamily Control::FontFamily() const {
    return Media::FontFamily(nodeOf(node, "Control.FontFamily").fontFamily);
}

void Control::FontFamily(const Media::FontFamily& value) const {
    XamlNode& target = nodeOf(node, "Control.FontFamily");
    if (!value) {
        throw winrt::hresult_error(E_POINTER);
    }
    target.fontFamily = value.Source();
    changed(target);
}

}  // namespace winrt::Windows::UI::Xaml::Controls
