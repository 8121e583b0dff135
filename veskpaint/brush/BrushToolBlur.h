#pragma once

#include "veskpaint/brush/BrushTool.h"

namespace veskpaint {

// The blur tool: its samples are made dense before they are queued, so that the blur follows
// the pointer without gaps between frames.
class BrushToolBlur : public BrushTool {
public:
    static constexpr int32_t kToolType = 7;

    BrushToolBlur();
    ~BrushToolBlur() override;

    // Whether the blur shader path can run; without it no samples are generated.
    void setAvailable(bool value) { available = value; }
    bool isAvailable() const { return available; }

    int32_t getToolType() const override { return kToolType; }
    bool getIsDrawingDirectly() const override { return true; }
    bool getIsColorSelectable() const override { return false; }
    void getToolButtonImageIds(int32_t* normal, int32_t* selected) const override;
    bool getUsesDrawingLayerAsMask() const override { return true; }
    bool getIsTouchInterpolated() const override;
    float getTouchInterpolationStep(bool selectionActive, float thickness, float maxThickness) const override;
    static float calculateTouchInterpolationStep(bool selectionActive, float thickness, float maxThickness);
    // Blurs the current layer under the stamps' mask, by the tool alpha times the pattern
    // opacity; an alpha-locked layer keeps its alpha. Without a canvas view: plain stamps.
    void drawStampPass(const PassLayers& layers, brelo::Texture* tip, int32_t first, int32_t count, bool lastCall,
                       brelo::Rectangle* area) override;
    // The blur's shader id for the layers of a pass.
    uint64_t getBlurShaderId(const PassLayers& layers) const;

private:
    bool available = true;
};

}  // namespace veskpaint
