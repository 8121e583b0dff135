#pragma once

#include <cstdint>

#include "brelo/engine/Object.h"
#include "brelo/stream/Closable.h"

namespace brelo {

// A read returns the number of bytes delivered, or -1 once the end of the data is reached.
class InputStream : public Object, public Closable {
public:
    virtual int32_t available() = 0;
    virtual void mark() {}
    virtual void reset() {}
    virtual bool markSupported() { return false; }
    virtual int32_t read(uint8_t* buffer, int32_t offset, int32_t length) = 0;
    virtual int32_t read();
    virtual int64_t skip(int64_t count) = 0;
    virtual int32_t position() = 0;
};

}  // namespace brelo
