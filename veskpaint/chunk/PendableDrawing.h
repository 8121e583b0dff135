#pragma once

#include <cstdint>

namespace veskpaint {

class Chunk;

// An edit record that can be one part of a drawing continued over several records.
class PendableDrawing {
public:
    virtual ~PendableDrawing() = default;
    virtual bool isPendingDrawing() const = 0;
    virtual bool isPendingDrawingEnd() const = 0;

    // Whether chunk (this record) may stay at the end of a drawing file. openDrawingId
    // carries the id of a drawing started and not closed from call to call (-1 none); it
    // is stored back on every way out, also when a query throws.
    bool canKeepTrailingChunk(const Chunk* chunk, int32_t* openDrawingId) const;
};

}  // namespace veskpaint
