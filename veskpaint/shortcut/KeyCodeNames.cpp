#include "veskpaint/shortcut/KeyCodeNames.h"

#include <algorithm>
#include <array>

#include "brelo/ui/view/KeyCodeType.h"

namespace veskpaint {

namespace {

using brelo::String;

struct NamedRange {
    int32_t first;
    const char32_t* const* names;
    size_t count;
};

constexpr const char32_t* kControlKeyNames[] = {
    U"Unknown", U"Break",  U"Backspace", U"Tab",         U"Clear",    U"Enter",  U"Shift",  U"Ctrl",   U"Control",
    U"Alt",     U"Pause",  U"CapsLock",  U"NumLock",     U"ScrollLock", U"Esc", U"PageUp", U"PageDown", U"End",
    U"Home",    U"\u2190", U"\u2191",    U"\u2192",      U"\u2193",   U"PrintScreen", U"Insert", U"Del"};
constexpr const char32_t* kSystemKeyNames[] = {
    U"Win",     U"App",       U"Sleep", U"Select", U"Print",   U"Execute",   U"Help",           U"Kana",
    U"Hangul",  U"ImeOn",     U"Junja", U"Final",  U"Hanja",   U"Kanji",     U"ImeOff",         U"Convert",
    U"NoConvert", U"HankakuZenkaku", U"KatakanaHiragana", U"Eisu", U"\u00A5"};
constexpr const char32_t* kBraceKeyNames[] = {U"{", U"|", U"}", U"~"};
constexpr const char32_t* kNumPadNames[] = {U"Num0", U"Num1", U"Num2", U"Num3", U"Num4",     U"Num5",
                                            U"Num6", U"Num7", U"Num8", U"Num9", U"Num+",     U"Num-",
                                            U"Num*", U"Num/", U"Num.", U"Num,", U"NumEnter", U"Num=",
                                            U"Num(", U"Num)"};
constexpr const char32_t* kSideModifierNames[] = {U"LeftShift", U"RightShift", U"LeftCtrl",    U"RightCtrl",
                                                  U"LeftAlt",   U"RightAlt",   U"LeftWin",     U"RightWin",
                                                  U"LeftControl", U"RightControl"};
constexpr const char32_t* kFunctionKeyNames[] = {U"F1",  U"F2",  U"F3",  U"F4",  U"F5",  U"F6",  U"F7",  U"F8",
                                                 U"F9",  U"F10", U"F11", U"F12", U"F13", U"F14", U"F15", U"F16",
                                                 U"F17", U"F18", U"F19", U"F20", U"F21", U"F22", U"F23", U"F24"};
constexpr const char32_t* kMediaKeyNames[] = {
    U"BrowserBack", U"BrowserForward", U"BrowserRefresh", U"BrowserStop",    U"BrowserSearch", U"BrowserFavorite",
    U"BrowserHome", U"VolumeMute",     U"VolumeDown",     U"VolumeUp",       U"MediaClose",    U"MediaEject",
    U"MediaNext",   U"MediaBack",      U"MediaForward",   U"MediaRewind",    U"MediaStop",     U"MediaPlay",
    U"MediaPause",  U"MediaPlayPause", U"MediaRecord",    U"MediaSelect",    U"Mail",          U"App1",
    U"App2"};
constexpr const char32_t* kDeviceKeyNames[] = {U"AppSwitch", U"Back",   U"Call",     U"Camera",
                                               U"EndCall",   U"Focus",  U"HeadSetHook", U"Home",
                                               U"Menu",      U"Power",  U"Search",   U"Settings",
                                               U"BrightnessDown", U"BrightnessUp", U"Notification", U"Forward"};
constexpr const char32_t* kGamePadNames[] = {
    U"GamePad1",  U"GamePad2",  U"GamePad3",  U"GamePad4",  U"GamePad5",  U"GamePad6",  U"GamePad7",  U"GamePad8",
    U"GamePad9",  U"GamePad10", U"GamePad11", U"GamePad12", U"GamePad13", U"GamePad14", U"GamePad15", U"GamePad16",
    U"A",         U"B",         U"C",         U"X",         U"Y",         U"Z",         U"L1",        U"L2",
    U"L3",        U"R1",        U"R2",        U"R3",        U"Mode",      U"Select",    U"Start"};
constexpr const char32_t* kDirectionNames[] = {U"Center", U"\u2191", U"\u2190", U"\u2192", U"\u2193",
                                               U"\u2196", U"\u2197", U"\u2199", U"\u2198"};

template <size_t N>
constexpr NamedRange range(int32_t first, const char32_t* const (&names)[N]) {
    return NamedRange{first, names, N};
}

constexpr NamedRange kNamedRanges[] = {
    range(0, kControlKeyNames),     range(97, kSystemKeyNames),  range(123, kBraceKeyNames),
    range(127, kNumPadNames),       range(150, kSideModifierNames), range(160, kFunctionKeyNames),
    range(192, kMediaKeyNames),     range(224, kDeviceKeyNames), range(256, kGamePadNames),
    range(296, kDirectionNames),
};

constexpr char32_t kUnknownName[] = U"Unknown";
constexpr int32_t kFirstCharacterKey = 33;
constexpr int32_t kLastCharacterKey = 96;
constexpr int32_t kSpaceKey = 32;

std::vector<int32_t> makeRecordableKeys() {
    std::vector<int32_t> keys;
    for (int32_t key = '0'; key <= '9'; ++key) {
        keys.push_back(key);
    }
    for (int32_t key = 'A'; key <= 'Z'; ++key) {
        keys.push_back(key);
    }
    for (int32_t key : {39, 44, 45, 46, 47, 58, 59, 61, 64, 91, 92, 93, 94, 95, 96, 117}) {
        keys.push_back(key);
    }
    for (int32_t key = 127; key <= 141; ++key) {
        keys.push_back(key);
    }
    for (int32_t key = 160; key <= 171; ++key) {
        keys.push_back(key);
    }
    for (int32_t key : {static_cast<int32_t>(brelo::kKeyBackspace), 25, static_cast<int32_t>(brelo::kKeyLeft),
                        static_cast<int32_t>(brelo::kKeyUp), static_cast<int32_t>(brelo::kKeyRight),
                        static_cast<int32_t>(brelo::kKeyDown), KeyCodeNames::kGamePadUp, KeyCodeNames::kGamePadLeft,
                        KeyCodeNames::kGamePadRight, KeyCodeNames::kGamePadDown}) {
        keys.push_back(key);
    }
    return keys;
}

}  // namespace

String KeyCodeNames::keyCodeName(int32_t key) {
    if (key < 0 || key > kLastNamedKey) {
        return String(kUnknownName);
    }
    if (key == kSpaceKey) {
        return String(U"Space");
    }
    if (key >= kFirstCharacterKey && key <= kLastCharacterKey) {
        return String(1, static_cast<char32_t>(key));
    }
    for (const NamedRange& named : kNamedRanges) {
        if (key >= named.first && key < named.first + static_cast<int32_t>(named.count)) {
            return String(named.names[key - named.first]);
        }
    }
    return String(kUnknownName);
}

std::vector<String> KeyCodeNames::modifierNames(int32_t keyCode) {
    std::vector<String> names;
    if ((keyCode & kCtrlBit) != 0) {
        names.emplace_back(U"Ctrl");
    }
    if ((keyCode & kAltBit) != 0) {
        names.emplace_back(U"Alt");
    }
    if ((keyCode & kShiftBit) != 0) {
        names.emplace_back(U"Shift");
    }
    if ((keyCode & kWinBit) != 0) {
        names.emplace_back(U"Win");
    }
    return names;
}

String KeyCodeNames::keyCodeText(int32_t keyCode) {
    std::vector<String> parts = modifierNames(keyCode);
    const int32_t key = keyCode & kKeyMask;
    if (key != 0) {
        parts.push_back(keyCodeName(key));
    }
    String text;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            text += U"+";
        }
        text += parts[i];
    }
    return text;
}

const std::vector<int32_t>& KeyCodeNames::getRecordableKeys() {
    static const std::vector<int32_t> keys = makeRecordableKeys();
    return keys;
}

bool KeyCodeNames::isRecordableKey(int32_t key) {
    const std::vector<int32_t>& keys = getRecordableKeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

int32_t KeyCodeNames::getGamePadCounterpart(int32_t key) {
    switch (key) {
        case brelo::kKeyUp:
            return kGamePadUp;
        case brelo::kKeyLeft:
            return kGamePadLeft;
        case brelo::kKeyRight:
            return kGamePadRight;
        case brelo::kKeyDown:
            return kGamePadDown;
        default:
            return 0;
    }
}

}  // namespace veskpaint
