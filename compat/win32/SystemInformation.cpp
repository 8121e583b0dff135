#include "compat/win32/SystemInformation.h"

#include <sys/sysinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <string>

#include "compat/win32/Utf.h"

namespace {

// The Windows defaults of the wheel settings.
constexpr UINT kDefaultWheelScrollLines = 3;
constexpr UINT kDefaultWheelScrollChars = 3;

std::atomic<DWORD> memoryStatusFailure{ERROR_SUCCESS};
std::atomic<DWORD> computerNameFailure{ERROR_SUCCESS};
std::atomic<DWORD> systemParametersFailure{ERROR_SUCCESS};

bool takeInjectedFailure(std::atomic<DWORD>& failure) {
    const DWORD error = failure.exchange(ERROR_SUCCESS);
    if (error == ERROR_SUCCESS) {
        return false;
    }
    SetLastError(error);
    return true;
}

}  // namespace

BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status) {
    if (status == nullptr || status->dwLength != sizeof(MEMORYSTATUSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (takeInjectedFailure(memoryStatusFailure)) {
        return FALSE;
    }
    struct sysinfo info {};
    if (sysinfo(&info) != 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    const auto unit = static_cast<ULONGLONG>(info.mem_unit);
    status->ullTotalPhys = static_cast<ULONGLONG>(info.totalram) * unit;
    status->ullAvailPhys = static_cast<ULONGLONG>(info.freeram + info.bufferram) * unit;
    status->ullTotalPageFile = status->ullTotalPhys + static_cast<ULONGLONG>(info.totalswap) * unit;
    status->ullAvailPageFile = status->ullAvailPhys + static_cast<ULONGLONG>(info.freeswap) * unit;
    status->dwMemoryLoad =
        status->ullTotalPhys == 0
            ? 0
            : static_cast<DWORD>(100 - status->ullAvailPhys * 100 / status->ullTotalPhys);
    status->ullTotalVirtual = 0x7FFFFFFE0000ULL;
    status->ullAvailVirtual = status->ullTotalVirtual;
    status->ullAvailExtendedVirtual = 0;
    return TRUE;
}

BOOL GetComputerNameExW(COMPUTER_NAME_FORMAT format, WCHAR* buffer, DWORD* size) {
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (takeInjectedFailure(computerNameFailure)) {
        return FALSE;
    }
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string name = host;
    // The DNS host name is the first label; NetBIOS names are upper case.
    name = name.substr(0, name.find('.'));
    if (format == ComputerNameNetBIOS) {
        for (char& c : name) {
            if (c >= 'a' && c <= 'z') {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
    }
    const std::u16string units = compat::win32::fromUtf8(name);
    if (buffer == nullptr || *size < units.size() + 1) {
        *size = static_cast<DWORD>(units.size() + 1);
        SetLastError(ERROR_MORE_DATA);
        return FALSE;
    }
    units.copy(buffer, units.size());
    buffer[units.size()] = u'\0';
    *size = static_cast<DWORD>(units.size());
    return TRUE;
}

BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* parameter, UINT winIni) {
    if (parameter == nullptr || (action != SPI_GETWHEELSCROLLLINES && action != SPI_GETWHEELSCROLLCHARS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (takeInjectedFailure(systemParametersFailure)) {
        return FALSE;
    }
    *static_cast<UINT*>(parameter) =
        action == SPI_GETWHEELSCROLLLINES ? kDefaultWheelScrollLines : kDefaultWheelScrollChars;
    return TRUE;
}

namespace compat::win32 {

void setMemoryStatusFailure(DWORD error) {
    memoryStatusFailure.store(error);
}

void setComputerNameFailure(DWORD error) {
    computerNameFailure.store(error);
}

void setSystemParametersFailure(DWORD error) {
    systemParametersFailure.store(error);
}

}  // namespace compat::win32
