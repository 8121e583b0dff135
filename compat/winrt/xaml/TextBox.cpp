#include "compat/winrt/xaml/TextBox.h"

#include "compat/win32/Com.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/XamlCall.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlProperties.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace winrt::Windows::UI::Xaml::Controls {

std::u16string TextBoxBeforeTextChangingEventArgs::NewText() const {
    compat::winrt::checkXamlCall("TextBoxBeforeTextChangingEventArgs.NewText");
    return data->newText;
}

bool TextBoxBeforeTextChangingEventArgs::Cancel() const {
    compat::winrt::checkXamlCall("TextBoxBeforeTextChangingEventArgs.Cancel");
    return data->cancel;
}

void TextBoxBeforeTextChangingEventArgs::Cancel(bool value) const {
    compat::winrt::checkXamlCall("TextBoxBeforeTextChangingEventArgs.Cancel");
    data->cancel = value;
}

bool TextBoxTextChangingEventArgs::IsContentChanging() const {
    compat::winrt::checkXamlCall("TextBoxTextChangingEventArgs.IsContentChanging");
    return contentChanging;
}

int32_t TextBoxSelectionChangingEventArgs::SelectionStart() const {
    compat::winrt::checkXamlCall("TextBoxSelectionChangingEventArgs.SelectionStart");
    return data->selectionStart;
}

int32_t TextBoxSelectionChangingEventArgs::SelectionLength() const {
    compat::winrt::checkXamlCall("TextBoxSelectionChangingEventArgs.SelectionLength");
    return data->selectionLength;
}

bool TextBoxSelectionChangingEventArgs::Cancel() const {
    compat::winrt::checkXamlCall("TextBoxSelectionChangingEventArgs.Cancel");
    return data->cancel;
}

void TextBoxSelectionChangingEventArgs::Cancel(bool value) const {
    compat::winrt::checkXamlCall("TextBoxSelectionChangingEventArgs.Cancel");
    data->cancel = value;
}

