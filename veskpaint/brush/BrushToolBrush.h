#pragma once

#include "veskpaint/brush/BrushTool.h"

namespace veskpaint {

// The plain brush: paints the tool colour into the drawing layer, which the layer
// composition lays over the current layer.
class BrushToolBrush : public BrushTool {
public:
    static constexpr int32_t kToolType = 0;

    BrushToolBrush();
    ~BrushToolBrush() override;

    int32_t getToolType() const override { return kToolType; }
    bool getIsDrawingDirectly() const override { return false; }
    bool getIsColorSelectable() const override { return true; }
    void getToolButtonImageIds(int32_t* normal, int32_t* selected) const override;
    bool getUsesDrawingLayerAsMask() const override { return false; }
};

}  // namespace veskpaint
