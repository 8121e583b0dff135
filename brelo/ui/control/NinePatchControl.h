#pragma once

#include <array>
#include <cstdint>

#include "brelo/engine/Color.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

// A stretchable frame of nine sprites filling the control: corners keep their size, edges
// stretch along one axis and the centre along both. Backgrounds of buttons, fields and tips.
class NinePatchControl : public Control {
public:
    static constexpr int kSpriteCount = 9;
    static constexpr int kCenterSprite = 4;
    static constexpr float kDefaultCornerSize = 50.0f;
    static constexpr float kKeepCornerSize = -1.0f;

    explicit NinePatchControl(int32_t firstSpriteId);
    NinePatchControl(int32_t firstSpriteId, float cornerSize);
    NinePatchControl(const int32_t spriteIds[kSpriteCount], float cornerSize);
    ~NinePatchControl() override;

    void setView(ComponentView* view) override;
    void setAlpha(float value) override;
    void setIsEnabled(bool value) override;
    void drawContent() override;
    void layoutSubComponents() override;

    float getCornerSize(int side) const;
    void setCornerSize(float size);
    void setCornerSize(int side, float size);
    float getFrameAlpha() const { return frameAlpha; }
    void setFrameAlpha(float value);
    void setColor(const Color& color);
    void setIsCenterHidden(bool hidden);
    void setSpriteIds(const int32_t spriteIds[kSpriteCount], float cornerSize);
    // Row order: top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right.
    Sprite& getSprite(int index) { return sprites[static_cast<size_t>(index)]; }

    // Owners set this directly: true fits a small control by halving, false by proportion.
    bool limitsCornersToHalfSide = true;

private:
    void applySpriteAlpha();

    std::array<Sprite, kSpriteCount> sprites;
    std::array<float, 4> cornerSizes{kDefaultCornerSize, kDefaultCornerSize, kDefaultCornerSize,
                                     kDefaultCornerSize};
    float frameAlpha = 1.0f;
};

}  // namespace brelo
