#pragma once

#include <cstdint>
#include <memory>

namespace veskpaint {

class ImageChunk;
class VectorInfoChunk;

// Supplies the chunks that close a drawing file at the end of an edit session: the vector
// information and final image of each layer and the composed image of the canvas. The
// written notifications let the caller advance a progress display.
class PaintVectorFileEndEditHandler {
public:
    virtual ~PaintVectorFileEndEditHandler() = default;
    virtual std::unique_ptr<VectorInfoChunk> createVectorInfoChunk(int32_t layerId) = 0;
    virtual void onVectorInfoChunkWritten() = 0;
    virtual std::unique_ptr<ImageChunk> createLayerImageChunk(int32_t layerId) = 0;
    virtual void onLayerImageChunkWritten(int32_t layerId) = 0;
    virtual std::unique_ptr<ImageChunk> createCompleteImageChunk() = 0;
    virtual void onCompleteImageChunkWritten() = 0;
    virtual bool getIsBrushPatternEditing() = 0;
};

}  // namespace veskpaint
