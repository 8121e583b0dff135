#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/component/Component.h"
#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/image/Color.h"

namespace brelo {

class ControlDecorator;
class ControlFocusHost;

// The base of every element that holds other elements: an owned child list drawn in order
// and hit-tested in reverse, a text, the enabled, pressed and focused states, a box model
// (border widths and colours, padding, background, corner radius) and the lazy layout
// protocol its subclasses place their children with. Main thread only.
class Control : public Component {
public:
    // Sides of the border and padding arrays.
    static constexpr int kSideTop = 0;
    static constexpr int kSideRight = 1;
    static constexpr int kSideBottom = 2;
    static constexpr int kSideLeft = 3;
    // Positions of the single-colour border setter.
    static constexpr int kBorderPositionTop = 5;
    static constexpr int kBorderPositionLeft = 8;

    static constexpr uint32_t kFlagPressed = 0x4;
    static constexpr uint32_t kFlagFocused = 0x8;
    static constexpr uint32_t kFlagContentHidden = 0x1000;
    static constexpr uint32_t kFlagAcceptsEventsWhenDisabled = 0x8000;

    static constexpr float kDefaultCornerRadius = 8.0f;
    static constexpr int kSquareBorderVertexCount = 16;
    static constexpr int kRoundedBorderVertexCount = 25;
    static constexpr int kCornerPointCount = 8;

    Control();
    explicit Control(int32_t id);
    Control(int32_t id, float x, float y, float width, float height);
    Control(float x, float y, float width, float height);
    ~Control() override;

    // Component operations a container overrides.
    void setView(ComponentView* view) override;
    void drawCore() override;
    void setIsClippingRounded(bool value) override;
    void setWidth(float width, bool notify) override;
    void setHeight(float height, bool notify) override;
    void setAlpha(float value) override;
    void setSize(const Vector& value, bool notify) override;
    void setSize(float width, float height, bool notify) override;
    // The hit test: the record's position is in the parent's coordinates.
    Component* findComponentAt(const PointerPosition& position, bool multiTouch) override;
    void onChangeScreenScale() override;
    void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchMoved(const PointerPosition& position, double time) override;
    void onThemeChanged(ThemeValueTable* table) override;
    void onLayoutDirectionChanged(int32_t direction) override;
    bool isContainer() const override { return true; }
    bool isHoldTarget() const override { return hasFlag(kFlagHoldTarget); }
    Vector getContentOffset() const override { return getContentOrigin(); }
    bool needsLayout() const override { return hasFlag(kFlagNeedsLayout); }
    void setNeedsLayout(bool value) override;
    void layoutSubComponents() override;
    std::unique_ptr<Component> removeChild(Component* child) override;

