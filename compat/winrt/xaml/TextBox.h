#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "compat/winrt/xaml/Control.h"
#include "compat/winrt/xaml/InputScope.h"
#include "compat/winrt/xaml/XamlTypes.h"

namespace winrt::Windows::UI::Xaml::Controls {

// Cancel is shared by every copy of an argument object, as Handled is.
class TextBoxBeforeTextChangingEventArgs {
public:
    struct Data {
        std::u16string newText;
        bool cancel = false;
    };
    explicit TextBoxBeforeTextChangingEventArgs(std::shared_ptr<Data> data) : data(std::move(data)) {}
    std::u16string NewText() const;
    bool Cancel() const;
    void Cancel(bool value) const;

private:
    std::shared_ptr<Data> data;
};

class TextBoxTextChangingEventArgs {
public:
    explicit TextBoxTextChangingEventArgs(bool contentChanging) : contentChanging(contentChanging) {}
    bool IsContentChanging() const;

private:
    bool contentChanging;
};

class TextChangedEventArgs : public RoutedEventArgs {};

class TextBoxSelectionChangingEventArgs {
public:
    struct Data {
        int32_t selectionStart = 0;
        int32_t selectionLength = 0;
        bool cancel = false;
    };
    explicit TextBoxSelectionChangingEventArgs(std::shared_ptr<Data> data) : data(std::move(data)) {}
    int32_t SelectionStart() const;
    int32_t SelectionLength() const;
    bool Cancel() const;
    void Cancel(bool value) const;

private:
    std::shared_ptr<Data> data;
};

// StartIndex and Length of the composition, in UTF-16 units of the text.
class TextCompositionStartedEventArgs {
public:
    TextCompositionStartedEventArgs(int32_t start, int32_t length) : start(start), length(length) {}
    int32_t StartIndex() const;
    int32_t Length() const;

private:
    int32_t start;
    int32_t length;
};

class TextCompositionChangedEventArgs {
public:
    TextCompositionChangedEventArgs(int32_t start, int32_t length) : start(start), length(length) {}
    int32_t StartIndex() const;
    int32_t Length() const;

private:
    int32_t start;
    int32_t length;
};

class TextCompositionEndedEventArgs {
public:
    TextCompositionEndedEventArgs(int32_t start, int32_t length) : start(start), length(length) {}
    int32_t StartIndex() const;
    int32_t Length() const;

private:
    int32_t start;
    int32_t length;
};

class ContextMenuEventArgs : public RoutedEventArgs {
public:
    struct Data {
        bool handled = false;
    };
    explicit ContextMenuEventArgs(std::shared_ptr<Data> data) : data(std::move(data)) {}
    bool Handled() const;
    void Handled(bool value) const;

private:
    std::shared_ptr<Data> data;
};

class TextBox;

using TextChangedEventHandler = std::function<void(const Foundation::IInspectable&, const TextChangedEventArgs&)>;
using ContextMenuOpeningEventHandler =
    std::function<void(const Foundation::IInspectable&, const ContextMenuEventArgs&)>;

// The editable text box. Positions are UTF-16 units; lines are separated by carriage
// returns, as the platform's box keeps them: a line feed put in becomes one.
class TextBox : public Control {
public:
    TextBox();
    TextBox(std::nullptr_t) : Control(nullptr) {}
    static bool accepts(const compat::winrt::XamlNode& node);

    std::u16string Text() const;
    // A new text puts the caret at the start and raises BeforeTextChanging, TextChanging,
    // SelectionChanging, SelectionChanged and TextChanged.
    void Text(const std::u16string& value) const;
    int32_t SelectionStart() const;
    void SelectionStart(int32_t value) const;
    int32_t SelectionLength() const;
    void SelectionLength(int32_t value) const;
    // Throws E_INVALIDARG for a negative start or length; clamps to the text.
    void Select(int32_t start, int32_t length) const;
    Xaml::TextAlignment TextAlignment() const;
    void TextAlignment(Xaml::TextAlignment value) const;
    bool AcceptsReturn() const;
    void AcceptsReturn(bool value) const;
    Xaml::TextWrapping TextWrapping() const;
    void TextWrapping(Xaml::TextWrapping value) const;
    Input::InputScope InputScope() const;
    void InputScope(const Input::InputScope& value) const;
    bool IsColorFontEnabled() const;
    void IsColorFontEnabled(bool value) const;

    event_token TextChanging(const Foundation::TypedEventHandler<TextBox, TextBoxTextChangingEventArgs>& handler) const;
    void TextChanging(const event_token& token) const noexcept;
    event_token BeforeTextChanging(
        const Foundation::TypedEventHandler<TextBox, TextBoxBeforeTextChangingEventArgs>& handler) const;
    void BeforeTextChanging(const event_token& token) const noexcept;
    event_token TextChanged(const TextChangedEventHandler& handler) const;
    void TextChanged(const event_token& token) const noexcept;
    event_token SelectionChanging(
        const Foundation::TypedEventHandler<TextBox, TextBoxSelectionChangingEventArgs>& handler) const;
    void SelectionChanging(const event_token& token) const noexcept;
    event_token SelectionChanged(const RoutedEventHandler& handler) const;
    void SelectionChanged(const event_token& token) const noexcept;
    event_token ContextMenuOpening(const ContextMenuOpeningEventHandler& handler) const;
    void ContextMenuOpening(const event_token& token) const noexcept;
    event_token TextCompositionStarted(
        const Foundation::TypedEventHandler<TextBox, TextCompositionStartedEventArgs>& handler) const;
    void TextCompositionStarted(const event_token& token) const noexcept;
    event_token TextCompositionChanged(
        const Foundation::TypedEventHandler<TextBox, TextCompositionChangedEventArgs>& handler) const;
    void TextCompositionChanged(const event_token& token) const noexcept;
    event_token TextCompositionEnded(
        const Foundation::TypedEventHandler<TextBox, TextCompositionEndedEventArgs>& handler) const;
    void TextCompositionEnded(const event_token& token) const noexcept;
};

}  // namespace winrt::Windows::UI::Xaml::Controls

namespace compat::winrt {

// Tests: text boxes created from now on get a template without a scroll viewer (false).
void setTextBoxTemplateHasScrollViewer(bool value);
// The width the stand-in gives one character of text, as a share of the font size.
constexpr double kCharacterWidthShare = 0.5;
// A text line's height as a multiple of the font size.
constexpr double kLineHeightFactor = 1.33;
// A new text box's font size and family, as the platform's theme gives them.
constexpr double kTextBoxDefaultFontSize = 14.0;
constexpr const char16_t* kTextBoxDefaultFontFamily = u"Segoe UI";

}  // namespace compat::winrt
