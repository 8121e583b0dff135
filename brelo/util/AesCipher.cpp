#include "brelo/util/AesCipher.h"

#include <cstring>
#include <limits>

#include "brelo/engine/Exception.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

constexpr const char32_t* kInvalidParameterKey = U"Brelo_Error_General_Invalid_Parameter";
constexpr const char16_t* kChainingModeValues[] = {BCRYPT_CHAIN_MODE_ECB, BCRYPT_CHAIN_MODE_CBC,
                                                   BCRYPT_CHAIN_MODE_CFB};

void report(String* error, const String& text) {
    if (error != nullptr) {
        *error = text;
    }
}

bool failInvalidParameter(String* error) {
    if (error != nullptr) {
        *error = StringUtil::localize(kInvalidParameterKey);
    }
    return false;
}

// Stores that the compiler may not drop although the buffer is freed right after.
void wipe(uint8_t* bytes, size_t length) {
    volatile uint8_t* target = bytes;
    for (size_t i = 0; i < length; ++i) {
        target[i] = 0;
    }
}

ULONG clampToUlong(size_t value) {
    return value > std::numeric_limits<ULONG>::max() ? std::numeric_limits<ULONG>::max()
                                                      : static_cast<ULONG>(value);
}

}  // namespace

AesCipher::~AesCipher() {
    releaseKey();
}

bool AesCipher::failWithStatus(const char32_t* prefix, NTSTATUS status, String* error) {
    if (error != nullptr) {
        *error = String(prefix) + ErrorUtil::getStringFromWin32Error(convertNtStatusToWin32Error(status));
    }
    return false;
}

bool AesCipher::initialize(bool encrypt, const uint8_t* key, int keyLength, int chainingMode, bool padding,
                           const uint8_t* iv, String* error) {
    if (key == nullptr) {
        return failInvalidParameter(error);
    }
    encrypting = encrypt;
    this->padding = padding;
    // A key left from an earlier initialisation lives in the key object about to be replaced.
    releaseKey();
    try {
        openProvider(BCRYPT_AES_ALGORITHM, 0);
    } catch (const Exception& e) {
        report(error, String(U"[AS] Error 1: ") + ErrorUtil::getExceptionMessage(e));
        return false;
    }
    unsigned objectLength = 0;
    try {
        objectLength = getObjectLength();
    } catch (const Exception& e) {
        report(error, String(U"[AS] Error 2: ") + ErrorUtil::getExceptionMessage(e));
        closeProvider();
        return false;
    }
    keyObject = std::make_unique<uint8_t[]>(objectLength);
    keyObjectLength = objectLength;

    this->iv.reset();
    ivLength = 0;
    if (iv != nullptr) {
        ULONG blockLength = 0;
        ULONG written = 0;
        NTSTATUS status = BCryptGetProperty(provider, BCRYPT_BLOCK_LENGTH, reinterpret_cast<uint8_t*>(&blockLength),
                                            sizeof blockLength, &written, 0);
        if (!NT_SUCCESS(status)) {
            failWithStatus(U"[AS] Error 3: ", status, error);
            closeProvider();
            return false;
        }
        this->iv = std::make_unique<uint8_t[]>(blockLength);
        ivLength = blockLength;
        std::memcpy(this->iv.get(), iv, blockLength);
    }

    if (chainingMode < kChainingModeEcb || chainingMode > kChainingModeCfb) {
        report(error, String(U"[AS] Error 4: ") + String::fromInt(chainingMode));
        return false;
    }
    const std::u16string_view modeValue = kChainingModeValues[chainingMode];
    NTSTATUS status = BCryptSetProperty(provider, BCRYPT_CHAINING_MODE,
                                        reinterpret_cast<const uint8_t*>(modeValue.data()),
                                        static_cast<ULONG>(modeValue.size() * sizeof(char16_t)), 0);
    if (!NT_SUCCESS(status)) {
        failWithStatus(U"[AS] Error 5: ", status, error);
        closeProvider();
        return false;
    }
    status = BCryptGenerateSymmetricKey(provider, &this->key, keyObject.get(), keyObjectLength, key,
                                        static_cast<ULONG>(keyLength), 0);
    if (!NT_SUCCESS(status)) {
        this->key = nullptr;
        failWithStatus(U"[AS] Error 6: ", status, error);
        closeProvider();
        return false;
    }
    return true;
}

