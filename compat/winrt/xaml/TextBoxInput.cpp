#include "compat/winrt/xaml/TextBoxInput.h"

#include <algorithm>

#include "compat/win32/Com.h"
#include "compat/win32/Window.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/Storyboard.h"
#include "compat/winrt/xaml/VisualState.h"
#include "compat/winrt/xaml/VisualStateGroup.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "compat/winrt/xaml/XamlTree.h"

using namespace compat::winrt::xamltree;

namespace {

std::shared_ptr<XamlNode> textBoxNode(XamlNode& box) {
    if (box.kind != XamlKind::TextBox) {
        throw ::winrt::hresult_error(E_INVALIDARG);
    }
    return box.shared_from_this();
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

// The caret position one code point before or after position.
int32_t stepBack(const std::u16string& text, int32_t position) {
    if (position <= 0) {
        return 0;
    }
    --position;
    if (position > 0 && isLowSurrogate(text[position]) && isHighSurrogate(text[position - 1])) {
        --position;
    }
    return position;
}

int32_t stepForward(const std::u16string& text, int32_t position) {
    auto length = static_cast<int32_t>(text.size());
    if (position >= length) {
        return length;
    }
    ++position;
    if (position < length && isLowSurrogate(text[position]) && isHighSurrogate(text[position - 1])) {
        ++position;
    }
    return position;
}

VirtualKey keyOfCharacter(char16_t character) {
    if (character >= u'a' && character <= u'z') {
        return static_cast<VirtualKey>(static_cast<int32_t>(VirtualKey::A) + (character - u'a'));
    }
    if (character >= u'A' && character <= u'Z') {
        return static_cast<VirtualKey>(static_cast<int32_t>(VirtualKey::A) + (character - u'A'));
    }
    if (character >= u'0' && character <= u'9') {
        return static_cast<VirtualKey>(static_cast<int32_t>(VirtualKey::Number0) + (character - u'0'));
    }
    switch (character) {
        case u' ': return VirtualKey::Space;
        case u'\r':
        case u'\n': return VirtualKey::Enter;
        case u'\t': return VirtualKey::Tab;
        case u'\b': return VirtualKey::Back;
        default: return VirtualKey::None;
    }
}

std::shared_ptr<XamlNode> checkedBox(const Controls::TextBox& box) {
    const std::shared_ptr<XamlNode>& node = box.getNode();
    if (!node || node->kind != XamlKind::TextBox) {
        throw ::winrt::hresult_error(E_INVALIDARG);
    }
    return node;
}

const VisualState* currentVisualState(const XamlNode& box) {
    if (!box.templateRoot || !box.templateRoot->visualStateGroups) {
        return nullptr;
    }
    const char16_t* name = !box.isEnabled                               ? u"Disabled"
                           : box.focusState != FocusState::Unfocused ? u"Focused"
                           : box.pointerOver                           ? u"PointerOver"
                                                                       : u"Normal";
    for (const VisualStateGroup& group : box.templateRoot->visualStateGroups.getItems()) {
        for (const VisualState& state : group.States().getItems()) {
            if (state.Name() == name) {
                return &state;
            }
        }
    }
    return nullptr;
}

::winrt::Windows::UI::Color shownColor(const XamlNode& box, const char16_t* property,
                                     ::winrt::Windows::UI::Color own) {
    if (const VisualState* state = currentVisualState(box)) {
        Media::Animation::Storyboard storyboard = state->Storyboard();
        if (storyboard) {
            for (const Media::Animation::Timeline& timeline : storyboard.Children().getItems()) {
                if (timeline.getData()->targetProperty == property) {
                    return timeline.getData()->value;
                }
            }
        }
    }
    return own;
}

}  // namespace

namespace compat::winrt {

XamlNode* textBoxScrollViewer(const XamlNode& box) {
    if (!box.templateRoot) {
        return nullptr;
    }
    for (const std::shared_ptr<XamlNode>& child : box.templateRoot->children) {
        if (child->kind == XamlKind::ScrollViewer) {
            return child.get();
        }
    }
    return nullptr;
}

void replaceText(XamlNode& box, int32_t start, int32_t length, std::u16string_view text) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled) {
        return;
    }
    start = clampIndex(start, box.text.size());
    length = std::clamp<int32_t>(length, 0, static_cast<int32_t>(box.text.size()) - start);
    std::u16string result = box.text;
    result.replace(static_cast<size_t>(start), static_cast<size_t>(length), boxLineBreaks(text));
    changeText(node, std::move(result), start + static_cast<int32_t>(text.size()), 0, false);
}

