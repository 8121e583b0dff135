#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "brelo/engine/WeakProvider.h"
#include "brelo/geometry/FloatRange.h"
#include "brelo/geometry/Vector.h"
#include "brelo/input/PointerButtonType.h"
#include "brelo/input/PointerPosition.h"

namespace brelo {

class Animation;
class AnimationManager;
class BlendConfiguration;
class ComponentListener;
class ComponentView;
class Framebuffer;
class Gesture;
class Rectangle;
class ThemeValueTable;

// The base of everything drawn on a screen: one rectangle in its parent (position, size,
// rotation about the position, pivot applied after the rotation), alpha, behaviour flags,
// the links to its parent and screen, its current animation, its listeners, its gesture
// and an optional cache framebuffer holding its whole drawing. Main thread only.
//
// A component has no children: containers derive from it and override the container
// operations below, whose defaults describe a leaf.
class Component : public WeakProvider {
public:
    // Flag bits of the component itself; other bits are carried for the container classes.
    static constexpr uint32_t kFlagVisible = 0x1;
    static constexpr uint32_t kFlagEnabled = 0x2;
    static constexpr uint32_t kFlagDismissingPopups = 0x40;
    static constexpr uint32_t kFlagIgnoringHits = 0x80;
    static constexpr uint32_t kFlagChildHitTestDisabled = 0x100;
    static constexpr uint32_t kFlagClippingChildren = 0x200;
    static constexpr uint32_t kFlagClippingRounded = 0x400;
    static constexpr uint32_t kFlagCullingOffscreen = 0x800;
    static constexpr uint32_t kFlagNeedsLayout = 0x10;
    static constexpr uint32_t kFlagHoldTarget = 0x4000;
    static constexpr uint32_t kFlagCacheEnabled = 0x20000;
    static constexpr uint32_t kFlagCacheDirty = 0x40000;
    static constexpr uint32_t kFlagSuppressingCaches = 0x80000;
    static constexpr uint32_t kFlagCacheForbidden = 0x100000;
    static constexpr uint32_t kDefaultFlags = kFlagVisible | kFlagEnabled | kFlagDismissingPopups;

    static constexpr int32_t kScrollVertical = 1;
    static constexpr int32_t kScrollHorizontal = 2;
    // A drag that starts on the component is never handed to a scrolling ancestor.
    static constexpr uint8_t kDragHandOffKeep = 2;

    Component();
    explicit Component(int32_t tag);
    Component(int32_t tag, float x, float y, float width, float height);
    Component(float x, float y, float width, float height);
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual void setParent(Component* parent);
    virtual Component* getParent() const { return parent; }
    // The screen when it is reached going up; otherwise the topmost ancestor when it is a
    // window; null without a parent.
    virtual Component* getRoot() const;
    virtual void setView(ComponentView* view);
    ComponentView* getView() const { return view; }

    virtual void drawCore() {}
    virtual void drawCache();

