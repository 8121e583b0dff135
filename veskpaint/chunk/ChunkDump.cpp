#include "veskpaint/chunk/ChunkDump.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace veskpaint {

brelo::String ChunkDump::formatDateTime(double seconds) {
    // Times read from damaged records may be anything: values no clock can hold fail like
    // a failed conversion instead of overflowing.
    constexpr double kLargestTime = 9.0e15;
    struct tm local {};
    char buffer[128];
    bool converted = false;
    if (std::isfinite(seconds) && std::fabs(seconds) < kLargestTime) {
        const time_t time = static_cast<time_t>(std::floor(seconds));
        converted = localtime_r(&time, &local) != nullptr;
    } else {
        errno = EOVERFLOW;
    }
    if (!converted) {
        std::snprintf(buffer, sizeof buffer, "(localtime failed. arg: %lf, error: %s)", seconds, std::strerror(errno));
        return brelo::String(buffer);
    }
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return brelo::String(buffer);
}

brelo::String ChunkDump::formatColor(const brelo::Color& color) {
    const uint32_t packed = (static_cast<uint32_t>(color.r) << 24) | (static_cast<uint32_t>(color.g) << 16) |
                            (static_cast<uint32_t>(color.b) << 8) | color.a;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "0x%08x (%d, %d, %d, %d)", packed, color.r, color.g, color.b, color.a);
    return brelo::String(buffer);
}

brelo::String ChunkDump::formatVersion(int32_t version) {
    return brelo::String::fromInt(version / 100) + U"." + brelo::String::fromInt((version % 100) / 10) + U"." +
           brelo::String::fromInt(version % 10);
}

brelo::String ChunkDump::listItem(int32_t index, const brelo::String& shortText) {
    return brelo::String(U"    [") + brelo::String::fromInt(index) + U"]:" + shortText + U"\n";
}

brelo::String ChunkDump::formatDouble(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lg", value);
    return brelo::String(buffer);
}

}  // namespace veskpaint
