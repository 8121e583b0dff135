#include "brelo/util/CryptProviderService.h"

#include <atomic>

#include "brelo/engine/Exception.h"
#include "brelo/engine/ErrorUtil.h"

namespace brelo {

namespace {

std::atomic<CryptProviderService*> installedService{nullptr};

}  // namespace

BCRYPT_ALG_HANDLE CryptProviderService::openProvider(const std::u16string& algorithm, uint32_t flags) {
    if (algorithm.empty()) {
        throw Exception(kErrorInvalidParameter, U"openProvider: Parameter is invalid.");
    }
    BCRYPT_ALG_HANDLE provider = nullptr;
    NTSTATUS status = BCryptOpenAlgorithmProvider(&provider, algorithm.c_str(), nullptr, flags);
    if (!NT_SUCCESS(status)) {
        uint32_t error = convertNtStatusToWin32Error(status);
        throw Exception::fromWin32Error(
            error, kErrorCreateObject,
            String(U"Failed to open CNG provider: ") + ErrorUtil::getStringFromWin32Error(error));
    }
    return provider;
}

void CryptProviderService::closeProvider(BCRYPT_ALG_HANDLE provider) {
    if (provider != nullptr) {
        BCryptCloseAlgorithmProvider(provider, 0);
    }
}

uint32_t CryptProviderService::convertNtStatusToWin32Error(NTSTATUS status) {
    return RtlNtStatusToDosError(status);
}

CryptProviderService& CryptProviderService::getInstance() {
    static CryptProviderService direct;
    CryptProviderService* service = installedService.load();
    return service != nullptr ? *service : direct;
}

void CryptProviderService::setInstance(CryptProviderService* service) {
    installedService.store(service);
}

}  // namespace brelo