    virtual void drawBorder();
    virtual void onPressedChanged(bool pressed) {}
    virtual void onFocusChanged(bool focused) {}
    virtual String& getText() { return text; }
    virtual void setText(String value);
    virtual bool isEnabled() const { return hasFlag(kFlagEnabled); }
    virtual void setIsEnabled(bool value) { setFlag(kFlagEnabled, value); }
    virtual void setIsEnabledWithChildren(bool value);
    virtual bool isAcceptingEvents() const { return isEnabled() || acceptsEventsWhenDisabled(); }
    virtual void setAcceptsEventsWhenDisabled(bool value) { setFlag(kFlagAcceptsEventsWhenDisabled, value); }
    virtual bool acceptsEventsWhenDisabled() const { return hasFlag(kFlagAcceptsEventsWhenDisabled); }
    virtual bool isPressed() const { return hasFlag(kFlagPressed); }
    virtual void setIsPressed(bool value);
    virtual bool isFocusable() const { return false; }
    virtual bool isFocused() const { return hasFlag(kFlagFocused); }
    virtual void setIsFocused(bool value);
    virtual bool canTakeFocus() const;
    virtual bool requestFocus();
    virtual void releaseFocus();
    virtual void releaseFocusOfDescendants();
    virtual bool isContentHidden() const { return hasFlag(kFlagContentHidden); }
    virtual void setIsContentHidden(bool value) { setFlag(kFlagContentHidden, value); }
    virtual void setBorderWidth(float top, float right, float bottom, float left);
    virtual void setBorderWidth(float top, float horizontal, float bottom);
    virtual void setBorderWidth(float vertical, float horizontal);
    virtual void setBorderWidth(float width);
    virtual void setBorderWidth(int side, float width);
    virtual bool isRoundedBorder() const;
    virtual void setBorderColor(const Color& top, const Color& right, const Color& bottom, const Color& left);
    virtual void setBorderColor(const Color& color);
    virtual void setBorderColor(int position, const Color& color);
    virtual void setPadding(float top, float right, float bottom, float left);
    virtual void setPadding(float top, float horizontal, float bottom);
    virtual void setPadding(float vertical, float horizontal);
    virtual void setPadding(float value);
    virtual void setPadding(int side, float value);
    virtual float getContentLeft() const;
    virtual float getContentTop() const;
    virtual Vector getContentOrigin() const;
    virtual float getContentWidth() const;
    virtual float getContentHeight() const;
    virtual Vector getContentSize() const;
    virtual Rectangle getContentRectangle() const;
    virtual Rectangle getContentRectangle(const Vector& size) const;
    virtual float getInset(int side) const;
    virtual float getHorizontalInset() const;
    virtual float getVerticalInset() const;
    virtual Color getBackgroundColor() const { return backgroundColor; }
    virtual void setBackgroundColor(const Color& color) { backgroundColor = color; }
    virtual bool isTargetAncestorFor(const Component* component) const { return hasFlag(kFlagHoldTarget); }
    virtual void beginLongPressHandOver() {}
    virtual void endLongPressHandOver() {}
    virtual void drawContent() {}
    virtual void drawBackground();
    virtual void drawChildren();
    virtual void drawAfterChildren();
    virtual Weak<Component> addChild(std::unique_ptr<Component> child);
    virtual Weak<Component> insertChild(int index, std::unique_ptr<Component> child);
    virtual Weak<Component> insertChild(const Component* before, std::unique_ptr<Component> child);
    virtual std::unique_ptr<Component> removeChild(int index);
    virtual std::unique_ptr<Component> removeChildById(int32_t id);
    virtual void moveChild(const Component* child, int index);
    virtual void clearEventListeners() {}
    virtual void setCornerRadius(float radius);
    virtual float getCornerRadius() const { return cornerRadius; }

    void addDecorator(std::unique_ptr<ControlDecorator> decorator);
    Weak<Component> getChild(int index) const;
    Weak<Component> getChildById(int32_t id) const;
    int getChildCount() const { return static_cast<int>(children.size()); }
    int indexOfChild(const Component* child) const;
    std::vector<Weak<Component>> getChildrenWeak() const;
    float getBorderWidth(int side) const;
    float getPadding(int side) const;
    const Color* getBorderColors() const { return borderColors ? borderColors->data() : nullptr; }
    bool hasPaddingArray() const { return padding != nullptr; }
    const std::vector<Vector>& getBorderVertices() const { return borderVertices; }
    const std::vector<Color>& getBorderVertexColors() const { return borderVertexColors; }
    const std::vector<Vector>& getBorderCornerPoints() const { return borderCornerPoints; }
    unsigned long long getPressCount() const { return pressCount; }
    void layoutIfNeeded();
    // The culling test of drawCore on its own.
    bool intersectsClippingRectangle() const;
    void clearEventListenersOfDescendants();

    // The tint subclasses give the sprites of disabled controls, one colour per quad vertex.
    static void setDisabledColor(const Color& color);
    static const std::array<Color, 4>& getDisabledColors();
    // The background colour as a disabled control draws it.
    static Color toDisabledColor(const Color& color);

protected:
    ControlFocusHost* getFocusHost() const;

private:
    using Sides = std::array<float, 4>;

    void initializeControl();
    Weak<Component> adoptChild(std::unique_ptr<Component> child, size_t index);
    std::unique_ptr<Component> takeChild(size_t index);
    void rebuildBorderGeometry();
    void storeBorderWidths(const Sides& widths);

    String text;
    unsigned long long pressCount = 0;
    std::vector<std::unique_ptr<Component>> children;
    std::unique_ptr<Sides> borderWidths;
    std::unique_ptr<std::array<Color, 4>> borderColors;
    std::vector<Vector> borderVertices;
    std::vector<Vector> borderCornerPoints;
    std::vector<Color> borderVertexColors;
    std::unique_ptr<Sides> padding;
    Color backgroundColor;
    std::vector<std::unique_ptr<ControlDecorator>> decorators;
    bool screenScaleGuard = false;
    float cornerRadius = kDefaultCornerRadius;
};

}  // namespace brelo
