#include "brelo/platform/win32/CryptProvider.h"

#include <algorithm>
#include <string>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/platform/win32/Win32Util.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/CryptProviderService.h"
#include "compat/win32/Module.h"
#include "compat/win32/Shell.h"

namespace brelo {

namespace {

constexpr char16_t kNativeLayerName[] = u"ntdll.dll";
constexpr char kStatusConversionName[] = "RtlNtStatusToDosError";
// A separator, the nine characters of the file name and the terminator.
constexpr uint32_t kNativeLayerNameRoom = 11;
constexpr char32_t kProviderListLockName[] = U"CryptProviderListLock";

Exception loadFailure(const char32_t* text) {
    const DWORD error = GetLastError();
    return Exception::fromWin32Error(error, CryptProvider::kErrorFailedInitialize,
                                     String(text) + ErrorUtil::getStringFromWin32Error(error));
}

// The framework's cipher and digest classes open their providers through this.
class PlatformCryptProviderService final : public CryptProviderService {
public:
    BCRYPT_ALG_HANDLE openProvider(const std::u16string& algorithm, uint32_t flags) override {
        return CryptProvider::openProvider(algorithm.c_str(), flags);
    }
    void closeProvider(BCRYPT_ALG_HANDLE provider) override { CryptProvider::closeProvider(provider); }
    uint32_t convertNtStatusToWin32Error(NTSTATUS status) override {
        return CryptProvider::ntStatusToWin32Error(status);
    }
};

PlatformCryptProviderService platformService;

}  // namespace

std::unique_ptr<Lock> CryptProvider::providerListLock;
std::vector<BCRYPT_ALG_HANDLE> CryptProvider::providers;
CryptProvider::NtStatusToDosError CryptProvider::ntStatusToDosError = nullptr;

void CryptProvider::initialize() {
    providerListLock = std::make_unique<Lock>(kProviderListLockName);
    HMODULE module = GetModuleHandleW(kNativeLayerName);
    if (module == nullptr) {
        std::u16string path;
        Win32Util::BufferFiller filler = [](char16_t* buffer, uint32_t capacity) -> uint32_t {
            UINT length = GetSystemDirectoryW(buffer, capacity);
            if (length == 0) {
                return 0;
            }
            if (length + kNativeLayerNameRoom >= capacity) {
                return capacity;
            }
            PathAppendW(buffer, kNativeLayerName);
            return static_cast<uint32_t>(std::char_traits<char16_t>::length(buffer));
        };
        if (Win32Util::getStringFromBuffer(filler, &path) == 0) {
            throw loadFailure(U"Failed to load the required library (1): ");
        }
        module = LoadLibraryW(path.c_str());
        if (module == nullptr) {
            throw loadFailure(U"Failed to load the required library (2): ");
        }
    }
    ntStatusToDosError = reinterpret_cast<NtStatusToDosError>(GetProcAddress(module, kStatusConversionName));
    if (ntStatusToDosError == nullptr) {
        throw loadFailure(U"Failed to load the required library (3): ");
    }
    CryptProviderService::setInstance(&platformService);
}

void CryptProvider::terminate() {
    CryptProviderService::setInstance(nullptr);
    for (BCRYPT_ALG_HANDLE handle : providers) {
        if (handle != nullptr) {
            BCryptCloseAlgorithmProvider(handle, 0);
        }
    }
    providers.clear();
    providerListLock.reset();
    ntStatusToDosError = nullptr;
}

BCRYPT_ALG_HANDLE CryptProvider::openProvider(const char16_t* algorithmId, ULONG flags) {
    if (algorithmId == nullptr || algorithmId[0] == 0) {
        throw Exception(kErrorInvalidParameter, U"openProvider: Parameter is invalid.");
    }
    BCRYPT_ALG_HANDLE handle = nullptr;
    NTSTATUS status = BCryptOpenAlgorithmProvider(&handle, algorithmId, nullptr, flags);
    if (status < 0) {
        uint32_t error = ntStatusToWin32Error(status);
        throw Exception::fromWin32Error(
            error, kErrorFailedInitialize,
            String(U"Failed to open CNG provider: ") + ErrorUtil::getStringFromWin32Error(error));
    }
    LockScope scope(providerListLock.get());
    providers.push_back(handle);
    return handle;
}

void CryptProvider::closeProvider(BCRYPT_ALG_HANDLE provider) {
    if (provider == nullptr) {
        return;
    }
    LockScope scope(providerListLock.get());
    auto found = std::find(providers.begin(), providers.end(), provider);
    if (found != providers.end()) {
        providers.erase(found);
    }
    BCryptCloseAlgorithmProvider(provider, 0);
}

uint32_t CryptProvider::ntStatusToWin32Error(NTSTATUS status) {
    return ntStatusToDosError != nullptr ? ntStatusToDosError(status) : kErrorMessageNotFound;
}

std::vector<BCRYPT_ALG_HANDLE> CryptProvider::getProviders() {
    LockScope scope(providerListLock.get());
    return providers;
}

}  // namespace brelo
