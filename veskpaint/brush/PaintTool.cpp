#include "veskpaint/brush/PaintTool.h"

namespace veskpaint {

void PaintTool::select() {
    isSelected = true;
    onSelect();
    isStarted = true;
    onStart();
    isActive = true;
    onActivate();
}

void PaintTool::deselect() {
    isActive = false;
    onDeactivate();
    isStarted = false;
    onStop();
    isSelected = false;
    onDeselect();
}

bool PaintTool::pressTouch(const brelo::PointerPosition& sample, int32_t layerCode) {
    if (layerCode == kLayerDrawable && isSelected && isStarted) {
        isActive = true;
        onActivate();
        startTouch(sample);
        return true;
    }
    cancelPressedTouch();
    return false;
}

void PaintTool::cancelPressedTouch() {
    isActive = false;
    onDeactivate();
    cancelTouch();
}

brelo::String PaintTool::getToolTypeNameOf(int32_t toolType) {
    static const char32_t* const kNames[] = {U"Brush",    U"Eraser",       U"Spuit",       U"FloodFill", U"MagicWand",
                                             U"Lasso",    U"Smudge",       U"Blur",        U"Text",      U"FrameDivider",
                                             U"EffectBrush", U"Special", U"Vector"};
    if (toolType < 0 || toolType >= static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0]))) {
        return brelo::String();
    }
    return brelo::String(kNames[toolType]);
}

}  // namespace veskpaint
