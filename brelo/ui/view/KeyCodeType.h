#pragma once

namespace brelo {

// The framework's key codes, independent of the platform's. Printable ASCII keys use their
// character code (kKeySpace to kKeyBackquote, digits and the letters A to Z).
enum KeyCodeType : int {
    kKeyUnknown = 0,
    kKeyBreak = 1,
    kKeyBackspace = 2,
    kKeyTab = 3,
    kKeyClear = 4,
    kKeyEnter = 5,
    kKeyShift = 6,
    kKeyCtrl = 7,
    kKeyControl = 8,
    kKeyAlt = 9,
    kKeyPause = 10,
    kKeyCapsLock = 11,
    kKeyNumLock = 12,
    kKeyScrollLock = 13,
    kKeyEsc = 14,
    kKeyPageUp = 15,
    kKeyPageDown = 16,
    kKeyEnd = 17,
    kKeyHome = 18,
    kKeyLeft = 19,
    kKeyUp = 20,
    kKeyRight = 21,
    kKeyDown = 22,
    kKeyPrintScreen = 23,
    kKeyInsert = 24,
    kKeyDel = 25,
    kKeySpace = 32,
    kKey0 = 48,
    kKey9 = 57,
    kKeyA = 65,
    kKeyR = 82,
    kKeyZ = 90,
    kKeyBackquote = 96,
    kKeyWin = 97,
    kKeyApp = 98,
    kKeyNum0 = 127,
    kKeyNum9 = 136,
    kKeyNumEnter = 143,
    kKeyLeftShift = 150,
    kKeyRightShift = 151,
    kKeyLeftCtrl = 152,
    kKeyRightCtrl = 153,
    kKeyLeftAlt = 154,
    kKeyRightAlt = 155,
    kKeyLeftWin = 156,
    kKeyRightWin = 157,
    kKeyLeftControl = 158,
    kKeyRightControl = 159,
    kKeyF1 = 160,
    kKeyF24 = 183,
};

// A key combination: a key code in bits 0-15, modifier flags in bits 16-20.
constexpr int kKeyCombinationCodeMask = 0xFFFF;
constexpr int kModifierCtrl = 0x10000;
constexpr int kModifierControl = 0x20000;
constexpr int kModifierShift = 0x40000;
constexpr int kModifierAlt = 0x80000;
constexpr int kModifierWin = 0x100000;

}  // namespace brelo
