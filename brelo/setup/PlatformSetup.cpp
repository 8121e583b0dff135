#include "brelo/setup/PlatformSetup.h"

#include <cinttypes>
#include <cstdio>

#include "brelo/engine/Exception.h"
#include "brelo/engine/Backtrace.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/platform/win32/CryptProvider.h"
#include "brelo/platform/win32/ExceptionHandler.h"
#include "brelo/platform/win32/PackageResource.h"
#include "brelo/platform/win32/ResourceLoader.h"
#include "brelo/util/CharacterUtil.h"
#include "brelo/thread/StringLock.h"
#include "brelo/util/LocalizedErrorMessages.h"
#include "brelo/util/LocalizedStringTable.h"
#include "brelo/util/StringUtil.h"
#include "compat/gdiplus/GdiplusInit.h"
#include "compat/win32/CommonControls.h"
#include "compat/win32/Ole.h"
#include "compat/win32/Process.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/RoApi.h"

namespace brelo {

uintptr_t PlatformSetup::gdiplusToken = 0;

namespace {

constexpr uint64_t kFailedInitialize = 0x0001001000000000ULL;
constexpr uint32_t kGdiplusVersion = 1;

Exception hresultFailure(const char32_t* what, HRESULT result) {
    const winrt::hresult_error error(result);
    String message = what;
    message += String::fromInt(result);
    message += U", message=";
    message += String(error.message());
    return Exception::fromHresultError(error, kFailedInitialize, message);
}

}  // namespace

void PlatformSetup::initialize() {
    SetDllDirectoryW(u"");
    Backtrace::initialize();
    ExceptionHandler::initialize();

    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), 0};
    if (!InitCommonControlsEx(&controls)) {
        const DWORD error = GetLastError();
        char number[16];
        std::snprintf(number, sizeof number, "%" PRIu32, error);
        throw Exception::fromWin32Error(error, kFailedInitialize,
                                        String(U"Failed to initialize the common controls: ") + String(number));
    }

    Gdiplus::GdiplusStartupInput input;
    input.GdiplusVersion = kGdiplusVersion;
    ULONG_PTR token = 0;
    const Gdiplus::Status status = Gdiplus::GdiplusStartup(&token, &input, nullptr);
    if (status != Gdiplus::Ok) {
        throw Exception::fromGdiplusStatus(status, kFailedInitialize,
                                           String(U"Failed ot startup GDI+: ") + String::fromInt(status));
    }
    gdiplusToken = token;

    // Without system DPI awareness the windows are only scaled up: not worth failing for.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);

    const HRESULT ole = OleInitialize(nullptr);
    if (ole < 0) {
        throw hresultFailure(U"Failed to initialize the COM on setup. hresult=", ole);
    }
    const HRESULT runtime = RoInitialize(RO_INIT_SINGLETHREADED);
    if (runtime < 0) {
        OleUninitialize();
        throw hresultFailure(U"Failed to initialize the WinRT on setup. hresult=", runtime);
    }

    // The platform kind decides which localisation tables the language choice below reads.
    DeviceInformation::initialize();
    CharacterUtil::initialize();
    StringLock::initialize();
    StringUtil::initialize();
    // Choose the language and load its texts now rather than on the first text shown.
    LocalizedStringTable::getLanguage();
    LocalizedErrorMessages::install();

    CryptProvider::initialize();
    ResourceLoader::initialize();
    PackageResource::initialize();
}

void PlatformSetup::terminate() noexcept {
    PackageResource::terminate();
    ResourceLoader::terminate();
    CryptProvider::terminate();
    StringUtil::terminate();
    CharacterUtil::terminate();
    StringLock::terminate();
    RoUninitialize();
    OleUninitialize();
    if (gdiplusToken != 0) {
        Gdiplus::GdiplusShutdown(gdiplusToken);
        gdiplusToken = 0;
    }
    ExceptionHandler::terminate();
    Backtrace::terminate();
}

}  // namespace brelo
