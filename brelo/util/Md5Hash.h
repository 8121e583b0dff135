#pragma once

#include <cstdint>

#include "brelo/util/HashFunction.h"

namespace brelo {

// MD5 digest; ready for data once constructed (a failure propagates from the constructor).
class Md5Hash : public HashFunction {
public:
    Md5Hash();

    using HashFunction::finish;
    using HashFunction::initialize;
    using HashFunction::update;

    int getHashType() override;
    int getDigestLength() override;
    void initialize() override;
    void update(const void* data, int length) override;
    void finish(uint8_t* digest) override;
};

}  // namespace brelo
