#include "brelo/util/Sha1Hash.h"

namespace brelo {

Sha1Hash::Sha1Hash() {
    initialize();
}

int Sha1Hash::getHashType() {
    return kTypeSha1;
}

int Sha1Hash::getDigestLength() {
    return getDigestLengthOfType(kTypeSha1);
}

void Sha1Hash::initialize() {
    initializeHash(kTypeSha1, 0, nullptr, 0);
}

void Sha1Hash::update(const void* data, int length) {
    updateCalculation(data, length);
}

void Sha1Hash::finish(uint8_t* digest) {
    finishCalculation(digest);
}

}  // namespace brelo
