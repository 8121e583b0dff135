#pragma once

#include "veskpaint/chunk/Binary.h"

namespace veskpaint {

// A sealer or an opener of sealed fields: bytes in, bytes out; a result without data
// means failure. Holds no shared state, so one may be used from any thread.
class EncryptionFunction {
public:
    virtual ~EncryptionFunction() = default;
    virtual Binary apply(const Binary& input) const = 0;
};

}  // namespace veskpaint
