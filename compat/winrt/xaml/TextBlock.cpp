#include "compat/winrt/xaml/TextBlock.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlProperties.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Controls {

TextBlock::TextBlock() {
    node = makeNode(XamlKind::TextBlock, "TextBlock.TextBlock");
}

bool TextBlock::accepts(const XamlNode& node) {
    return node.kind == XamlKind::TextBlock;
}

BRELO_XAML_REFERENCE_PROPERTY(TextBlock, std::u16string, Text, text)
BRELO_XAML_PROPERTY(TextBlock, int32_t, MaxLines, maxLines)
BRELO_XAML_PROPERTY(TextBlock, Xaml::TextTrimming, TextTrimming, trimming)
BRELO_XAML_PROPERTY(TextBlock, double, FontSize, fontSize)
BRELO_XAML_BRUSH_PROPERTY(TextBlock, Foreground, foreground)

}  // namespace winrt::Windows::UI::Xaml::Controls
