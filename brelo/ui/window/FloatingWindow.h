#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Color.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/widget/TranslationBarListener.h"
#include "brelo/ui/window/Window.h"

namespace brelo {

class Control;
class FadeAnimation;
class FloatingWindowListener;

// A framed window the user moves by the bar at its top and resizes by the handles on its
// left, right and bottom edges and lower corners. The screen keeps floating windows in a
// list of their own and gives them the area they may use. They cast a soft shadow and fade
// when shown or hidden. Main thread only.
class FloatingWindow : public Window, public TranslationBarListener {
public:
    // Handle ids.
    static constexpr int32_t kIdMoveBar = 1001;
    static constexpr int32_t kIdBottomRightHandle = 1002;
    static constexpr int32_t kIdBottomLeftHandle = 1003;
    static constexpr int32_t kIdRightHandle = 1004;
    static constexpr int32_t kIdLeftHandle = 1005;
    static constexpr int32_t kIdBottomHandle = 1006;
    // Visibility fades.
    static constexpr int32_t kIdHideAnimation = 2000;
    static constexpr int32_t kIdShowAnimation = 2001;
    static constexpr double kFadeDuration = static_cast<double>(0.2f);

    static constexpr float kMinimumWidth = 60.0f;
    static constexpr float kMinimumHeight = 42.0f;
    static constexpr float kMoveBarWidth = 60.0f;
    static constexpr float kMoveBarHeight = 24.0f;
    static constexpr float kCornerHandleSize = 36.0f;
    // The maximum height leaves this much of the floating area free.
    static constexpr float kMaximumHeightReserve = 81.0f;
    // Handles reach this far out of the window; the shadow as well.
    static constexpr float kHandleReach = 10.0f;
    static constexpr float kShadowWidth = 10.0f;
    static constexpr float kShadowAlpha = 0.2f;
    static constexpr int kShadowCornerSteps = 12;
    static constexpr int kShadowVertexCount = 4 * (kShadowCornerSteps + 1) * 2 + 2;

    FloatingWindow(View* view, int32_t id, bool handlesAboveContent);
    ~FloatingWindow() override;

    // Pulls the window into the area the screen gives a window of its size.
    void clampToMovableArea();
    // The same with the screen's general floating-window area.
    void clampToFloatingArea();
    // The frames those clamps would give, without moving the window.
    Rectangle getFrameInFloatingArea(const Vector& position, const Vector& size);
    Rectangle getFrameInMovableArea(const Vector& position, const Vector& size);
    Rectangle getMoveBarFrame();
    void setMoveBarVisible(bool visible);
    void setMoveBarColor(const Color& color);
    // The corner handles take the colour; the edge handles its inverse, written back into
    // the caller's value.
    void setResizeHandleColor(Color& color);
    void setResizeHandlesVisible(bool visible);
    // Replaces and deletes the content panel.
    Weak<Control> setContentPanel(std::unique_ptr<Control> control);
    Control* getContentPanel() const { return contentPanel; }
    Control* getHandle(int32_t id) const;
    void setListener(FloatingWindowListener* value) { listener = value; }
    FloatingWindowListener* getListener() const { return listener; }
    const Vector& getMinimumSize() const { return minimumSize; }
    const Vector& getMaximumSize() const { return maximumSize; }
    FadeAnimation* getVisibilityAnimation() const { return visibilityAnimation; }
    void setKeepsCacheSuppressed(bool value) { keepsCacheSuppressed = value; }

    virtual Vector getDefaultMaximumSize();
    virtual void beginInteraction();
    virtual void onSizeChanged(const Vector& newSize, const Vector& oldSize) {}
    virtual void onPositionChanged(const Vector& newPosition, const Vector& oldPosition) {}
    virtual void onInteractionFinished() {}
    virtual void endInteraction();
    virtual Vector getMoveBarPosition();
    virtual void setMinimumSize(const Vector& value) { minimumSize = value; }
    virtual void setMaximumSize(const Vector& value) { maximumSize = value; }
    // Shows or hides with a fade of its own; a fade under way is turned around.
    virtual void setVisible(bool visible, bool animated, bool notify);

    // What the handles report, the point in the handle's coordinates.
    void onHandleTouchPress(Control* handle, const Vector& point);
    void onHandleTouchRelease(Control* handle);
    void onHandleTouchCancel(Control* handle);
    void onHandleTouchMove(Control* handle, const Vector& point);

    // Window, control and component operations.
    using Window::setSize;
    void setSize(const Vector& value, bool notify) override;
    void setWidth(float width, bool notify) override;
    void setHeight(float height, bool notify) override;
    void setVisible(bool visible, bool notify) override;
    bool containsPoint(const Vector& point) const override;
    Vector getDrawingPosition() const override;
    Vector getDrawingSize() const override;
    void drawCore() override;
    void drawBackground() override;
    void layoutSubComponents() override;
    void updateLayout() override;
    bool isFloating() const override { return true; }
    void onViewEnteredBackground() override;
    void onAnimationEnded(Animation* animation) override;

private:
    Rectangle getMovableArea(const Vector& size) const;
    Rectangle getFloatingArea() const;
    Rectangle clampedFrame(const Rectangle& area, const Vector& position, const Vector& size) const;
    void clampToArea(const Rectangle& area);
    void layoutHandles();
    // The handle's origin in the screen's coordinates.
    Vector getHandleOrigin(const Control* handle) const;
    void tellChanges(const Vector& oldSize, const Vector& oldPosition);
    void finishInteraction(Control* handle);
    bool getIsOwnFadeRunning() const;
    void drawShadow();

    Vector pressPointInBar;
    Vector pressPointInView;
    Vector pressPosition;
    Vector pressSize;
    bool hasMovedSincePress = false;
    Control* moveBar = nullptr;
    Control* bottomLeftHandle = nullptr;
    Control* bottomRightHandle = nullptr;
    Control* leftHandle = nullptr;
    Control* rightHandle = nullptr;
    Control* bottomHandle = nullptr;
    Control* contentPanel = nullptr;
    Vector minimumSize{kMinimumWidth, kMinimumHeight};
    Vector maximumSize;
    FadeAnimation* visibilityAnimation = nullptr;
    FloatingWindowListener* listener = nullptr;
    bool keepsCacheSuppressed = false;
};

}  // namespace brelo
