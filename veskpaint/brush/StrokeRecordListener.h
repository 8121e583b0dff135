#pragma once

namespace veskpaint {

class DrawChunk;

// Takes each finished stroke record of a brush tool, in the order the strokes end; the edit
// history stands behind it. The record is only lent for the call: whatever is kept must be
// copied before the call returns.
class StrokeRecordListener {
public:
    virtual ~StrokeRecordListener() = default;
    virtual void addStrokeRecord(const DrawChunk& record) = 0;
};

}  // namespace veskpaint
