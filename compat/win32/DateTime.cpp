#include "compat/win32/DateTime.h"

#include <string>

namespace {

constexpr uint64_t kTicksPerSecond = 10000000ULL;
constexpr uint64_t kSecondsPerDay = 86400ULL;
// Days from 0000-03-01 to 1601-01-01 in the proleptic Gregorian calendar.
constexpr int64_t kDaysTo1601 = 584694;

void civilFromDays(int64_t days, int64_t* year, unsigned* month, unsigned* day) {
    // Days counted from 0000-03-01, so that the leap day ends each 400-year era.
    const int64_t era = days / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthPosition = (5 * dayOfYear + 2) / 153;
    *day = static_cast<unsigned>(dayOfYear - (153 * monthPosition + 2) / 5 + 1);
    *month = static_cast<unsigned>(monthPosition < 10 ? monthPosition + 3 : monthPosition - 9);
    *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

void appendNumber(std::u16string& out, unsigned value, size_t width) {
    std::string digits = std::to_string(value);
    while (digits.size() < width) {
        digits.insert(digits.begin(), '0');
    }
    for (char c : digits) {
        out.push_back(static_cast<char16_t>(c));
    }
}

size_t runLength(const char16_t* picture, size_t i) {
    size_t n = 1;
    while (picture[i + n] == picture[i]) {
        ++n;
    }
    return n;
}

}  // namespace

BOOL FileTimeToSystemTime(const FILETIME* fileTime, SYSTEMTIME* systemTime) {
    if (fileTime == nullptr || systemTime == nullptr || (fileTime->dwHighDateTime & 0x80000000U) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const uint64_t ticks = (static_cast<uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    const uint64_t seconds = ticks / kTicksPerSecond;
    const uint64_t days = seconds / kSecondsPerDay;
    const uint64_t secondOfDay = seconds % kSecondsPerDay;
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    civilFromDays(static_cast<int64_t>(days) + kDaysTo1601, &year, &month, &day);
    if (year > 30827) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    systemTime->wYear = static_cast<uint16_t>(year);
    systemTime->wMonth = static_cast<uint16_t>(month);
    systemTime->wDay = static_cast<uint16_t>(day);
    // 1601-01-01 was a Monday.
    systemTime->wDayOfWeek = static_cast<uint16_t>((days + 1) % 7);
    systemTime->wHour = static_cast<uint16_t>(secondOfDay / 3600);
    systemTime->wMinute = static_cast<uint16_t>(secondOfDay / 60 % 60);
    systemTime->wSecond = static_cast<uint16_t>(secondOfDay % 60);
    systemTime->wMilliseconds = static_cast<uint16_t>(ticks % kTicksPerSecond / 10000);
    return TRUE;
}

int GetDateFormatW(DWORD locale, DWORD flags, const SYSTEMTIME* date, const char16_t* picture, char16_t* buffer,
                   int bufferLength) {
    (void)locale;
    if (flags != 0) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (date == nullptr || picture == nullptr || bufferLength < 0 || (bufferLength > 0 && buffer == nullptr) ||
        date->wMonth < 1 || date->wMonth > 12 || date->wDay < 1 || date->wDay > 31) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string out;
    size_t i = 0;
    while (picture[i] != 0) {
        const char16_t c = picture[i];
        if (c == u'\'') {
            ++i;
            while (picture[i] != 0 && picture[i] != u'\'') {
                out.push_back(picture[i++]);
            }
            if (picture[i] == u'\'') {
                ++i;
            }
            continue;
        }
        if (c == u'y' || c == u'M' || c == u'd') {
            const size_t n = runLength(picture, i);
            if (c == u'y') {
                appendNumber(out, n <= 2 ? date->wYear % 100U : date->wYear, n <= 2 ? n : 4);
            } else {
                appendNumber(out, c == u'M' ? date->wMonth : date->wDay, n >= 2 ? 2 : 1);
            }
            i += n;
            continue;
        }
        out.push_back(c);
        ++i;
    }
    const int needed = static_cast<int>(out.size()) + 1;
    if (bufferLength == 0) {
        return needed;
    }
    if (bufferLength < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    out.copy(buffer, out.size());
    buffer[out.size()] = 0;
    return needed;
}
