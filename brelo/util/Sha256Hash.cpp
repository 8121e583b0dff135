#include "brelo/util/Sha256Hash.h"

#include <cstring>

#include "brelo/engine/Exception.h"

namespace brelo {

Sha256Hash::Sha256Hash() {
    initialize();
}

int Sha256Hash::getHashType() {
    return kTypeSha256;
}

int Sha256Hash::getDigestLength() {
    return getDigestLengthOfType(kTypeSha256);
}

void Sha256Hash::initialize() {
    initializeHash(kTypeSha256, 0, nullptr, 0);
}

void Sha256Hash::update(const void* data, int length) {
    updateCalculation(data, length);
}

void Sha256Hash::finish(uint8_t* digest) {
    finishCalculation(digest);
}

void Sha256Hash::calculate(const void* data, int length, uint8_t* digest) {
    if (data == nullptr || length < 0 || digest == nullptr) {
        throw Exception(kErrorInvalidParameter, U"[S2] Parameter(s) is/are invalid.");
    }
    Sha256Hash hash;
    hash.update(data, length);
    hash.finish(digest);
}

namespace {

constexpr uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr uint64_t kFnvPrime = 0x100000001b3ULL;
constexpr uint64_t kGoldenRatio = 0x9e3779b9ULL;

}  // namespace

size_t Sha256HashFunction::operator()(const uint8_t* digest) const {
    uint64_t seed = 0;
    for (int i = 0; i < Sha256Hash::kDigestLength; ++i) {
        const uint64_t byteHash = (kFnvOffsetBasis ^ digest[i]) * kFnvPrime;
        seed ^= byteHash + kGoldenRatio + (seed << 6) + (seed >> 2);
    }
    return static_cast<size_t>(seed);
}

bool Sha256EqualFunction::operator()(const uint8_t* a, const uint8_t* b) const {
    return std::memcmp(a, b, Sha256Hash::kDigestLength) == 0;
}

}  // namespace brelo
