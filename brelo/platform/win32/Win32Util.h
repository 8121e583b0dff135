#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "brelo/engine/String.h"
#include "brelo/util/KeyUtil.h"
#include "compat/win32/Types.h"

namespace brelo {

// Static Win32 helpers of the framework: paths beside the executable, opening documents
// with their default program, and Windows virtual keys as framework key codes.
class Win32Util {
public:
    static constexpr uint32_t kInitialBufferCapacity = 260;

    // Fills the buffer (capacity in UTF-16 units) and returns a count; 0 means failure, a
    // count not below the capacity asks for a larger buffer.
    using BufferFiller = std::function<uint32_t(char16_t* buffer, uint32_t capacity)>;

    // The executable's folder joined with fileName, or the executable's own path for a
    // null or empty name. The output changes only on success.
    static bool getModuleFilePath(const char16_t* fileName, std::u16string* path);
    // Grows the buffer (260, 520, 1040...) until the filler's text fits; returns the
    // filler's last result and sets the output only when it is not 0.
    static uint32_t getStringFromBuffer(const BufferFiller& filler, std::u16string* output);
    static void openWithDefaultProgram(const String& target);
    static KeyCodeType getKeyCode(WPARAM virtualKey, LPARAM flags);
    // 0 when the key has no framework code.
    static KeyCodeType getKeyCodeFromVirtualKey(WPARAM virtualKey);
    static bool isImeModeKey(WPARAM virtualKey);
    static bool isImeToggleKey(WPARAM virtualKey);
};

}  // namespace brelo
