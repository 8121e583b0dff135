#include "brelo/platform/win32/Win32Util.h"

#include <vector>

#include "compat/win32/Keyboard.h"
#include "compat/win32/Module.h"
#include "compat/win32/Shell.h"
#include "compat/win32/Window.h"

namespace brelo {

namespace {

constexpr uint32_t kExtendedKeyFlag = 1u << 24;
constexpr int kScanCodeShift = 16;
constexpr uint32_t kPrimaryLanguageMask = 0x3FF;
constexpr uint32_t kLanguageKorean = 0x12;

constexpr int kKeyEnter = 5;
constexpr int kKeyShift = 6;
constexpr int kKeyNumEnter = 143;
constexpr int kKeyNumDivide = 140;
constexpr int kKeyLeftShift = 150;
constexpr int kKeyRightShift = 151;
constexpr int kKeyLeftCtrl = 152;
constexpr int kKeyRightCtrl = 153;
constexpr int kKeyLeftAlt = 154;
constexpr int kKeyRightAlt = 155;
constexpr int kKeyKana = 104;
constexpr int kKeyHangul = 105;
constexpr int kKeyHanja = 109;
constexpr int kKeyKanji = 110;

KeyCodeType key(int code) {
    return static_cast<KeyCodeType>(code);
}

// The primary language of the thread's keyboard layout; -1 when it cannot be read.
int keyboardPrimaryLanguage() {
    SetLastError(ERROR_SUCCESS);
    HKL layout = GetKeyboardLayout(0);
    if (GetLastError() != ERROR_SUCCESS) {
        return -1;
    }
    return static_cast<int>((reinterpret_cast<uintptr_t>(layout) >> 16) & kPrimaryLanguageMask);
}

struct KeyRange {
    uint32_t firstVirtualKey;
    uint32_t lastVirtualKey;
    int firstCode;  // codes count up with the virtual key
};

constexpr KeyRange kRanges[] = {
    {0x21, 0x28, 15},   // PageUp .. Down
    {0x60, 0x69, 127},  // Num0 .. Num9
    {0x70, 0x87, 160},  // F1 .. F24
    {0xA0, 0xA5, 150},  // LeftShift .. RightAlt
    {0xA6, 0xAF, 192},  // BrowserBack .. VolumeUp
};

struct KeyEntry {
    uint32_t virtualKey;
    int code;
};

constexpr KeyEntry kKeys[] = {
    {0x03, 1},   {0x08, 2},   {0x09, 3},   {0x0C, 4},   {0x0D, 5},   {0x10, 6},   {0x11, 7},   {0x12, 9},
    {0x13, 10},  {0x14, 11},  {0x16, 106}, {0x17, 107}, {0x18, 108}, {0x1A, 111}, {0x1B, 14},  {0x1C, 112},
    {0x1D, 113}, {0x20, 32},  {0x29, 100}, {0x2A, 101}, {0x2B, 102}, {0x2C, 23},  {0x2D, 24},  {0x2E, 25},
    {0x2F, 103}, {0x5B, 156}, {0x5C, 157}, {0x5D, 98},  {0x5F, 99},  {0x6A, 139}, {0x6B, 137}, {0x6C, 143},
    {0x6D, 138}, {0x6E, 141}, {0x6F, 140}, {0x90, 12},  {0x91, 13},  {0xB0, 204}, {0xB1, 205}, {0xB2, 208},
    {0xB3, 211}, {0xB4, 214}, {0xB5, 203}, {0xB6, 215}, {0xB7, 216}, {0xBA, 59},  {0xBB, 43},  {0xBC, 44},
    {0xBD, 45},  {0xBE, 46},  {0xC3, 272}, {0xC4, 273}, {0xC5, 275}, {0xC6, 276}, {0xCB, 305}, {0xCC, 308},
    {0xCD, 306}, {0xCE, 307}, {0xF0, 116}, {0xF1, 115}, {0xF2, 115}, {0xF3, 114}, {0xF4, 114}, {0xF5, 115},
    {0xF6, 115},
};

bool isNumpadKeyOf(char16_t character, WPARAM virtualKey) {
    switch (character) {
        case u'*': return virtualKey == VK_MULTIPLY;
        case u'+': return virtualKey == VK_ADD;
        case u'-': return virtualKey == VK_SUBTRACT;
        case u'.': return virtualKey == VK_DECIMAL;
        case u'/': return virtualKey == VK_DIVIDE;
        default: return false;
    }
}

}  // namespace

uint32_t Win32Util::getStringFromBuffer(const BufferFiller& filler, std::u16string* output) {
    if (output == nullptr) {
        return 0;
    }
    uint32_t capacity = kInitialBufferCapacity;
    while (true) {
        std::vector<char16_t> buffer(capacity, 0);
        uint32_t result = filler(buffer.data(), capacity);
        if (result == 0) {
            return 0;
        }
        if (result >= capacity) {
            capacity *= 2;
            continue;
        }
        *output = std::u16string(buffer.data());
        return result;
    }
}

bool Win32Util::getModuleFilePath(const char16_t* fileName, std::u16string* path) {
    std::u16string name = fileName != nullptr ? fileName : u"";
    BufferFiller filler = [&name](char16_t* buffer, uint32_t capacity) -> uint32_t {
        DWORD length = GetModuleFileNameW(nullptr, buffer, capacity);
        if (length == 0 || length >= capacity || name.empty()) {
            return length;
        }
        PathRemoveFileSpecW(buffer);
        size_t folderLength = std::char_traits<char16_t>::length(buffer);
        if (folderLength + name.size() + 2 >= capacity) {
            return capacity;
        }
        if (!PathAppendW(buffer, name.c_str())) {
            return 0;
        }
        return static_cast<uint32_t>(std::char_traits<char16_t>::length(buffer));
    };
    std::u16string result;
    if (getStringFromBuffer(filler, &result) == 0) {
        return false;
    }
    if (path != nullptr) {
        *path = std::move(result);
    }
    return true;
}

void Win32Util::openWithDefaultProgram(const String& target) {
    if (target.empty()) {
        return;
    }
    ShellExecuteW(nullptr, u"open", target.toWString().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

KeyCodeType Win32Util::getKeyCode(WPARAM virtualKey, LPARAM flags) {
    bool extended = (static_cast<uint32_t>(flags) & kExtendedKeyFlag) != 0;
    switch (virtualKey) {
        case VK_RETURN:
            return key(extended ? kKeyNumEnter : kKeyEnter);
        case VK_SHIFT: {
            UINT scanCode = static_cast<UINT>((flags >> kScanCodeShift) & 0xFF);
            UINT sided = MapVirtualKeyW(scanCode, MAPVK_VSC_TO_VK_EX);
            return key(sided == VK_LSHIFT ? kKeyLeftShift : sided == VK_RSHIFT ? kKeyRightShift : kKeyShift);
        }
        case VK_CONTROL:
            return key(extended ? kKeyRightCtrl : kKeyLeftCtrl);
        case VK_MENU:
            return key(extended ? kKeyRightAlt : kKeyLeftAlt);
        case VK_DIVIDE:
            if (extended) {
                return key(kKeyNumDivide);
            }
            return getKeyCodeFromVirtualKey(virtualKey);
        default:
            return getKeyCodeFromVirtualKey(virtualKey);
    }
}

KeyCodeType Win32Util::getKeyCodeFromVirtualKey(WPARAM virtualKey) {
    auto character = static_cast<char16_t>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_CHAR) & 0xFFFF);
    if (character >= u'A' && character <= u'Z') {
        return key(character);
    }
    if (character >= u'a' && character <= u'z') {
        return key(character - 32);
    }
    bool numpadDigit = virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9;
    if (character >= u'0' && character <= u'9' && !numpadDigit) {
        return key(character);
    }
    switch (character) {
        case u'\'': case u',': case u':': case u';': case u'=': case u'@':
        case u'[': case u'\\': case u']': case u'^': case u'`':
            return key(character);
        case u'*': case u'+': case u'-': case u'.': case u'/':
            if (!isNumpadKeyOf(character, virtualKey)) {
                return key(character);
            }
            break;
        default:
            break;
    }
    if (virtualKey == VK_KANA) {
        return key(keyboardPrimaryLanguage() == static_cast<int>(kLanguageKorean) ? kKeyHangul : kKeyKana);
    }
    if (virtualKey == VK_HANJA) {
        return key(keyboardPrimaryLanguage() == static_cast<int>(kLanguageKorean) ? kKeyHanja : kKeyKanji);
    }
    for (const KeyRange& range : kRanges) {
        if (virtualKey >= range.firstVirtualKey && virtualKey <= range.lastVirtualKey) {
            return key(range.firstCode + static_cast<int>(virtualKey - range.firstVirtualKey));
        }
    }
    for (const KeyEntry& entry : kKeys) {
        if (entry.virtualKey == virtualKey) {
            return key(entry.code);
        }
    }
    return key(0);
}

bool Win32Util::isImeModeKey(WPARAM virtualKey) {
    return virtualKey == VK_IME_ON || virtualKey == VK_IME_OFF || virtualKey == 0xF0 || virtualKey == 0xF1 ||
           virtualKey == 0xF2;
}

bool Win32Util::isImeToggleKey(WPARAM virtualKey) {
    return virtualKey >= 0xF3 && virtualKey <= 0xF6;
}

}  // namespace brelo
