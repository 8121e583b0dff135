#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/util/CryptoFunction.h"

namespace brelo {

// AES through CNG. Failures are false results with a text in the optional error String;
// nothing here throws. Calling order: initialize, any number of update, finish; or one of
// the static one-shot operations.
class AesCipher : public CryptoFunction {
public:
    static constexpr int kChainingModeEcb = 0;
    static constexpr int kChainingModeCbc = 1;
    static constexpr int kChainingModeCfb = 2;
    static constexpr int kBlockLength = 16;

    AesCipher() = default;
    ~AesCipher() override;

    bool initialize(bool encrypt, const uint8_t* key, int keyLength, int chainingMode, bool padding,
                    const uint8_t* iv, String* error);
    bool update(const uint8_t* input, int inputLength, uint8_t* output, size_t outputCapacity, size_t* outLength,
                String* error);
    // Writes nothing: it ends the key's life and wipes the vector and the key object.
    bool finish(uint8_t* output, size_t outputCapacity, size_t* outLength, String* error);
    void releaseKey();

    static bool encrypt(const uint8_t* input, int inputLength, const uint8_t* key, int keyLength, const uint8_t* iv,
                        int chainingMode, bool padding, uint8_t* output, size_t outputCapacity, size_t* outLength,
                        String* error);
    static bool decrypt(const uint8_t* input, int inputLength, const uint8_t* key, int keyLength, const uint8_t* iv,
                        int chainingMode, bool padding, uint8_t* output, size_t outputCapacity, size_t* outLength,
                        String* error);

private:
    static bool run(bool encrypt, const uint8_t* input, int inputLength, const uint8_t* key, int keyLength,
                    const uint8_t* iv, int chainingMode, bool padding, uint8_t* output, size_t outputCapacity,
                    size_t* outLength, String* error);
    bool failWithStatus(const char32_t* prefix, NTSTATUS status, String* error);

    bool encrypting = true;
    bool padding = false;
    BCRYPT_KEY_HANDLE key = nullptr;
    std::unique_ptr<uint8_t[]> keyObject;
    unsigned keyObjectLength = 0;
    std::unique_ptr<uint8_t[]> iv;
    unsigned ivLength = 0;
};

}  // namespace brelo
