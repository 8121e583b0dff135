#pragma once

#include <memory>

#include "brelo/geometry/Rectangle.h"
#include "brelo/image/PlainImageInner.h"

namespace veskpaint {

class Layer;

// The pixels a layer had before the edit being recorded, which the undo cache stores as the
// difference to the pixels after it. Layers keep such backups while they are edited.
class LayerUndoBackupSource {
public:
    virtual ~LayerUndoBackupSource() = default;
    // The area of the pre-edit pixels, rows from the bottom, and whether the layer was all clear
    // before the edit; null when the layer kept none. The backup is handed over.
    virtual std::unique_ptr<brelo::PlainImageInner<true>> takePreEditArea(Layer* layer, const brelo::Rectangle& area,
                                                                          bool* wasAllClear) = 0;
};

}  // namespace veskpaint