#define BRELO_XAML_COMPOSITION_ARGS(Class)                                   \
    int32_t Class::StartIndex() const {                                      \
        compat::winrt::checkXamlCall(#Class ".StartIndex");                  \
        return start;                                                        \
    }                                                                        \
    int32_t Class::Length() const {                                          \
        compat::winrt::checkXamlCall(#Class ".Length");                      \
        return length;                                                       \
    }

BRELO_XAML_COMPOSITION_ARGS(TextCompositionStartedEventArgs)
BRELO_XAML_COMPOSITION_ARGS(TextCompositionChangedEventArgs)
BRELO_XAML_COMPOSITION_ARGS(TextCompositionEndedEventArgs)

bool ContextMenuEventArgs::Handled() const {
    compat::winrt::checkXamlCall("ContextMenuEventArgs.Handled");
    return data->handled;
}

void ContextMenuEventArgs::Handled(bool value) const {
    compat::winrt::checkXamlCall("ContextMenuEventArgs.Handled");
    data->handled = value;
}

TextBox::TextBox() : Control(nullptr) {
    node = makeNode(XamlKind::TextBox, "TextBox.TextBox");
    node->templateHasScrollViewer = templateHasScrollViewer.load();
    node->fontSize = compat::winrt::kTextBoxDefaultFontSize;
    node->fontFamily = compat::winrt::kTextBoxDefaultFontFamily;
    node->foreground = UI::Colors::Black();
    node->background = UI::Colors::White();
    node->borderThickness = Thickness{1.0, 1.0, 1.0, 1.0};
    node->padding = Thickness{10.0, 5.0, 6.0, 6.0};
}

bool TextBox::accepts(const XamlNode& node) {
    return node.kind == XamlKind::TextBox;
}

std::u16string TextBox::Text() const {
    return nodeOf(node, "TextBox.Text").text;
}

void TextBox::Text(const std::u16string& value) const {
    nodeOf(node, "TextBox.Text");
    changeText(node, boxLineBreaks(value), 0, 0, true);
}

int32_t TextBox::SelectionStart() const {
    return nodeOf(node, "TextBox.SelectionStart").selectionStart;
}

void TextBox::SelectionStart(int32_t value) const {
    XamlNode& box = nodeOf(node, "TextBox.SelectionStart");
    if (value < 0) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    changeSelection(node, value, box.selectionLength);
}

int32_t TextBox::SelectionLength() const {
    return nodeOf(node, "TextBox.SelectionLength").selectionLength;
}

void TextBox::SelectionLength(int32_t value) const {
    XamlNode& box = nodeOf(node, "TextBox.SelectionLength");
    if (value < 0) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    changeSelection(node, box.selectionStart, value);
}

void TextBox::Select(int32_t start, int32_t length) const {
    nodeOf(node, "TextBox.Select");
    if (start < 0 || length < 0) {
        throw winrt::hresult_error(E_INVALIDARG);
    }
    changeSelection(node, start, length);
}

BRELO_XAML_PROPERTY(TextBox, Xaml::TextAlignment, TextAlignment, textAlignment)
BRELO_XAML_PROPERTY(TextBox, bool, AcceptsReturn, acceptsReturn)
BRELO_XAML_PROPERTY(TextBox, Xaml::TextWrapping, TextWrapping, textWrapping)
BRELO_XAML_REFERENCE_PROPERTY(TextBox, Input::InputScope, InputScope, inputScope)
BRELO_XAML_PROPERTY(TextBox, bool, IsColorFontEnabled, isColorFontEnabled)

using TextChangingHandler = Foundation::TypedEventHandler<TextBox, TextBoxTextChangingEventArgs>;
using BeforeTextChangingHandler = Foundation::TypedEventHandler<TextBox, TextBoxBeforeTextChangingEventArgs>;
using SelectionChangingHandler = Foundation::TypedEventHandler<TextBox, TextBoxSelectionChangingEventArgs>;
using CompositionStartedHandler = Foundation::TypedEventHandler<TextBox, TextCompositionStartedEventArgs>;
using CompositionChangedHandler = Foundation::TypedEventHandler<TextBox, TextCompositionChangedEventArgs>;
using CompositionEndedHandler = Foundation::TypedEventHandler<TextBox, TextCompositionEndedEventArgs>;

BRELO_XAML_EVENT(TextBox, TextChanging, TextBox, TextBoxTextChangingEventArgs, TextChangingHandler)
BRELO_XAML_EVENT(TextBox, BeforeTextChanging, TextBox, TextBoxBeforeTextChangingEventArgs, BeforeTextChangingHandler)
BRELO_XAML_EVENT(TextBox, TextChanged, Foundation::IInspectable, TextChangedEventArgs, TextChangedEventHandler)
BRELO_XAML_EVENT(TextBox, SelectionChanging, TextBox, TextBoxSelectionChangingEventArgs, SelectionChangingHandler)
BRELO_XAML_EVENT(TextBox, SelectionChanged, Foundation::IInspectable, RoutedEventArgs, RoutedEventHandler)
BRELO_XAML_EVENT(TextBox, ContextMenuOpening, Foundation::IInspectable, ContextMenuEventArgs,
                 ContextMenuOpeningEventHandler)
BRELO_XAML_EVENT(TextBox, TextCompositionStarted, TextBox, TextCompositionStartedEventArgs, CompositionStartedHandler)
BRELO_XAML_EVENT(TextBox, TextCompositionChanged, TextBox, TextCompositionChangedEventArgs, CompositionChangedHandler)
BRELO_XAML_EVENT(TextBox, TextCompositionEnded, TextBox, TextCompositionEndedEventArgs, CompositionEndedHandler)

#undef BRELO_XAML_COMPOSITION_ARGS

}  // namespace winrt::Windows::UI::Xaml::Controls

namespace compat::winrt {

void setTextBoxTemplateHasScrollViewer(bool value) {
    templateHasScrollViewer = value;
}

}  // namespace compat::winrt
