#pragma once

#include "veskpaint/brush/BrushTool.h"

namespace veskpaint {

// The smudge tool: drags the paint under the stroke along, drawing straight into the
// current layer with the drawing layer as its mask.
class BrushToolSmudge : public BrushTool {
public:
    static constexpr int32_t kToolType = 6;

    BrushToolSmudge();
    ~BrushToolSmudge() override;

    int32_t getToolType() const override { return kToolType; }
    bool getIsDrawingDirectly() const override { return true; }
    bool getIsColorSelectable() const override { return false; }
    void getToolButtonImageIds(int32_t* normal, int32_t* selected) const override;
    bool getUsesDrawingLayerAsMask() const override { return true; }
};

}  // namespace veskpaint
