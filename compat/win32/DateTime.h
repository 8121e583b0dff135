#pragma once

#include <cstdint>

#include "compat/win32/Error.h"
#include "compat/win32/Types.h"

// File times and calendar dates: a FILETIME counts 100-nanosecond units since 1601-01-01
// (UTC), a SYSTEMTIME is its calendar breakdown, and GetDateFormatW writes a date by a
// picture ("yyyy-MM-dd") in Western digits, the digits of every locale this system ships.

struct FILETIME {
    DWORD dwLowDateTime = 0;
    DWORD dwHighDateTime = 0;
};

struct SYSTEMTIME {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

constexpr DWORD LOCALE_USER_DEFAULT = 0x0400;

// FALSE with ERROR_INVALID_PARAMETER for a time at or above 2^63 (the high bit set).
BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime);

// The picture's "yyyy", "yy", "MM", "M", "dd" and "d" become the date's fields; text in
// single quotes and every other character is copied. With bufferLength 0 returns the length
// needed including the terminating zero; otherwise writes the text and its zero and returns
// that length. 0 on failure (ERROR_INVALID_PARAMETER, ERROR_INSUFFICIENT_BUFFER,
// ERROR_INVALID_FLAGS for flags other than 0).
int GetDateFormatW(DWORD locale, DWORD flags, const SYSTEMTIME* date, const char16_t* picture, char16_t* buffer,
                   int bufferLength);
