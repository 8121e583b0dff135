#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"

namespace veskpaint {

class Chunk;
class Layer;

// What a paste from the clipboard asks of the editing screen above the layers: the
// transform tool places a pasted image, the shape tools take pasted shapes, and the copy
// result is shown as a message.
class LayerPasteListener {
public:
    virtual ~LayerPasteListener() = default;
    // The manager's held image (LayerManager::getPlainImage) is to be placed at position.
    virtual void startPastedImageTransform(const brelo::Vector& position, bool applyPosition) = 0;
    virtual void pasteShapes(const std::vector<std::unique_ptr<Chunk>>& shapes, int32_t orientation,
                             const brelo::Vector& sourceCanvasSize, int32_t positionIndex, bool sameArtwork) = 0;
    // Layers were pasted into the tree; top is the new current layer.
    virtual void onLayersPasted(Layer* top) = 0;
    // A localisation key of a copy result.
    virtual void showCopyResultMessage(const brelo::String& key) = 0;
    // The open artwork's file id and this application's identifier.
    virtual int64_t getFileId() = 0;
    virtual brelo::String getApplicationIdentifier() = 0;
};

}  // namespace veskpaint
