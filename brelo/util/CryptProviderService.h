#pragma once

#include <cstdint>
#include <string>

#include "compat/cng/BCrypt.h"

namespace brelo {

// How the cipher and digest classes open and close their CNG providers. The platform
// layer keeps the process-wide list of open providers under a framework lock and so sits
// above this library; it plugs its list in here at start-up. Until one is installed,
// providers are opened and closed directly.
class CryptProviderService {
public:
    static constexpr uint64_t kErrorInvalidParameter = 0x0001000100000000ULL;
    static constexpr uint64_t kErrorCreateObject = 0x0001001000000000ULL;

    CryptProviderService() = default;
    CryptProviderService(const CryptProviderService&) = delete;
    CryptProviderService& operator=(const CryptProviderService&) = delete;
    virtual ~CryptProviderService() = default;

    // Throws Exception for an empty name and for a provider the platform refuses.
    virtual BCRYPT_ALG_HANDLE openProvider(const std::u16string& algorithm, uint32_t flags);
    // Nothing for a null handle.
    virtual void closeProvider(BCRYPT_ALG_HANDLE provider);
    virtual uint32_t convertNtStatusToWin32Error(NTSTATUS status);

    // The installed service, or the direct one.
    static CryptProviderService& getInstance();
    // Borrowed: the caller keeps it alive while installed; null goes back to the direct one.
    static void setInstance(CryptProviderService* service);
};

}  // namespace brelo
