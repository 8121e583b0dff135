#pragma once

#include <array>
#include <cstdint>

#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/Control.h"

namespace brelo {
class Texture;
}

namespace veskpaint {

// The divider the user drags sideways over the export preview to compare two versions of
// the picture: a strip drawn from one sprite between transparent touch margins, kept
// between two bounds, and wider to touch near the edges.
class SeparatorBar : public brelo::Control {
public:
    static constexpr int32_t kStripSprite = 1218;
    static constexpr float kStripWidth = 32.0f;
    static constexpr float kInnerMargin = 8.0f;
    static constexpr float kEdgeMargin = 64.0f;
    static constexpr float kMarginThreshold = 36.0f;
    // The strip's centre may pass a bound by 2 points: 0.4375 of 32 is 14, 2 short of 16.
    static constexpr float kReachFactor = 0.4375f;
    static constexpr double kSecondsPerPoint = 0.0002;
    static constexpr int32_t kDragHorizontal = 2;

    SeparatorBar();
    ~SeparatorBar() override;

    void setLeftBound(float value) { leftBound = value; }
    void setRightBound(float value) { rightBound = value; }
    float getLeftBound() const { return leftBound; }
    float getRightBound() const { return rightBound; }
    float clampX(float x) const;
    void setMargin(float value);
    float getMargin() const { return margin; }
    // Starts the slide to the far side of the two bounds' middle; needs an animation manager.
    void moveToOppositeSide();

    void setX(float x, bool notify) override;
    int32_t getDragDirections() const override { return kDragHorizontal; }
    void onTap(const brelo::PointerPosition& position, double time) override;
    void handleTouchMoved(const brelo::PointerPosition& position, double time) override;
    void drawContent() override;

    const std::array<brelo::Vector, 4>& getTextureCoordinates() const { return texCoords; }

private:
    void centreOn(const brelo::PointerPosition& position);

    std::array<brelo::Vector, 4> vertices{};
    std::array<brelo::Vector, 4> texCoords{};
    brelo::Texture* texture = nullptr;
    float leftBound = -1.0f;
    float rightBound = -1.0f;
    float stripWidth = kStripWidth;
    float margin = kInnerMargin;
};

}  // namespace veskpaint
