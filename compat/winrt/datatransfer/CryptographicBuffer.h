#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace winrt::Windows::Security::Cryptography {

struct CryptographicBuffer {
    static std::vector<uint8_t> CreateFromByteArray(const uint8_t* bytes, size_t count) {
        return std::vector<uint8_t>(bytes, bytes + count);
    }
};

}  // namespace winrt::Windows::Security::Cryptography
