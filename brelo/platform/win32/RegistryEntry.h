#pragma once

#include <cstdint>
#include <string>

#include "brelo/engine/String.h"

struct HKEY__;

namespace brelo {

// One registry key (a root and a path below it) with 64-bit integer values. The key is
// made when the entry is constructed; each call opens and closes it again.
class RegistryEntry {
public:
    static constexpr uint64_t kErrorFailedInitialize = 0x0001001000000000ULL;

    // Throws Exception when the key can be neither created nor opened.
    RegistryEntry(HKEY__* rootKey, const String& subKey);
    RegistryEntry(const RegistryEntry&) = delete;
    RegistryEntry& operator=(const RegistryEntry&) = delete;
    virtual ~RegistryEntry() = default;

    bool isWritable() const;
    // Win32 statuses (0 on success). A value shorter than 8 bytes is zero-extended; on
    // failure the output keeps its value.
    uint32_t read(const String& name, uint64_t* value) const;
    uint32_t write(const String& name, uint64_t value) const;

private:
    HKEY__* rootKey;
    std::u16string subKey;
};

}  // namespace brelo
