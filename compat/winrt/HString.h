#pragma once

#include <cstdint>

// Stand-in for the Windows Runtime string handle: an immutable UTF-16 buffer.
// A null handle is the empty string.
struct HSTRING__;
using HSTRING = HSTRING__*;
using HRESULT = int32_t;

HRESULT WindowsCreateString(const char16_t* sourceString, uint32_t length, HSTRING* string);
HRESULT WindowsDeleteString(HSTRING string);
const char16_t* WindowsGetStringRawBuffer(HSTRING string, uint32_t* length);
