#pragma once

#include <string>
#include <string_view>

// Conversions between the UTF-16 text of the Win32 calls and the UTF-8 of POSIX calls.
// Unpaired surrogates and invalid bytes become U+FFFD.

namespace compat::win32 {

std::string toUtf8(std::u16string_view text);
std::u16string fromUtf8(std::string_view text);

}  // namespace compat::win32
