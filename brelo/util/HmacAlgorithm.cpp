#include "brelo/util/HmacAlgorithm.h"

#include "brelo/engine/Exception.h"

namespace brelo {

int HmacAlgorithm::getHashType() {
    return hashType;
}

int HmacAlgorithm::getDigestLength() {
    return getDigestLengthOfType(hashType);
}

void HmacAlgorithm::initialize() {
    throw Exception(kErrorInvalidState, U"[HA] This initialize method cannot be used.");
}

void HmacAlgorithm::initialize(int hashType, const void* key, int keyLength) {
    if (hashType == kTypeNone || key == nullptr || keyLength <= 0) {
        throw Exception(kErrorInvalidParameter, U"[HA] Parameter(s) is/are invalid.");
    }
    initializeHash(hashType, BCRYPT_ALG_HANDLE_HMAC_FLAG, key, keyLength);
    this->hashType = hashType;
}

void HmacAlgorithm::update(const void* data, int length) {
    updateCalculation(data, length);
}

void HmacAlgorithm::finish(uint8_t* digest) {
    finishCalculation(digest);
}

}  // namespace brelo
