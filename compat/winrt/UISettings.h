#pragma once

#include <cstdint>

// The desktop's colours as the runtime reports them: the light theme's defaults unless a
// test sets others.

namespace winrt::Windows::UI {

struct Color {
    uint8_t A = 0;
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
};

namespace ViewManagement {

enum class UIColorType : int32_t {
    Background = 0,
    Foreground = 1,
    AccentDark3 = 2,
    AccentDark2 = 3,
    AccentDark1 = 4,
    Accent = 5,
    AccentLight1 = 6,
    AccentLight2 = 7,
    AccentLight3 = 8,
    Complement = 9,
};

class UISettings {
public:
    // Throws hresult_error (E_INVALIDARG) for a type outside the list.
    Windows::UI::Color GetColorValue(UIColorType type) const;
};

}  // namespace ViewManagement
}  // namespace winrt::Windows::UI

namespace compat::winrt {

void setSystemColor(::winrt::Windows::UI::ViewManagement::UIColorType type, ::winrt::Windows::UI::Color color);
// Back to the light theme's colours.
void resetSystemColors();

}  // namespace compat::winrt
