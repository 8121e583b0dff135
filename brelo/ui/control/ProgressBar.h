#pragma once

#include <array>
#include <cstdint>

#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

// An integer value within a range shown as a horizontal bar: a three-piece track and, over
// it, a three-piece fill as wide as the value's share of the range.
class ProgressBar : public Control {
public:
    static constexpr int32_t kTrackFirstSpriteId = 594;
    static constexpr int32_t kFillFirstSpriteId = 600;
    static constexpr int kPieceCount = 3;
    // In the control's units, whatever the sprites' natural sizes.
    static constexpr float kCapWidth = 4.0f;

    explicit ProgressBar(int32_t id);
    ProgressBar(int32_t id, float x, float y, float width, float height);
    ProgressBar();
    ~ProgressBar() override;

    void setView(ComponentView* view) override;
    void setAlpha(float value) override;
    void setIsEnabled(bool value) override;
    void drawContent() override;
    void layoutSubComponents() override;

    int getValue() const { return value; }
    int getMinValue() const { return minValue; }
    int getMaxValue() const { return maxValue; }
    int getStep() const { return step; }
    void setStep(int value) { step = value; }
    void setValue(int v);
    void setMinValue(int v);
    void setMaxValue(int v);
    void addValue(int n);
    void stepValue();

    // Left cap, middle, right cap.
    Sprite& getTrackSprite(int index) { return track[static_cast<size_t>(index)]; }
    Sprite& getFillSprite(int index) { return fill[static_cast<size_t>(index)]; }

private:
    using Pieces = std::array<Sprite, kPieceCount>;

    void initializeProgressBar();
    void updateFill();
    void layoutPieces(Pieces& pieces, float width);

    int value = 0;
    int minValue = 0;
    int maxValue = 100;
    int step = 1;
    Pieces track;
    Pieces fill;
};

}  // namespace brelo
