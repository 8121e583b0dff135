#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "compat/winrt/xaml/Border.h"
#include "compat/winrt/xaml/TextBox.h"

namespace brelo {

// The platform objects behind an editable text: the border hosted in the island, the text
// box inside it, one revoker per registered text box event, and the text box's text from
// before the current change or composition.
struct EditableTextPlatform {
    using Revoker = std::function<void(const winrt::event_token&)>;

    winrt::Windows::UI::Xaml::Controls::Border border{nullptr};
    winrt::Windows::UI::Xaml::Controls::TextBox textBox{nullptr};
    std::vector<std::pair<Revoker, winrt::event_token>> eventRevokers;
    std::u16string textBoxTextCache;
};

}  // namespace brelo