    virtual bool isVisible() const { return hasFlag(kFlagVisible); }
    virtual void setVisible(bool visible, bool notify);
    virtual bool isDismissingPopups() const { return hasFlag(kFlagDismissingPopups); }
    virtual void setIsDismissingPopups(bool value) { setFlag(kFlagDismissingPopups, value); }
    virtual bool isClippingChildren() const { return hasFlag(kFlagClippingChildren); }
    virtual void setIsClippingChildren(bool value) { setFlag(kFlagClippingChildren, value); }
    virtual bool isClippingRounded() const { return hasFlag(kFlagClippingRounded); }
    virtual void setIsClippingRounded(bool value) { setFlag(kFlagClippingRounded, value); }
    virtual bool isCullingOffscreen() const { return hasFlag(kFlagCullingOffscreen); }
    virtual void setIsCullingOffscreen(bool value) { setFlag(kFlagCullingOffscreen, value); }
    virtual bool isIgnoringHits() const { return hasFlag(kFlagIgnoringHits); }
    virtual void setIsIgnoringHits(bool value) { setFlag(kFlagIgnoringHits, value); }
    virtual bool isChildHitTestDisabled() const { return hasFlag(kFlagChildHitTestDisabled); }
    virtual void setIsChildHitTestDisabled(bool value) { setFlag(kFlagChildHitTestDisabled, value); }
    virtual bool isCacheEnabled() const { return hasFlag(kFlagCacheEnabled); }
    virtual void setIsCacheEnabled(bool value) { setFlag(kFlagCacheEnabled, value); }
    virtual void setIsCacheDirty(bool value) { setFlag(kFlagCacheDirty, value); }
    virtual void setIsSuppressingCaches(bool value) { setFlag(kFlagSuppressingCaches, value); }
    // Marks this component and every ancestor dirty, up to the first one already dirty.
    virtual void invalidateCache();
    // Forbidding caching here forbids it in every ancestor.
    virtual void setIsCacheForbidden(bool value);
    virtual bool shouldUseCache() const;
    virtual bool isInCachedSubtree() const;
    // The framework's current user-interface blend configuration.
    virtual void getBlendConfiguration(BlendConfiguration& out) const;
    // True when other is a container found walking up from this component's parent.
    virtual bool isDescendantOf(const Component* other) const;
    virtual bool isAncestorOf(const Component* other) const;

    virtual float getX() const { return position.x; }
    virtual void setX(float x, bool notify);
    virtual float getY() const { return position.y; }
    virtual void setY(float y, bool notify);
    virtual float getWidth() const { return size.x; }
    virtual void setWidth(float width, bool notify);
    virtual float getHeight() const { return size.y; }
    virtual void setHeight(float height, bool notify);
    virtual float getMinWidth() const { return widthRange.min; }
    virtual void setMinWidth(float value);
    virtual float getMaxWidth() const { return widthRange.max; }
    virtual void setMaxWidth(float value);
    virtual const FloatRange& getWidthRange() const { return widthRange; }
    virtual void setWidthRange(const FloatRange& range);
    virtual float getMinHeight() const { return heightRange.min; }
    virtual void setMinHeight(float value);
    virtual float getMaxHeight() const { return heightRange.max; }
    virtual void setMaxHeight(float value);
    virtual const FloatRange& getHeightRange() const { return heightRange; }
    virtual void setHeightRange(const FloatRange& range);
    virtual float getRotation() const { return rotation; }
    virtual void setRotation(float degrees, bool notify);
    virtual float getAlpha() const { return alpha; }
    virtual void setAlpha(float value) { alpha = value; }
    virtual float getPivotX() const { return pivot.x; }
    virtual void setPivotX(float x, bool notify);
    virtual float getPivotY() const { return pivot.y; }
    virtual void setPivotY(float y, bool notify);
    virtual int32_t getTag() const { return tag; }
    virtual void setTag(int32_t value) { tag = value; }

    virtual AnimationManager* getAnimationManager() const;
    virtual Animation* getAnimation() const { return animation; }
    virtual void setAnimation(Animation* value) { animation = value; }
    virtual void startAnimation();
    virtual void stopAnimation();
    virtual void cancelAnimation();
    virtual bool isAnimating() const;

    virtual Gesture* getGesture() const { return gesture.get(); }
    // Takes ownership; a different gesture replaces and deletes the one held.
    virtual void setGesture(Gesture* value);