bool AesCipher::update(const uint8_t* input, int inputLength, uint8_t* output, size_t outputCapacity,
                       size_t* outLength, String* error) {
    if (input == nullptr || output == nullptr || outLength == nullptr) {
        return failInvalidParameter(error);
    }
    const ULONG flags = padding ? BCRYPT_BLOCK_PADDING : 0;
    auto crypt = encrypting ? BCryptEncrypt : BCryptDecrypt;
    ULONG needed = 0;
    NTSTATUS status = crypt(key, input, static_cast<ULONG>(inputLength), nullptr, iv.get(), kBlockLength, nullptr, 0,
                            &needed, flags);
    if (!NT_SUCCESS(status)) {
        return failWithStatus(U"[AS] Error 7: ", status, error);
    }
    if (outputCapacity < needed) {
        report(error, StringUtil::format(U"[AS] Error 8: %1$zu/%2$lu", outputCapacity, needed));
        return false;
    }
    ULONG written = 0;
    status = crypt(key, input, static_cast<ULONG>(inputLength), nullptr, iv.get(), kBlockLength, output,
                   clampToUlong(outputCapacity), &written, flags);
    if (!NT_SUCCESS(status)) {
        return failWithStatus(U"[AS] Error 9: ", status, error);
    }
    *outLength = written;
    return true;
}

bool AesCipher::finish(uint8_t* output, size_t outputCapacity, size_t* outLength, String* error) {
    if (output == nullptr || outLength == nullptr) {
        return failInvalidParameter(error);
    }
    releaseKey();
    if (iv) {
        wipe(iv.get(), ivLength);
        iv.reset();
    }
    if (keyObject) {
        wipe(keyObject.get(), keyObjectLength);
        keyObject.reset();
    }
    return true;
}

void AesCipher::releaseKey() {
    if (key != nullptr) {
        BCryptDestroyKey(key);
        key = nullptr;
    }
    closeProvider();
}

bool AesCipher::run(bool encrypt, const uint8_t* input, int inputLength, const uint8_t* key, int keyLength,
                    const uint8_t* iv, int chainingMode, bool padding, uint8_t* output, size_t outputCapacity,
                    size_t* outLength, String* error) {
    AesCipher cipher;
    size_t updateLength = 0;
    size_t finishLength = 0;
    if (!cipher.initialize(encrypt, key, keyLength, chainingMode, padding, iv, error) ||
        !cipher.update(input, inputLength, output, outputCapacity, &updateLength, error) ||
        !cipher.finish(output + updateLength, outputCapacity - updateLength, &finishLength, error)) {
        return false;
    }
    *outLength = updateLength + finishLength;
    return true;
}

bool AesCipher::encrypt(const uint8_t* input, int inputLength, const uint8_t* key, int keyLength, const uint8_t* iv,
                        int chainingMode, bool padding, uint8_t* output, size_t outputCapacity, size_t* outLength,
                        String* error) {
    if (input == nullptr || key == nullptr || output == nullptr || outLength == nullptr ||
        (!padding && inputLength % kBlockLength != 0)) {
        return failInvalidParameter(error);
    }
    return run(true, input, inputLength, key, keyLength, iv, chainingMode, padding, output, outputCapacity, outLength,
               error);
}

bool AesCipher::decrypt(const uint8_t* input, int inputLength, const uint8_t* key, int keyLength, const uint8_t* iv,
                        int chainingMode, bool padding, uint8_t* output, size_t outputCapacity, size_t* outLength,
                        String* error) {
    if (input == nullptr || key == nullptr || output == nullptr || outLength == nullptr ||
        inputLength % kBlockLength != 0) {
        return failInvalidParameter(error);
    }
    return run(false, input, inputLength, key, keyLength, iv, chainingMode, padding, output, outputCapacity,
               outLength, error);
}

}  // namespace brelo
