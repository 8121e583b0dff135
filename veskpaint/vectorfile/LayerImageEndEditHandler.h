#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/vectorfile/PaintVectorFileEndEditHandler.h"

namespace veskpaint {

class LayerManager;

// The trailing chunks of a drawing file made from the live layers at the end of an edit
// session: each layer's final image and the composed canvas, as PNG, top row first.
class LayerImageEndEditHandler : public PaintVectorFileEndEditHandler {
public:
    explicit LayerImageEndEditHandler(LayerManager* manager) : manager(manager) {}

    std::unique_ptr<VectorInfoChunk> createVectorInfoChunk(int32_t layerId) override;
    void onVectorInfoChunkWritten() override {}
    std::unique_ptr<ImageChunk> createLayerImageChunk(int32_t layerId) override;
    void onLayerImageChunkWritten(int32_t) override {}
    std::unique_ptr<ImageChunk> createCompleteImageChunk() override;
    void onCompleteImageChunkWritten() override {}
    bool getIsBrushPatternEditing() override { return false; }

private:
    LayerManager* manager;
};

}  // namespace veskpaint