    virtual const Vector& getPosition() const { return position; }
    virtual void setPosition(const Vector& value, bool notify);
    virtual void setPosition(float x, float y, bool notify);
    // In a right-to-left screen x is the right edge.
    virtual void setLayoutPosition(const Vector& value, bool notify);
    virtual void setLayoutPosition(float x, float y, bool notify);
    virtual const Vector& getSize() const { return size; }
    virtual void setSize(const Vector& value, bool notify);
    virtual void setSize(float width, float height, bool notify);
    virtual void getFrame(Rectangle& out) const;
    virtual const Vector& getPivot() const { return pivot; }
    virtual void setPivot(const Vector& value, bool notify);
    virtual void setPivot(float x, float y, bool notify);
    // Strictly inside the rotated rectangle; point in the parent's coordinates.
    virtual bool containsPoint(const Vector& point) const;
    // The same for a point already relative to the position.
    virtual bool containsRelativePoint(const Vector& offset) const;
    virtual double getHoldTime() const { return holdTime; }
    virtual void setHoldTime(double seconds) { holdTime = seconds; }
    virtual Component* findComponentAt(const PointerPosition& position, bool flag);
    virtual int32_t getScrollableDirections() const { return 0; }
    virtual int32_t getDragDirections() const { return 0; }
    virtual uint8_t getDragHandOffMode() const { return dragHandOffMode; }
    virtual void setDragHandOffMode(uint8_t mode) { dragHandOffMode = mode; }
    virtual Component* findScrollableAncestor(int32_t mask);
    virtual Component* findHoldTargetAncestor() const;
    virtual Component* getHoldTargetAncestor() const { return findHoldTargetAncestor(); }
    // Lays out, from the top down, every ancestor that needs it.
    virtual void layoutAncestorsIfNeeded();
    virtual int32_t getLayoutDirection() const;
    virtual void getAbsolutePosition(Vector& out, float* outRotation) const;
    virtual void getPositionInAncestor(Vector& out, const Component* ancestor, float* outRotation,
                                       bool subtractScroll) const;
    virtual float getAbsoluteRotation() const { return getRotationInAncestor(nullptr); }
    virtual float getRotationInAncestor(const Component* ancestor) const;
    virtual void onChangeScreenScale() {}
    // The cached drawing reads these, so that a subclass can cache a larger area.
    virtual Vector getDrawingSize() const { return size; }
    virtual Vector getDrawingPosition() const { return position; }

    virtual void addComponentListener(ComponentListener* listener);
    virtual void removeComponentListener(ComponentListener* listener, bool notifyListener);
    virtual void notifyPositionChanged(const Vector& old);
    virtual void notifySizeChanged(const Vector& old);
    virtual void notifyRotationChanged(float old);
    virtual void notifyPivotChanged(const Vector& old);
    virtual void notifyVisibilityChanged(bool old);

