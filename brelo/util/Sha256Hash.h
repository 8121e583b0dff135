#pragma once

#include <cstddef>
#include <cstdint>

#include "brelo/util/HashFunction.h"

namespace brelo {

// SHA-256 digest; ready for data once constructed (a failure propagates from the constructor).
class Sha256Hash : public HashFunction {
public:
    static constexpr int kDigestLength = 32;

    Sha256Hash();

    // The SHA-256 of a buffer into 32 bytes; may run on any thread.
    static void calculate(const void* data, int length, uint8_t* digest);

    using HashFunction::finish;
    using HashFunction::initialize;
    using HashFunction::update;

    int getHashType() override;
    int getDigestLength() override;
    void initialize() override;
    void update(const void* data, int length) override;
    void finish(uint8_t* digest) override;
};

// Hash of hash tables keyed by pointers to 32-byte digests, by content.
struct Sha256HashFunction {
    size_t operator()(const uint8_t* digest) const;
};

// Equality of hash tables keyed by pointers to 32-byte digests, by content.
struct Sha256EqualFunction {
    bool operator()(const uint8_t* a, const uint8_t* b) const;
};

}  // namespace brelo
