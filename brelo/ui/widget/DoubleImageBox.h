#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "brelo/engine/Weak.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/gesture/ViewGestureTranslatorListener.h"

namespace brelo {

class DoubleImageBoxListener;
class Texture;
class TileTexture;
class ViewGestureTranslator;

// Compares two images of one size in one box: left of a vertical divider the first image,
// right of it the second, both at one zoom and pan, so that moving the divider wipes from
// one to the other. One or two fingers, the mouse and the wheel pan and zoom. Both images
// are mapped with the first image's size. Main thread only.
class DoubleImageBox : public Control, public ViewGestureTranslatorListener {
public:
    static constexpr float kInitialScale = 4.0f;
    static constexpr int32_t kBackgroundTextureMode0 = 3;
    static constexpr int32_t kBackgroundTextureOther = 2;

    DoubleImageBox();
    ~DoubleImageBox() override;

    void setFirstImage(std::unique_ptr<Texture> texture);
    void setSecondImage(std::unique_ptr<Texture> texture);
    void setBackgroundMode(int32_t mode);
    // The screen whose keys steer the mouse gestures; null stops listening.
    void setGestureView(Component* view);
    // Clamped to the box's width.
    void setDividerPosition(float x);
    void setDoubleImageBoxListener(Weak<DoubleImageBoxListener> value) { listener = std::move(value); }

    float getDividerPosition() const { return divider; }
    float getScale() const { return scale; }
    const Vector& getCentre() const { return centre; }
    int32_t getBackgroundMode() const { return backgroundMode; }
    TileTexture* getBackground() const { return background.get(); }
    ViewGestureTranslator* getGestureTranslator() const { return gestureTranslator.get(); }
    // The corners and texture coordinates of the part drawn last.
    const std::array<Vector, 4>& getQuadPositions() const { return quadPositions; }
    const std::array<Vector, 4>& getQuadTexCoords() const { return quadTexCoords; }

    void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchMoved(const PointerPosition& position, double time) override;
    void handleTwoFingerTouchMoved(const PointerPosition& first, const PointerPosition& second, double time,
                                   bool flag) override;
    void handleTwoFingerCenterMoved(const PointerPosition& midpoint, double time, bool flag) override;
    void handlePointerPressed(int32_t pointerIndex, const PointerPosition& position, PointerButtonType button,
                              double time) override;
    void handlePointerMoved(int32_t pointerIndex, const PointerPosition& position, double time) override;
    void handlePointerReleased(int32_t pointerIndex, const PointerPosition& position, PointerButtonType button,
                               double time) override;
    void handlePointerUpdated(int32_t pointerIndex, const PointerPosition& position, double time) override;
    void handlePointerCancelled(int32_t pointerIndex, const PointerPosition& position, PointerButtonType button,
                                double time) override;
    void handlePointerEntered(int32_t pointerIndex, const PointerPosition& position, double time) override;
    void handlePointerExited(int32_t pointerIndex, const PointerPosition& position, double time) override;
    bool handlePointerScrolled(int32_t pointerIndex, const PointerPosition& position, const Vector& delta,
                               double time) override;
    void drawContent() override;
    void layoutSubComponents() override;

    void onViewGesturePanned(ViewGestureTranslator* translator, const Vector& delta, double time) override;
    void onViewGestureZoomed(ViewGestureTranslator* translator, float newScale, float oldScale, const Vector& centre,
                             bool byWheel, double time) override;

private:
    Vector imageOrigin() const;
    Vector imageSize() const;
    void panBy(const Vector& delta);
    // Scales by ratio about the box point c, keeping the image point under c in place.
    void zoomBy(float ratio, const Vector& c);
    void updateBackgroundFrame();
    void drawPart(Texture* image, float x0, float x1, float y0, float y1);

    std::array<Vector, 4> quadPositions{};
    std::array<Vector, 4> quadTexCoords{};
    std::unique_ptr<ViewGestureTranslator> gestureTranslator;
    std::unique_ptr<Texture> firstImage;
    std::unique_ptr<Texture> secondImage;
    std::unique_ptr<TileTexture> background;
    float divider = 0.0f;
    float scale = kInitialScale;
    Vector centre;
    bool centreSet = false;
    int32_t backgroundMode = -1;
    Weak<DoubleImageBoxListener> listener;
};

}  // namespace brelo
