#pragma once

#include <cstdint>

namespace veskpaint {

// One shortcut as a row of the shortcut window shows it: a key code, possibly with the
// pointer gestures that belong to it.
struct KeySet {
    static constexpr int32_t kNoPointerIcon = -1;

    // A KeyCode (KeyCodeNames), 0 for none.
    int32_t keyCode = 0;
    // Sprite ids of the pointer or touch gestures of a fixed shortcut.
    int32_t firstPointerIcon = kNoPointerIcon;
    int32_t secondPointerIcon = kNoPointerIcon;
    // While recording, the modifiers pressed so far and no key.
    bool recording = false;

    bool operator==(const KeySet& other) const = default;
};

}  // namespace veskpaint
