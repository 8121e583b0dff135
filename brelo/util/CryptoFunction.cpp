#include "brelo/util/CryptoFunction.h"

#include "brelo/engine/Exception.h"
#include "brelo/util/CryptProviderService.h"
#include "brelo/engine/ErrorUtil.h"

namespace brelo {

void CryptoFunction::openProvider(const std::u16string& algorithm, int flags) {
    closeProvider();
    provider = CryptProviderService::getInstance().openProvider(algorithm, static_cast<uint32_t>(flags));
}

void CryptoFunction::closeProvider() {
    CryptProviderService::getInstance().closeProvider(provider);
    provider = nullptr;
}

unsigned CryptoFunction::getObjectLength() {
    if (provider == nullptr) {
        throw Exception(kErrorInvalidState, U"CNG provider is not opened yet.");
    }
    ULONG length = 0;
    ULONG written = 0;
    NTSTATUS status = BCryptGetProperty(provider, BCRYPT_OBJECT_LENGTH, reinterpret_cast<uint8_t*>(&length),
                                        sizeof length, &written, 0);
    if (!NT_SUCCESS(status)) {
        uint32_t error = convertNtStatusToWin32Error(status);
        throw Exception::fromWin32Error(
            error, kErrorCreateObject,
            String(U"Failed to get the length of CNG object: ") + ErrorUtil::getStringFromWin32Error(error));
    }
    return length;
}

uint32_t CryptoFunction::convertNtStatusToWin32Error(NTSTATUS status) {
    return CryptProviderService::getInstance().convertNtStatusToWin32Error(status);
}

}  // namespace brelo
