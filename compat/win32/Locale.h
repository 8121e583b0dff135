#pragma once

#include <cstdint>

#include "compat/win32/Error.h"

// Locale-aware string mapping: case mapping by the rules of a named locale.

constexpr DWORD LCMAP_LOWERCASE = 0x00000100;
constexpr DWORD LCMAP_UPPERCASE = 0x00000200;
constexpr DWORD LCMAP_LINGUISTIC_CASING = 0x01000000;

// Maps sourceLength units of source (-1: up to and including its terminating zero) for
// the locale (null: the user's). Exactly one of LCMAP_LOWERCASE and LCMAP_UPPERCASE,
// optionally with LCMAP_LINGUISTIC_CASING, is served. With destinationLength 0 returns
// the length the result needs; otherwise writes it and returns its length. 0 on failure,
// with the reason in the thread's last error (ERROR_INVALID_FLAGS,
// ERROR_INVALID_PARAMETER, ERROR_INSUFFICIENT_BUFFER).
int LCMapStringEx(const char16_t* localeName, DWORD flags, const char16_t* source, int sourceLength,
                  char16_t* destination, int destinationLength, void* versionInformation, void* reserved,
                  intptr_t sortHandle);
