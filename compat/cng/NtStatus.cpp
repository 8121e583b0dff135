#include "compat/cng/NtStatus.h"

#include "compat/win32/Error.h"

namespace {

struct StatusEntry {
    NTSTATUS status;
    ULONG error;
};

constexpr ULONG kErrorMessageNotFound = 317;
constexpr ULONG kErrorCrc = 23;
constexpr ULONG kErrorNotFound = 1168;
// Statuses of this facility carry a Win32 error code in their low 16 bits.
constexpr uint32_t kFacilityWin32Mask = 0xFFFF0000u;
constexpr uint32_t kFacilityWin32Error = 0xC0070000u;

constexpr StatusEntry kStatuses[] = {
    {STATUS_SUCCESS, ERROR_SUCCESS},
    {STATUS_INVALID_HANDLE, ERROR_INVALID_HANDLE},
    {STATUS_INVALID_PARAMETER, ERROR_INVALID_PARAMETER},
    {STATUS_NO_MEMORY, ERROR_NOT_ENOUGH_MEMORY},
    {STATUS_BUFFER_TOO_SMALL, ERROR_INSUFFICIENT_BUFFER},
    {STATUS_DATA_ERROR, kErrorCrc},
    {STATUS_NOT_SUPPORTED, ERROR_NOT_SUPPORTED},
    {STATUS_INVALID_BUFFER_SIZE, ERROR_INVALID_BUFFER_SIZE},
    {STATUS_NOT_FOUND, kErrorNotFound},
};

}  // namespace

ULONG RtlNtStatusToDosError(NTSTATUS status) {
    for (const StatusEntry& entry : kStatuses) {
        if (entry.status == status) {
            return entry.error;
        }
    }
    if ((static_cast<uint32_t>(status) & kFacilityWin32Mask) == kFacilityWin32Error) {
        return static_cast<uint32_t>(status) & 0xFFFFu;
    }
    return kErrorMessageNotFound;
}
