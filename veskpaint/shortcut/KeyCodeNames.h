#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/String.h"

namespace veskpaint {

// A shortcut's key code: a key (a framework KeyCodeType value) in bits 0 to 15 and the
// modifiers held with it above. Names are shown as they are, never localised.
class KeyCodeNames {
public:
    KeyCodeNames() = delete;

    static constexpr int32_t kKeyMask = 0xFFFF;
    static constexpr int32_t kCtrlBit = 0x10000;
    // Other systems' Control key; this system stores it as the Win bit and never shows it.
    static constexpr int32_t kControlBit = 0x20000;
    static constexpr int32_t kShiftBit = 0x40000;
    static constexpr int32_t kAltBit = 0x80000;
    static constexpr int32_t kWinBit = 0x100000;
    // A valid key code lies below this.
    static constexpr int32_t kKeyCodeLimit = 0x200000;
    static constexpr int32_t kLastNamedKey = 312;
    static constexpr int32_t kRecordableKeyCount = 89;

    // The game pad's direction buttons, each the counterpart of an arrow key.
    static constexpr int32_t kGamePadUp = 305;
    static constexpr int32_t kGamePadLeft = 306;
    static constexpr int32_t kGamePadRight = 307;
    static constexpr int32_t kGamePadDown = 308;

    // "Unknown" for a key without a name.
    static brelo::String keyCodeName(int32_t key);
    // The set modifiers' names, always in the order Ctrl, Alt, Shift, Win.
    static std::vector<brelo::String> modifierNames(int32_t keyCode);
    // "Ctrl+Shift+Z": the modifiers, then the key when there is one, joined with "+".
    static brelo::String keyCodeText(int32_t keyCode);
    // The keys that may be the main key of a shortcut, in the shortcut window's order.
    static const std::vector<int32_t>& getRecordableKeys();
    static bool isRecordableKey(int32_t key);
    // The game-pad direction of an arrow key, 0 for any other key.
    static int32_t getGamePadCounterpart(int32_t key);
};

}  // namespace veskpaint
