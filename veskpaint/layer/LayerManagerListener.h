#pragma once

#include "brelo/geometry/Vector.h"

namespace veskpaint {

class Layer;

// Told about the layer manager's canvas and layers.
class LayerManagerListener {
public:
    virtual ~LayerManagerListener() = default;
    virtual void onCurrentLayerChanged(Layer* previous, Layer* current) {}
    // A layer left the tree or a special layer was made anew; replacement is null when none.
    virtual void onLayerReplaced(Layer* old, Layer* replacement) {}
    virtual void onCanvasSizeChanged(const brelo::Vector& size, const brelo::Vector& old) {}
    virtual void onCanvasBackgroundColorChanged() {}
};

}  // namespace veskpaint
