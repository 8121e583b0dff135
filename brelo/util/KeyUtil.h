#pragma once

namespace brelo {

// The framework's key codes; the command layer gives the enumerators.
enum KeyCodeType : int;

// Modifier keys among the framework key codes. A key combination is a key code OR-ed
// with the flags of the modifiers held; the flags lie above the 16 bits of a key code.
class KeyUtil {
public:
    static bool isModifierKey(KeyCodeType key);
    // The modifier flag of the key, 0 for a key that is not a modifier.
    static int getModifierFlag(KeyCodeType key);
};

}  // namespace brelo
