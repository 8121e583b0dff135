#pragma once

#include <cstdint>

#include "brelo/util/HashFunction.h"

namespace brelo {

// Keyed digest (HMAC) of any hash type CNG has; usable only after the keyed initialize.
class HmacAlgorithm : public HashFunction {
public:
    HmacAlgorithm() = default;

    using HashFunction::finish;
    using HashFunction::initialize;
    using HashFunction::update;

    int getHashType() override;
    int getDigestLength() override;
    // Refused: an HMAC needs its key.
    void initialize() override;
    void initialize(int hashType, const void* key, int keyLength);
    void update(const void* data, int length) override;
    void finish(uint8_t* digest) override;

private:
    int hashType = kTypeNone;
};

}  // namespace brelo
