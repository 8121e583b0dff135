#pragma once

#include <cstdint>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "veskpaint/layer/Layer.h"

namespace veskpaint {

// The selection mask of the canvas: a pixel's alpha is how far it is selected. It keeps the
// mask's outline for the marching ants, traced pixel-exactly along the lattice of pixel
// corners and in a smoothed form.
class SelectionLayer : public Layer {
public:
    using Outline = std::vector<std::vector<brelo::Vector>>;
    // Outlines beyond this many are kept but not drawn.
    static constexpr size_t kMaxDrawnPolylines = 2000;
    static constexpr size_t kSmoothedPointLimit = 50;
    static constexpr float kDashPeriod = 30.0f;

    SelectionLayer(LayerManager* manager, int32_t id, float width, float height, float scale);
    ~SelectionLayer() override;

    // Drops the outline (rebuilt on the next use, or now with rebuild); whether the outline
    // is small enough to be drawn.
    bool updateSelectionPolylines(bool rebuild);
    // Traces the outline from RGBA pixels of the whole layer, top row first, or from the
    // layer's own pixels when pixels is null.
    void createSelectionPolylines(const uint8_t* pixels);
    void createSelectionTextureCoordinates();
    void setDashScale(float scale);
    float getDashScale() const { return dashScale; }
    const Outline& getOutline() const { return outline; }
    const Outline& getSmoothedOutline() const { return smoothedOutline; }
    const Outline& getOutlineDashCoordinates() const { return outlineDashCoordinates; }
    const Outline& getSmoothedDashCoordinates() const { return smoothedDashCoordinates; }
    // Whether the outline, traced now if need be, is small enough to be drawn.
    bool isOutlineDrawable();
    // The mask becomes source's alpha times its opacity, within the present mask unless it is empty.
    void selectFromLayer(Layer* source);
    // Mirrors the mask and its outline without tracing it again.
    void invertHorizontal();
    void invertVertical();
    // Undo of a mirrored selection mirrors the outline with the mask.
    void invertHorizontal(int32_t) override { invertHorizontal(); }
    void invertVertical(int32_t) override { invertVertical(); }

    void clear() override;
    // Selection takes only the alpha: the mask's colour stays white.
    void fillMask(uint8_t alpha);

private:
    static void smoothPolyline(const std::vector<brelo::Vector>& points, std::vector<brelo::Vector>* out);
    void mirrorPixels(bool horizontal);

    Outline outline;
    Outline smoothedOutline;
    Outline outlineDashCoordinates;
    Outline smoothedDashCoordinates;
    float dashScale = 1.0f;
};

}  // namespace veskpaint
