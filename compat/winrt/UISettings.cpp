#include "compat/winrt/UISettings.h"

#include <array>
#include <mutex>

#include "compat/win32/Error.h"
#include "compat/winrt/HresultError.h"

namespace {

using ::winrt::Windows::UI::Color;
using ::winrt::Windows::UI::ViewManagement::UIColorType;

constexpr size_t kColorTypeCount = 10;

// Background, foreground, the accent's shades from darkest to lightest, complement.
constexpr std::array<Color, kColorTypeCount> kLightThemeColors{{
    {0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0x00, 0x00, 0x00},
    {0xFF, 0x00, 0x26, 0x42},
    {0xFF, 0x00, 0x3E, 0x73},
    {0xFF, 0x00, 0x5A, 0x9E},
    {0xFF, 0x00, 0x78, 0xD7},
    {0xFF, 0x42, 0x9C, 0xE3},
    {0xFF, 0x76, 0xB9, 0xED},
    {0xFF, 0xA6, 0xD8, 0xFF},
    {0x00, 0x00, 0x00, 0x00},
}};

std::mutex colorMutex;
std::array<Color, kColorTypeCount> systemColors = kLightThemeColors;

}  // namespace

namespace winrt::Windows::UI::ViewManagement {

Windows::UI::Color UISettings::GetColorValue(UIColorType type) const {
    const auto index = static_cast<size_t>(type);
    if (index >= kColorTypeCount) {
        throw ::winrt::hresult_error(E_INVALIDARG);
    }
    std::lock_guard<std::mutex> guard(colorMutex);
    return systemColors[index];
}

}  // namespace winrt::Windows::UI::ViewManagement

namespace compat::winrt {

void setSystemColor(::winrt::Windows::UI::ViewManagement::UIColorType type, ::winrt::Windows::UI::Color color) {
    const auto index = static_cast<size_t>(type);
    if (index < kColorTypeCount) {
        std::lock_guard<std::mutex> guard(colorMutex);
        systemColors[index] = color;
    }
}

void resetSystemColors() {
    std::lock_guard<std::mutex> guard(colorMutex);
    systemColors = kLightThemeColors;
}

}  // namespace compat::winrt
