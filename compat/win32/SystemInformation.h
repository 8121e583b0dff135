#pragma once

#include "compat/win32/Error.h"
#include "compat/win32/Types.h"

// Facts about the machine: physical memory (sysinfo), the host name (gethostname) and the
// system's user-interface settings, which here keep the Windows defaults.

struct MEMORYSTATUSEX {
    DWORD dwLength;
    DWORD dwMemoryLoad;
    ULONGLONG ullTotalPhys;
    ULONGLONG ullAvailPhys;
    ULONGLONG ullTotalPageFile;
    ULONGLONG ullAvailPageFile;
    ULONGLONG ullTotalVirtual;
    ULONGLONG ullAvailVirtual;
    ULONGLONG ullAvailExtendedVirtual;
};

// dwLength must be sizeof(MEMORYSTATUSEX).
BOOL GlobalMemoryStatusEx(MEMORYSTATUSEX* status);

enum COMPUTER_NAME_FORMAT {
    ComputerNameNetBIOS = 0,
    ComputerNameDnsHostname = 1,
};

// *size is in characters. A buffer too small (or null) fails with ERROR_MORE_DATA and
// sets *size to the length including the terminating zero; on success *size is the length
// without it.
BOOL GetComputerNameExW(COMPUTER_NAME_FORMAT format, WCHAR* buffer, DWORD* size);

constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
constexpr UINT SPI_GETWHEELSCROLLCHARS = 0x006C;

// Answers the wheel settings (UINT through parameter); other actions fail with
// ERROR_INVALID_PARAMETER.
BOOL SystemParametersInfoW(UINT action, UINT uiParam, void* parameter, UINT winIni);

namespace compat::win32 {

// Tests: the next GlobalMemoryStatusEx, GetComputerNameExW or SystemParametersInfoW
// fails with this error (ERROR_SUCCESS for none).
void setMemoryStatusFailure(DWORD error);
void setComputerNameFailure(DWORD error);
void setSystemParametersFailure(DWORD error);

}  // namespace compat::win32
