#include "brelo/util/HashFunction.h"

#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

struct HashTypeInfo {
    const char16_t* algorithm;  // null where CNG has none
    int digestLength;
};

constexpr HashTypeInfo kHashTypes[] = {
    {BCRYPT_MD5_ALGORITHM, 16},    {BCRYPT_SHA1_ALGORITHM, 20},   {nullptr, 28},
    {BCRYPT_SHA256_ALGORITHM, 32}, {BCRYPT_SHA384_ALGORITHM, 48}, {BCRYPT_SHA512_ALGORITHM, 64},
};
constexpr int kHashTypeCount = static_cast<int>(sizeof kHashTypes / sizeof kHashTypes[0]);

const char32_t* const kInvalidParameters = U"[HF] Parameter(s) is/are invalid.";
const char32_t* const kNotCreated = U"[HF] CNG hash object is not created yet.";

template <typename Operation>
bool catchInto(String* error, Operation operation) {
    try {
        operation();
        return true;
    } catch (const Exception& e) {
        if (error != nullptr) {
            *error = ErrorUtil::getExceptionMessage(e);
        }
        return false;
    }
}

}  // namespace

HashFunction::~HashFunction() {
    releaseHash();
    closeProvider();
}

int HashFunction::getDigestLengthOfType(int hashType) {
    return hashType >= 0 && hashType < kHashTypeCount ? kHashTypes[hashType].digestLength : 0;
}

bool HashFunction::initialize(String* error) {
    return catchInto(error, [this] { initialize(); });
}

bool HashFunction::update(const void* data, int length, String* error) {
    return catchInto(error, [this, data, length] { update(data, length); });
}

bool HashFunction::finish(uint8_t* digest, String* error) {
    return catchInto(error, [this, digest] { finish(digest); });
}

bool HashFunction::finishToHex(bool upperCase, std::string* out, String* error) {
    if (out == nullptr) {
        if (error != nullptr) {
            *error = U"[HF] Parameter is invalid.";
        }
        return false;
    }
    return catchInto(error, [this, upperCase, out] { *out = finishToHex(upperCase); });
}

std::string HashFunction::finishToHex(bool upperCase) {
    std::vector<uint8_t> digest(static_cast<size_t>(getDigestLength()));
    finish(digest.data());
    return StringUtil::toHexStdString(digest.data(), digest.size(), upperCase);
}

bool HashFunction::finishToHexString(bool upperCase, String* out, String* error) {
    if (out == nullptr) {
        if (error != nullptr) {
            *error = U"[HF] Parameter is invalid.";
        }
        return false;
    }
    return catchInto(error, [this, upperCase, out] { *out = finishToHexString(upperCase); });
}

String HashFunction::finishToHexString(bool upperCase) {
    std::vector<uint8_t> digest(static_cast<size_t>(getDigestLength()));
    finish(digest.data());
    return StringUtil::toHexString(digest.data(), digest.size(), upperCase);
}

void HashFunction::initializeHash(int hashType, int providerFlags, const void* secret, int secretLength) {
    if (hashType == kTypeNone || secretLength < 0) {
        throw Exception(kErrorInvalidParameter, kInvalidParameters);
    }
    if (hashType == kTypeSha224) {
        throw Exception(kErrorInvalidParameter, U"[HF] CNG does not support SHA-224.");
    }
    releaseHash();
    closeProvider();
    // Negative numbers other than "none" are as unknown as those above the table.
    if (hashType < 0 || hashType >= kHashTypeCount) {
        throw Exception(kErrorInvalidParameter, StringUtil::format(U"[HF] Unknown hash function type: %d", hashType));
    }
    openProvider(kHashTypes[hashType].algorithm, providerFlags);
    const unsigned objectLength = getObjectLength();
    hashObject = std::make_unique<uint8_t[]>(objectLength);
    NTSTATUS status = BCryptCreateHash(provider, &hash, hashObject.get(), objectLength,
                                       static_cast<const uint8_t*>(secret), static_cast<ULONG>(secretLength), 0);
    if (!NT_SUCCESS(status)) {
        hash = nullptr;
        uint32_t error = convertNtStatusToWin32Error(status);
        throw Exception::fromWin32Error(
            error, kErrorCreateObject,
            String(U"Failed to create CNG hash object: ") + ErrorUtil::getStringFromWin32Error(error));
    }
}

void HashFunction::updateCalculation(const void* data, int length) {
    if (data == nullptr || length < 0) {
        throw Exception(kErrorInvalidParameter, kInvalidParameters);
    }
    if (provider == nullptr || hash == nullptr) {
        throw Exception(kErrorInvalidState, kNotCreated);
    }
    NTSTATUS status = BCryptHashData(hash, static_cast<const uint8_t*>(data), static_cast<ULONG>(length), 0);
    if (!NT_SUCCESS(status)) {
        uint32_t error = convertNtStatusToWin32Error(status);
        throw Exception::fromWin32Error(
            error, kErrorInvalidState,
            String(U"[HF] Failed to calculate the hash: ") + ErrorUtil::getStringFromWin32Error(error));
    }
}

void HashFunction::finishCalculation(uint8_t* digest) {
    if (digest == nullptr) {
        throw Exception(kErrorInvalidParameter, kInvalidParameters);
    }
    if (provider == nullptr || hash == nullptr) {
        throw Exception(kErrorInvalidState, kNotCreated);
    }
    FinallyScope release([this] {
        releaseHash();
        closeProvider();
    });
    ULONG digestLength = 0;
    ULONG written = 0;
    NTSTATUS status = BCryptGetProperty(provider, BCRYPT_HASH_LENGTH, reinterpret_cast<uint8_t*>(&digestLength),
                                        sizeof digestLength, &written, 0);
    if (!NT_SUCCESS(status)) {
        uint32_t error = convertNtStatusToWin32Error(status);
        throw Exception::fromWin32Error(
            error, kErrorInvalidState,
            String(U"[HF] Failed to get the length of CNG hash: ") + ErrorUtil::getStringFromWin32Error(error));
    }
    status = BCryptFinishHash(hash, digest, digestLength, 0);
    if (!NT_SUCCESS(status)) {
        uint32_t error = convertNtStatusToWin32Error(status);
        throw Exception::fromWin32Error(
            error, kErrorInvalidState,
            String(U"[HF] Failed to get the result hash value: ") + ErrorUtil::getStringFromWin32Error(error));
    }
}

void HashFunction::releaseHash() {
    if (hash != nullptr) {
        BCryptDestroyHash(hash);
        hash = nullptr;
    }
    hashObject.reset();
}

}  // namespace brelo
