#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "brelo/engine/String.h"
#include "brelo/util/CryptoFunction.h"

namespace brelo {

// Base of the CNG message digests. Finishing consumes the digest: it releases the hash
// object and the provider, and the object must be initialised again before further use.
// Each throwing operation has a form that returns false and writes the exception's text
// into an optional error String instead.
class HashFunction : public CryptoFunction {
public:
    static constexpr uint64_t kErrorInvalidParameter = 0x0001000100000000ULL;

    // Hash type numbers shared by every class.
    static constexpr int kTypeNone = -1;
    static constexpr int kTypeMd5 = 0;
    static constexpr int kTypeSha1 = 1;
    static constexpr int kTypeSha224 = 2;
    static constexpr int kTypeSha256 = 3;
    static constexpr int kTypeSha384 = 4;
    static constexpr int kTypeSha512 = 5;

    HashFunction() = default;
    ~HashFunction() override;

    virtual int getHashType() = 0;
    virtual int getDigestLength() = 0;
    virtual bool initialize(String* error);
    virtual void initialize() = 0;
    virtual bool update(const void* data, int length, String* error);
    virtual void update(const void* data, int length) = 0;
    // The buffer must hold getDigestLength bytes.
    virtual bool finish(uint8_t* digest, String* error);
    virtual void finish(uint8_t* digest) = 0;
    virtual bool finishToHex(bool upperCase, std::string* out, String* error);
    virtual std::string finishToHex(bool upperCase);
    virtual bool finishToHexString(bool upperCase, String* out, String* error);
    virtual String finishToHexString(bool upperCase);

    void initializeHash(int hashType, int providerFlags, const void* secret, int secretLength);
    void finishCalculation(uint8_t* digest);
    void releaseHash();

protected:
    // Digest length of a hash type; 0 for an unknown type.
    static int getDigestLengthOfType(int hashType);
    // What every subclass's update does.
    void updateCalculation(const void* data, int length);

    BCRYPT_HASH_HANDLE hash = nullptr;
    std::unique_ptr<uint8_t[]> hashObject;
};

}  // namespace brelo
