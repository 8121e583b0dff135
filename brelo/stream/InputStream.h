#pragma once

#include <cstdint>

#include "brelo/engine/Object.h"
#include "brelo/stream/Closable.h"

namespace brelo {

// The unread part of an in-memory stream's block, which a data stream may read straight
// instead of calling read for each value. The stream owns it and keeps it current: the
// cursor is the stream's own position. An empty window (both null) holds nothing.
struct InputWindow {
    const uint8_t* cursor = nullptr;
    const uint8_t* end = nullptr;
};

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
    // Streams that hold their bytes in memory lend their window; one whose reads do more
    // than take bytes from it must answer null, or that would be bypassed.
    virtual InputWindow* getMemoryWindow() { return nullptr; }
};

}  // namespace brelo