    // Touch events, positions relative to the component's absolute position; each is
    // dropped when isTouchEventRefused answers true, else passed to the gesture.
    virtual void handleTwoFingerTouchBegan();
    virtual void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount);
    virtual void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount);
    virtual void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount);
    virtual void handleTouchEntered(const PointerPosition& position, double time);
    virtual void handleTouchExited(const PointerPosition& position, double time);
    virtual void onTap(const PointerPosition& position, double time);
    virtual void onDoubleTap(const PointerPosition& position, double time);
    virtual void handleTouchMoved(const PointerPosition& position, double time);
    virtual void handleMultiTouchMoved(const PointerPosition& position, double time, uint64_t touchCount);
    virtual void handleTwoFingerTouchMoved(const PointerPosition& first, const PointerPosition& second, double time,
                                           bool flag);
    virtual void handleTwoFingerRotated(float degrees, const Vector& centre, double time, bool flag);
    virtual void handleTwoFingerCenterMoved(const PointerPosition& midpoint, double time, bool flag);
    virtual void handleTouchRetargeted(const PointerPosition& position, double time);

    // Pointer events; each is dropped when isPointerEventRefused answers true.
    virtual void handlePointerPressed(int32_t pointerIndex, const PointerPosition& position, PointerButtonType button,
                                      double time);
    virtual void handlePointerMoved(int32_t pointerIndex, const PointerPosition& position, double time);
    virtual void handlePointerReleased(int32_t pointerIndex, const PointerPosition& position, PointerButtonType button,
                                       double time);
    virtual void handlePointerUpdated(int32_t pointerIndex, const PointerPosition& position, double time);
    virtual void handlePointerCancelled(int32_t pointerIndex, const PointerPosition& position,
                                        PointerButtonType button, double time);
    virtual void handlePointerEntered(int32_t pointerIndex, const PointerPosition& position, double time);
    virtual void handlePointerExited(int32_t pointerIndex, const PointerPosition& position, double time);
    virtual void handlePointerClicked(int32_t pointerIndex, const PointerPosition& position, PointerButtonType button,
                                      double time);
    virtual void handlePointerDoubleClicked(int32_t pointerIndex, const PointerPosition& position,
                                            PointerButtonType button, double time);
    // True when the scroll was not consumed (also when refused or without a gesture), so
    // that the screen offers it to the next component.
    virtual bool handlePointerScrolled(int32_t pointerIndex, const PointerPosition& position, const Vector& delta,
                                       double time);
    virtual int32_t getPointerPriority() const { return 0; }
    virtual bool isTouchEventRefused(int32_t touchCount) const { return false; }
    virtual bool isPointerEventRefused(int32_t pointersInside, const PointerPosition& position, double time) const {
        return false;
    }
    virtual void onAddedToParent() {}
    virtual void onThemeChanged(ThemeValueTable* table) {}
    virtual void onLayoutDirectionChanged(int32_t direction) {}
    virtual void convertScreenOffsetToParent(Vector& out, const Vector& offset) const;
    virtual void convertParentToScreenOffset(Vector& out, const Vector& point) const;
    // Position, second and previous position turned into this component's frame; every
    // other field copied. A null destination does nothing.
    virtual void rotatePointerPosition(const PointerPosition& source, PointerPosition* destination) const;
    virtual void rotatePointerPosition(PointerPosition& record) const;
    virtual void rotateToLocal(Vector& out, const Vector& value) const;
    virtual void rotateToParent(Vector& out, const Vector& value) const;
    virtual bool isCapturingPointerAt(const PointerPosition& position) const { return false; }

    // What a component needs of its container, window or scrolling ancestor: the defaults
    // describe a plain component, the container classes override them.
    virtual bool isContainer() const { return false; }
    virtual bool isWindow() const { return false; }
    virtual bool isHoldTarget() const { return false; }
    virtual bool isScrollableContainer() const { return false; }
    virtual Vector getContainerScrollOffset() const { return {}; }
    // Scrollable containers move their content; others ignore it.
    virtual void setScrollOffset(const Vector& offset, bool animated, bool stopScrollAnimations) {}
    virtual Vector getContentOffset() const { return {}; }
    virtual bool needsLayout() const { return false; }
    virtual void setNeedsLayout(bool value) {}
    virtual void layoutSubComponents() {}
    // Hands back the ownership of a child; empty when it is not one.
    virtual std::unique_ptr<Component> removeChild(Component* child);
    // A window leaves its screen and hands back its ownership; empty for others.
    virtual std::unique_ptr<Component> detachFromView();

    // Draws one visible component, through its cache when it should use one.
    void drawWithCache();

    uint32_t getFlags() const { return flags; }
    bool hasFlag(uint32_t bit) const { return (flags & bit) != 0; }
    void setFlag(uint32_t bit, bool value) { flags = value ? (flags | bit) : (flags & ~bit); }
    int32_t getPointersInside() const { return pointersInside; }
    float getScreenScale() const { return screenScale; }
    void setScreenScale(float value) { screenScale = value; }
    Framebuffer* getCache() const { return cache.get(); }

protected:
    // The point mapped by R(-rotation) after subtracting the position, minus the pivot.
    Vector toContentPoint(const Vector& relativeToPosition) const;

private:
    void invalidateForMove();

    Component* parent = nullptr;
    ComponentView* view = nullptr;
    uint32_t flags = kDefaultFlags;
    Vector position;
    Vector size;
    FloatRange widthRange{0.0f, std::numeric_limits<float>::infinity()};
    FloatRange heightRange{0.0f, std::numeric_limits<float>::infinity()};
    float rotation = 0.0f;
    float alpha = 1.0f;
    Vector pivot;
    int32_t tag = 0;
    Animation* animation = nullptr;
    double holdTime = 0.0;
    std::unique_ptr<std::vector<ComponentListener*>> listeners;
    std::unique_ptr<Gesture> gesture;
    int32_t pointersInside = 0;
    float screenScale = 1.0f;
    uint8_t dragHandOffMode = 0;
    std::unique_ptr<Framebuffer> cache;
};

}  // namespace brelo
