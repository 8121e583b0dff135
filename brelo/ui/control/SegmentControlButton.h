#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "brelo/engine/Color.h"
#include "brelo/ui/control/ButtonBase.h"

namespace brelo {

class Label;
class NinePatchControl;
class Sprite;

// One segment of a segment control: a text or an icon over a nine-piece frame chosen by the
// segment's place in the row or grid, so that the segments form one bar.
class SegmentControlButton : public ButtonBase {
public:
    static constexpr int kStyleSingle = 0;
    static constexpr int kStyleFirst = 1;
    static constexpr int kStyleMiddle = 2;
    static constexpr int kStyleLast = 3;
    static constexpr int kStyleGridCell = 4;
    static constexpr int32_t kNormalFrameBase = 346;
    static constexpr int32_t kSelectedFrameBase = 361;
    static constexpr int32_t kAlternativeNormalFrameBase = 380;
    static constexpr int32_t kAlternativeSelectedFrameBase = 395;
    static constexpr float kFrameCornerSize = 12.0f;
    static constexpr int kThemeDisabledSelectedBlend = 200024;

    explicit SegmentControlButton(int32_t id);
    ~SegmentControlButton() override;

    void setView(ComponentView* view) override;
    void setAlpha(float value) override;
    void onPressedChanged(bool pressed) override;
    void setText(String value) override;
    void setIsEnabled(bool value) override;
    void drawContent() override;
    void layoutSubComponents() override;

    int getPositionStyle() const { return positionStyle; }
    void setPositionStyle(int style);
    int getGridCell() const { return gridCell; }
    void setGridCell(int cell);
    void setAlternativeAppearance(bool value);
    bool isSelected() const { return selected; }
    void setSelected(bool value);
    void setIcon(int32_t spriteId);
    void setSelectedColors(const Color& text, const Color& background);
    void setNormalColors(const Color& text, const Color& background);
    void setTextSize(float size);

    // The nine sprite ids of a frame set with base b for a style and grid cell.
    static std::array<int32_t, 9> frameSpriteIds(int32_t base, int style, int cell);
    Color computeIconColor() const;
    bool showsSelectedLook() const;

    NinePatchControl* getNormalFrame() const { return normalFrame.get(); }
    NinePatchControl* getSelectedFrame() const { return selectedFrame.get(); }
    Label* getNormalLabel() const { return normalLabel.get(); }
    Label* getSelectedLabel() const { return selectedLabel.get(); }
    Sprite* getIcon() const { return icon.get(); }

private:
    void applyFrameSprites();
    void applyColors();
    void applyIconColor();

    int positionStyle = kStyleSingle;
    bool selected = false;
    int gridCell = 0;
    std::unique_ptr<NinePatchControl> normalFrame;
    std::unique_ptr<NinePatchControl> selectedFrame;
    std::unique_ptr<Label> normalLabel;
    std::unique_ptr<Label> selectedLabel;
    std::unique_ptr<Sprite> icon;
    Color selectedTextColor{0, 0, 0, 255};
    Color normalTextColor{0, 0, 0, 255};
    Color selectedBackgroundColor{0, 0, 0, 255};
    Color normalBackgroundColor{0, 0, 0, 255};
    bool alternativeAppearance = false;
};

}  // namespace brelo
