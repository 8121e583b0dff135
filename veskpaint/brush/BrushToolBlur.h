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

private:
    bool available = true;
};

}  // namespace veskpaint
