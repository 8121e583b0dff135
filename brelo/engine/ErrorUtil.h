#pragma once

#include <cstdint>
#include <system_error>

#include "brelo/engine/String.h"

namespace winrt {
class hresult_error;
}

namespace brelo {

class ErrorMessageLocalizer;
class Exception;

// Texts of platform failures (never localised: they go into exception messages and
// logs) and the user-facing text of an Exception.
class ErrorUtil {
public:
    using CustomMessageProvider = String (*)(uint64_t codeWithoutDetail, uint32_t detail);

    // Set once by the application object while it is constructed, before other threads exist.
    static CustomMessageProvider customMessageProvider;

    static int getExitCode(uint64_t code);
    // errorNumber is in the Windows C runtime's numbering (see compat::win32::windowsErrno).
    static String getStringFromErrno(int errorNumber);
    static bool isNoSpaceErrno(int errorNumber);
    static String getStringFromSystemError(const std::system_error& error);
    static String getStringFromWin32Error(uint32_t error);
    static String getStringFromHresultError(const winrt::hresult_error& error);
    static bool isStorageFullError(int32_t error);
    static bool isOutOfMemoryError(int32_t error);
    static String formatWin32ErrorCode(int32_t error);

    // Without a localizer, exception texts show their localisation keys.
    static void setMessageLocalizer(const ErrorMessageLocalizer* localizer);
    static String getExceptionMessage(const Exception& e);
};

}  // namespace brelo
