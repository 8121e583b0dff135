#pragma once

#include <cstdint>

#include "brelo/engine/Object.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/stream/Closable.h"

namespace brelo {

// The free part of an in-memory stream's block, which a data stream may fill straight
// instead of calling write for each value. The stream owns it and keeps it current: the
// cursor is where the stream's next byte goes, and bytes go in only while they fit before
// the end. An empty window (both null) takes nothing.
struct OutputWindow {
    uint8_t* cursor = nullptr;
    uint8_t* end = nullptr;
};

// A write takes all bytes or throws. The weak-reference base comes first so that filters
// can refer to a target they do not own.
class OutputStream : public WeakProvider, public Object, public Closable {
public:
    virtual void flush() {}
    virtual void write(int32_t b);
    virtual void write(const uint8_t* data, int32_t offset, int32_t length) = 0;
    // Streams that collect their bytes in memory lend their window; one whose writes do
    // more than append to it must answer null, or that would be bypassed.
    virtual OutputWindow* getMemoryWindow() { return nullptr; }
};

}  // namespace brelo
