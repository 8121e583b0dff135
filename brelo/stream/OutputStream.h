#pragma once

#include <cstdint>

#include "brelo/engine/Object.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/stream/Closable.h"

namespace brelo {

// A write takes all bytes or throws. The weak-reference base comes first so that filters
// can refer to a target they do not own.
class OutputStream : public WeakProvider, public Object, public Closable {
public:
    virtual void flush() {}
    virtual void write(int32_t b);
    virtual void write(const uint8_t* data, int32_t offset, int32_t length) = 0;
};

}  // namespace brelo
