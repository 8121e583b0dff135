#include "brelo/util/Md5Hash.h"

namespace brelo {

Md5Hash::Md5Hash() {
    initialize();
}

int Md5Hash::getHashType() {
    return kTypeMd5;
}

int Md5Hash::getDigestLength() {
    return getDigestLengthOfType(kTypeMd5);
}

void Md5Hash::initialize() {
    initializeHash(kTypeMd5, 0, nullptr, 0);
}

void Md5Hash::update(const void* data, int length) {
    updateCalculation(data, length);
}

void Md5Hash::finish(uint8_t* digest) {
    finishCalculation(digest);
}

}  // namespace brelo
