#include "compat/win32/Keyboard.h"

#include <array>
#include <atomic>

#include "compat/win32/Error.h"

namespace {

constexpr uint16_t kUsEnglish = 0x0409;
// Set-1 scan codes of the keys whose side Windows tells apart.
constexpr UINT kScanLeftShift = 0x2A;
constexpr UINT kScanRightShift = 0x36;
constexpr UINT kScanControl = 0x1D;
constexpr UINT kScanAlt = 0x38;

std::atomic<uint16_t> keyboardLanguage{kUsEnglish};
std::atomic<DWORD> layoutFailure{0};
std::array<std::atomic<bool>, 256> keysDown{};

UINT unshiftedCharacter(UINT vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_SPACE) {
        return vk;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        return '0' + (vk - VK_NUMPAD0);
    }
    switch (vk) {
        case VK_MULTIPLY: return '*';
        case VK_ADD: return '+';
        case VK_SUBTRACT: return '-';
        case VK_DECIMAL: return '.';
        case VK_DIVIDE: return '/';
        case VK_OEM_1: return ';';
        case VK_OEM_PLUS: return '=';
        case VK_OEM_COMMA: return ',';
        case VK_OEM_MINUS: return '-';
        case VK_OEM_PERIOD: return '.';
        case VK_OEM_2: return '/';
        case VK_OEM_3: return '`';
        case VK_OEM_4: return '[';
        case VK_OEM_5: return '\\';
        case VK_OEM_6: return ']';
        case VK_OEM_7: return '\'';
        case VK_BACK: return 8;
        case VK_TAB: return 9;
        case VK_RETURN: return 13;
        case VK_ESCAPE: return 27;
        case VK_CANCEL: return 3;
        default: return 0;
    }
}

}  // namespace

UINT MapVirtualKeyW(UINT code, UINT mapType) {
    switch (mapType) {
        case MAPVK_VK_TO_CHAR:
            return unshiftedCharacter(code);
        case MAPVK_VSC_TO_VK:
        case MAPVK_VSC_TO_VK_EX: {
            bool extended = mapType == MAPVK_VSC_TO_VK_EX;
            switch (code & 0xFF) {
                case kScanLeftShift: return extended ? VK_LSHIFT : VK_SHIFT;
                case kScanRightShift: return extended ? VK_RSHIFT : VK_SHIFT;
                case kScanControl: return extended ? VK_LCONTROL : VK_CONTROL;
                case kScanAlt: return extended ? VK_LMENU : VK_MENU;
                default: return 0;
            }
        }
        case MAPVK_VK_TO_VSC:
            switch (code) {
                case VK_SHIFT:
                case VK_LSHIFT: return kScanLeftShift;
                case VK_RSHIFT: return kScanRightShift;
                case VK_CONTROL:
                case VK_LCONTROL:
                case VK_RCONTROL: return kScanControl;
                case VK_MENU:
                case VK_LMENU:
                case VK_RMENU: return kScanAlt;
                default: return 0;
            }
        default:
            return 0;
    }
}

HKL GetKeyboardLayout(DWORD threadId) {
    if (DWORD failure = layoutFailure.exchange(0)) {
        SetLastError(failure);
        return nullptr;
    }
    uintptr_t language = keyboardLanguage.load();
    return reinterpret_cast<HKL>((language << 16) | language);
}

int16_t GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) {
        return 0;
    }
    return keysDown[static_cast<size_t>(virtualKey)].load() ? static_cast<int16_t>(0x8000) : 0;
}

namespace compat::win32 {

void setKeyboardLanguage(uint16_t languageId) {
    keyboardLanguage.store(languageId);
}

void setKeyboardLayoutFailure(DWORD error) {
    layoutFailure.store(error);
}

void setKeyDown(UINT virtualKey, bool down) {
    if (virtualKey < 256) {
        keysDown[virtualKey].store(down);
    }
}

}  // namespace compat::win32
