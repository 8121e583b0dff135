#include "brelo/platform/win32/RegistryEntry.h"

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "compat/win32/Registry.h"

namespace brelo {

namespace {

constexpr DWORD kValueBytes = sizeof(uint64_t);

}  // namespace

RegistryEntry::RegistryEntry(HKEY rootKey, const String& subKey) : rootKey(rootKey), subKey(subKey.toWString()) {
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(rootKey, this->subKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_QUERY_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) {
        auto error = static_cast<uint32_t>(status);
        throw Exception::fromWin32Error(
            error, kErrorFailedInitialize,
            String(U"Failed to create registry key. ") + ErrorUtil::getStringFromWin32Error(error));
    }
    RegCloseKey(key);
}

bool RegistryEntry::isWritable() const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(rootKey, subKey.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

uint32_t RegistryEntry::read(const String& name, uint64_t* value) const {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(rootKey, subKey.c_str(), 0, KEY_QUERY_VALUE, &key);
    if (status != ERROR_SUCCESS) {
        return static_cast<uint32_t>(status);
    }
    FinallyScope closeKey([key] { RegCloseKey(key); });
    // The query writes only the stored value's own bytes: a 4-byte value read straight
    // into the output would leave its high half from before.
    uint8_t bytes[kValueBytes] = {};
    DWORD size = kValueBytes;
    status = RegQueryValueExW(key, name.toWString().c_str(), nullptr, nullptr, bytes, &size);
    if (status == ERROR_SUCCESS && value != nullptr) {
        uint64_t result = 0;
        for (DWORD i = 0; i < kValueBytes; ++i) {
            result |= static_cast<uint64_t>(bytes[i]) << (8 * i);
        }
        *value = result;
    }
    return static_cast<uint32_t>(status);
}

uint32_t RegistryEntry::write(const String& name, uint64_t value) const {
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(rootKey, subKey.c_str(), 0, KEY_SET_VALUE, &key);
    if (status != ERROR_SUCCESS) {
        return static_cast<uint32_t>(status);
    }
    FinallyScope closeKey([key] { RegCloseKey(key); });
    uint8_t bytes[kValueBytes];
    for (DWORD i = 0; i < kValueBytes; ++i) {
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
    return static_cast<uint32_t>(RegSetValueExW(key, name.toWString().c_str(), 0, REG_QWORD, bytes, kValueBytes));
}

}  // namespace brelo