bool raiseKeyDown(XamlNode& box, VirtualKey key) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled) {
        return false;
    }
    auto data = std::make_shared<Input::KeyRoutedEventArgs::Data>();
    data->key = key;
    raise(node, XamlEvent::KeyDown, Input::KeyRoutedEventArgs(data));
    return data->handled;
}

bool raiseKeyUp(XamlNode& box, VirtualKey key) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled) {
        return false;
    }
    auto data = std::make_shared<Input::KeyRoutedEventArgs::Data>();
    data->key = key;
    raise(node, XamlEvent::KeyUp, Input::KeyRoutedEventArgs(data));
    return data->handled;
}

bool openContextMenu(XamlNode& box) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    auto data = std::make_shared<Controls::ContextMenuEventArgs::Data>();
    raise(node, XamlEvent::ContextMenuOpening, Controls::ContextMenuEventArgs(data));
    return !data->handled;
}

bool keyDown(XamlNode& box, VirtualKey key, char16_t character) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled) {
        return false;
    }
    bool handled = raiseKeyDown(box, key);
    if (handled || box.composing) {
        return handled;
    }
    const int32_t start = box.selectionStart;
    const int32_t length = box.selectionLength;
    const auto size = static_cast<int32_t>(box.text.size());
    switch (key) {
        case VirtualKey::Back:
            if (length > 0) {
                replaceText(box, start, length, u"");
            } else if (start > 0) {
                int32_t from = stepBack(box.text, start);
                replaceText(box, from, start - from, u"");
            }
            break;
        case VirtualKey::Delete:
            if (length > 0) {
                replaceText(box, start, length, u"");
            } else if (start < size) {
                replaceText(box, start, stepForward(box.text, start) - start, u"");
            }
            break;
        case VirtualKey::Left:
            changeSelection(node, length > 0 ? start : stepBack(box.text, start), 0);
            break;
        case VirtualKey::Right:
            changeSelection(node, length > 0 ? start + length : stepForward(box.text, start), 0);
            break;
        case VirtualKey::Home:
            changeSelection(node, 0, 0);
            break;
        case VirtualKey::End:
            changeSelection(node, size, 0);
            break;
        case VirtualKey::Enter:
            if (box.acceptsReturn) {
                replaceText(box, start, length, u"\r");
            }
            break;
        case VirtualKey::Tab:
        case VirtualKey::Escape:
            break;
        default:
            if (character >= 0x20 && character != 0x7F && !isLowSurrogate(character) && !isHighSurrogate(character)) {
                replaceText(box, start, length, std::u16string_view(&character, 1));
            }
            break;
    }
    return false;
}

bool keyUp(XamlNode& box, VirtualKey key) {
    return raiseKeyUp(box, key);
}

void selectText(XamlNode& box, int32_t start, int32_t length) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (box.isEnabled) {
        changeSelection(node, start, length);
    }
}

namespace {

// The composed range becomes text, the caret after it; false when a handler refused or
// replaced the change.
bool replaceCompositionText(const std::shared_ptr<XamlNode>& node, XamlNode& box, std::u16string_view text) {
    const int32_t start = box.compositionStart;
    std::u16string result = box.text;
    result.replace(static_cast<size_t>(start), static_cast<size_t>(box.compositionLength), text);
    return changeText(node, std::move(result), start + static_cast<int32_t>(text.size()), 0, false);
}

}  // namespace

void startComposition(XamlNode& box) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled || box.composing) {
        return;
    }
    box.composing = true;
    box.compositionStart = box.selectionStart;
    box.compositionLength = box.selectionLength;
    raise(node, XamlEvent::TextCompositionStarted,
          Controls::TextCompositionStartedEventArgs(box.compositionStart, box.compositionLength));
}

