#pragma once

#include <cstdint>
#include <string_view>

#include "compat/winrt/UIColor.h"
#include "compat/winrt/xaml/TextBox.h"
#include "compat/winrt/xaml/XamlTypes.h"

namespace compat::winrt {

struct XamlNode;

// The user's side of a text box (headless tests and the display back end): each call
// does what a person's action does in the platform's text box, raising the same events
// in the same order. Positions are UTF-16 units. A disabled box takes no input.
//
// Types text as key presses: each character of the basic plane is a key down
// (VirtualKey of the letter, digit or space, Enter for a line break, Tab, Back for a
// backspace, else None), the text input, and a key up; a character outside it is put in
// as one input without key events.
void typeText(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, std::u16string_view text);
// Replaces the range with text as one input (a paste, a drop, a dictation result): the
// caret goes after the inserted text.
void replaceText(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, int32_t start, int32_t length,
                 std::u16string_view text);
// A key going down: KeyDown; when no handler marked it handled and no composition runs,
// the box's own handling (Back and Delete erase, Left, Right, Home and End move the
// caret, Enter puts in a carriage return when the box accepts returns, a character
// is typed). Answers whether a handler marked the key handled.
bool keyDown(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, ::winrt::Windows::System::VirtualKey key,
             char16_t character = 0);
bool keyUp(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, ::winrt::Windows::System::VirtualKey key);
// keyDown then keyUp; answers whether the key down was marked handled.
bool pressKey(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, ::winrt::Windows::System::VirtualKey key,
              char16_t character = 0);
// Moves the selection as the pointer or the arrow keys do (clamped to the text).
void selectText(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, int32_t start, int32_t length);
// An input-method composition over the selection: started, its text (preedit) updated,
// then committed with its final text or cancelled (the text before it comes back). The
// text events of each step come first, then its composition event. An Enter that commits
// is keyDown(Enter) before commitComposition and keyUp(Enter) after it: keys go to the
// input method while it composes.
void startComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box);
void updateComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, std::u16string_view preedit);
void commitComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, std::u16string_view text);
void cancelComposition(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box);
// A click into the box: the island's window takes the focus and the box gets it (as
// FocusState Pointer). Answers whether it took it. The box loses the focus when its
// island's window does (SetFocus on another window) and gets it back with it.
bool clickTextBox(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box);
// The pointer entering or leaving the box (its PointerOver visual state).
void hoverTextBox(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box, bool over);
// A right click: ContextMenuOpening; answers whether the menu shows (no handler marked
// it handled).
bool openContextMenu(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box);
// The colours the box shows now: its own Foreground and Background unless the visual
// state it is in (Focused, PointerOver) animates them.
::winrt::Windows::UI::Color shownTextBoxForeground(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box);
::winrt::Windows::UI::Color shownTextBoxBackground(const ::winrt::Windows::UI::Xaml::Controls::TextBox& box);

// The same on a text box's node, for the display back end, which holds nodes.
void replaceText(XamlNode& box, int32_t start, int32_t length, std::u16string_view text);
bool keyDown(XamlNode& box, ::winrt::Windows::System::VirtualKey key, char16_t character);
bool keyUp(XamlNode& box, ::winrt::Windows::System::VirtualKey key);
void selectText(XamlNode& box, int32_t start, int32_t length);
void startComposition(XamlNode& box);
void updateComposition(XamlNode& box, std::u16string_view preedit);
void commitComposition(XamlNode& box, std::u16string_view text);
void cancelComposition(XamlNode& box);
bool clickTextBox(XamlNode& box);
bool openContextMenu(XamlNode& box);
// The key events alone, for a back end whose own widget does the editing: answers
// whether a handler marked the key handled (the widget then leaves it alone).
bool raiseKeyDown(XamlNode& box, ::winrt::Windows::System::VirtualKey key);
bool raiseKeyUp(XamlNode& box, ::winrt::Windows::System::VirtualKey key);
// The user scrolled the box's scroll viewer (offsets clamped); raises nothing.
void scrollTextBox(XamlNode& box, double horizontalOffset, double verticalOffset);
// The scroll viewer of a text box's template, or null.
XamlNode* textBoxScrollViewer(const XamlNode& box);

}  // namespace compat::winrt
