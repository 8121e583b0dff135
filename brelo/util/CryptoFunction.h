#pragma once

#include <cstdint>
#include <string>

#include "brelo/engine/Object.h"
#include "compat/cng/BCrypt.h"

namespace brelo {

// Common base of the cipher and the digests: owns the handle of one opened CNG
// algorithm provider. Each subclass releases its own resources; this destructor does not.
class CryptoFunction : public Object {
public:
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorCreateObject = 0x0001001000000000ULL;

    CryptoFunction() = default;
    CryptoFunction(const CryptoFunction&) = delete;
    CryptoFunction& operator=(const CryptoFunction&) = delete;

    // Closes the open provider first; a failure propagates as an Exception.
    void openProvider(const std::u16string& algorithm, int flags);
    void closeProvider();
    unsigned getObjectLength();

protected:
    // The Win32 error code of a CNG status, for the texts of failures.
    static uint32_t convertNtStatusToWin32Error(NTSTATUS status);

    BCRYPT_ALG_HANDLE provider = nullptr;
};

}  // namespace brelo
