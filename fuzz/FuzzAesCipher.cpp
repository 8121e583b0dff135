// Decrypts outside bytes (downloaded and stored sealed data) under every mode, padding and
// key size, and checks that whatever encrypts also decrypts back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "brelo/util/AesCipher.h"

namespace {

constexpr size_t kIvLength = 16;
constexpr size_t kKeyLengths[] = {16, 24, 32, 10};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 + 32 + kIvLength) {
        return 0;
    }
    const uint8_t control = data[0];
    const int chainingMode = control % 4;  // 3 is refused
    const bool padding = (control & 0x04) != 0;
    const bool withIv = (control & 0x08) != 0;
    const int keyLength = static_cast<int>(kKeyLengths[(control >> 4) % 4]);
    const uint8_t* key = data + 1;
    const uint8_t* iv = withIv ? data + 1 + 32 : nullptr;
    const uint8_t* input = data + 1 + 32 + kIvLength;
    const int inputLength = static_cast<int>(size - 1 - 32 - kIvLength);

    std::vector<uint8_t> output(static_cast<size_t>(inputLength) + 32);
    size_t length = 0;
    brelo::String error;
    brelo::AesCipher::decrypt(input, inputLength, key, keyLength, iv, chainingMode, padding, output.data(),
                              output.size(), &length, &error);

    std::vector<uint8_t> sealed(static_cast<size_t>(inputLength) + 32);
    size_t sealedLength = 0;
    if (brelo::AesCipher::encrypt(input, inputLength, key, keyLength, iv, chainingMode, padding, sealed.data(),
                                  sealed.size(), &sealedLength, nullptr)) {
        if (!brelo::AesCipher::decrypt(sealed.data(), static_cast<int>(sealedLength), key, keyLength, iv,
                                       chainingMode, padding, output.data(), output.size(), &length, nullptr) ||
            length != static_cast<size_t>(inputLength) || std::memcmp(output.data(), input, length) != 0) {
            std::abort();
        }
    }
    return 0;
}
