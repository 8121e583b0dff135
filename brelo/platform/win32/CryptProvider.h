#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "compat/cng/BCrypt.h"

namespace brelo {

class Lock;

// The process-wide list of open CNG algorithm providers, so that shut-down closes what
// the cipher and digest classes left open, and the conversion of CNG statuses into
// Win32 error codes. While initialized it serves the framework's CryptProviderService.
// Static state only.
class CryptProvider {
public:
    static constexpr uint64_t kErrorInvalidParameter = 0x0001000100000000ULL;
    static constexpr uint64_t kErrorFailedInitialize = 0x0001001000000000ULL;
    static constexpr uint32_t kErrorMessageNotFound = 317;

    CryptProvider() = delete;

    // Throws Exception when the native layer's status conversion cannot be found.
    static void initialize();
    static void terminate();
    static BCRYPT_ALG_HANDLE openProvider(const char16_t* algorithmId, ULONG flags);
    static void closeProvider(BCRYPT_ALG_HANDLE provider);
    static uint32_t ntStatusToWin32Error(NTSTATUS status);
    // A copy of the list, for tests and diagnostics.
    static std::vector<BCRYPT_ALG_HANDLE> getProviders();

private:
    using NtStatusToDosError = ULONG (*)(NTSTATUS status);

    static std::unique_ptr<Lock> providerListLock;
    static std::vector<BCRYPT_ALG_HANDLE> providers;
    static NtStatusToDosError ntStatusToDosError;
};

}  // namespace brelo