void updateComposition(XamlNode& box, std::u16string_view preedit) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled) {
        return;
    }
    if (!box.composing) {
        startComposition(box);
    }
    const int32_t start = box.compositionStart;
    const auto length = static_cast<int32_t>(preedit.size());
    if (replaceCompositionText(node, box, preedit)) {
        box.compositionStart = start;
        box.compositionLength = length;
    }
    raise(node, XamlEvent::TextCompositionChanged,
          Controls::TextCompositionChangedEventArgs(box.compositionStart, box.compositionLength));
}

void commitComposition(XamlNode& box, std::u16string_view text) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.isEnabled) {
        return;
    }
    if (!box.composing) {
        startComposition(box);
    }
    const int32_t start = box.compositionStart;
    const auto length = static_cast<int32_t>(text.size());
    replaceCompositionText(node, box, text);
    box.composing = false;
    box.compositionLength = 0;
    raise(node, XamlEvent::TextCompositionEnded, Controls::TextCompositionEndedEventArgs(start, length));
}

void cancelComposition(XamlNode& box) {
    std::shared_ptr<XamlNode> node = textBoxNode(box);
    if (!box.composing) {
        return;
    }
    const int32_t start = box.compositionStart;
    replaceCompositionText(node, box, std::u16string_view());
    box.composing = false;
    box.compositionLength = 0;
    raise(node, XamlEvent::TextCompositionEnded, Controls::TextCompositionEndedEventArgs(start, 0));
}

bool clickTextBox(XamlNode& box) {
    return focusNode(textBoxNode(box), FocusState::Pointer);
}

void scrollTextBox(XamlNode& box, double horizontalOffset, double verticalOffset) {
    if (XamlNode* viewer = textBoxScrollViewer(box)) {
        viewer->horizontalOffset = horizontalOffset;
        viewer->verticalOffset = verticalOffset;
        clampScrollOffsets(*viewer);
    }
}

void typeText(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, std::u16string_view text) {
    std::shared_ptr<XamlNode> node = checkedBox(box);
    for (size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            replaceText(*node, node->selectionStart, node->selectionLength, text.substr(i, 2));
            ++i;
            continue;
        }
        VirtualKey key = keyOfCharacter(text[i]);
        keyDown(*node, key, text[i]);
        keyUp(*node, key);
    }
}

void replaceText(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, int32_t start, int32_t length,
                 std::u16string_view text) {
    replaceText(*checkedBox(box), start, length, text);
}

bool keyDown(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, VirtualKey key, char16_t character) {
    return keyDown(*checkedBox(box), key, character);
}

bool keyUp(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, VirtualKey key) {
    return keyUp(*checkedBox(box), key);
}

bool pressKey(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, VirtualKey key, char16_t character) {
    bool handled = keyDown(box, key, character);
    keyUp(box, key);
    return handled;
}

void selectText(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, int32_t start, int32_t length) {
    selectText(*checkedBox(box), start, length);
}

void startComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box) {
    startComposition(*checkedBox(box));
}

void updateComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, std::u16string_view preedit) {
    updateComposition(*checkedBox(box), preedit);
}

void commitComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, std::u16string_view text) {
    commitComposition(*checkedBox(box), text);
}

void cancelComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box) {
    cancelComposition(*checkedBox(box));
}

bool clickTextBox(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box) {
    return focusNode(checkedBox(box), FocusState::Pointer);
}

void hoverTextBox(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, bool over) {
    std::shared_ptr<XamlNode> node = checkedBox(box);
    node->pointerOver = over;
    changed(*node);
}

bool openContextMenu(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box) {
    return openContextMenu(*checkedBox(box));
}

::winrt::Windows::UI::Color shownTextBoxForeground(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box) {
    std::shared_ptr<XamlNode> node = checkedBox(box);
    return shownColor(*node, u"Foreground", node->foreground);
}

::winrt::Windows::UI::Color shownTextBoxBackground(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box) {
    std::shared_ptr<XamlNode> node = checkedBox(box);
    return shownColor(*node, u"Background", node->background);
}

}  // namespace compat::winrt
