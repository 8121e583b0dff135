#pragma once

#include "veskpaint/brush/BrushTool.h"

namespace veskpaint {

// The eraser: its stamps take alpha away from the layer they are drawn into, and leave the
// colour as it is.
class BrushToolEraser : public BrushTool {
public:
    static constexpr int32_t kToolType = 1;

    BrushToolEraser();
    ~BrushToolEraser() override;

    int32_t getToolType() const override { return kToolType; }
    bool getIsDrawingDirectly() const override { return true; }
    bool getIsColorSelectable() const override { return false; }
    void getToolButtonImageIds(int32_t* normal, int32_t* selected) const override;
    bool getUsesDrawingLayerAsMask() const override { return false; }
};

}  // namespace veskpaint
