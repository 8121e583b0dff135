#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/LayoutAlignment.h"

namespace brelo {

class Component;
class Layout;

// The layout parameters one child carries inside a layout container: a fixed size or a
// share of the free space per axis, match-parent flags, margins, an alignment inside the
// child's cell and further flags. The container owns the object; every change of a value
// tells the container, which lays out again on its next pass (never inside the setter).
class LayoutInfo : public Object {
public:
    // Marks a size or share as not given; compared exactly.
    static constexpr float kUnspecified = -1.0f;

    // Layout flags.
    static constexpr int32_t kMatchParentWidth = 0x1;
    static constexpr int32_t kMatchParentHeight = 0x2;
    static constexpr int32_t kKeepSquare = 0x4;
    static constexpr int32_t kLayoutWhenInvisible = 0x8;

    // Sides of the margins.
    static constexpr int kMarginTop = 0;
    static constexpr int kMarginRight = 1;
    static constexpr int kMarginBottom = 2;
    static constexpr int kMarginLeft = 3;

    LayoutInfo() = default;
    explicit LayoutInfo(Component* component) : component(component) {}
    LayoutInfo(const LayoutInfo&) = delete;
    LayoutInfo& operator=(const LayoutInfo&) = delete;
    ~LayoutInfo() override;

    String toString() const override;
    bool equals(const Object* other) const override;

    virtual void ensureMargins();
    virtual String getClassName() const = 0;
    virtual String getDescription() const;
    virtual String getAlignmentName() const;
    // Appends the names of the match-parent flags that are on; a null list is left alone.
    virtual void appendLayoutFlagNames(std::vector<String>* names) const;
    virtual bool isSuitableLayout(const Layout* layout) const = 0;
    virtual Component* getComponent() const { return component; }
    virtual void setComponent(Component* value);
    virtual void setSize(const Vector& value);
    virtual float getWidth() const { return width; }
    virtual void setWidth(float value);
    virtual float getHeight() const { return height; }
    virtual void setHeight(float value);
    virtual float getWidthPercent() const { return widthPercent; }
    virtual void setWidthPercent(float value);
    virtual float getHeightPercent() const { return heightPercent; }
    virtual void setHeightPercent(float value);
    virtual float getMargin(int side) const;
    virtual void setMargins(float top, float right, float bottom, float left);
    virtual void setMargins(float top, float horizontal, float bottom);
    virtual void setMargins(float vertical, float horizontal);
    virtual void setMargins(float all);
    virtual void setMargin(int side, float value);
    virtual int32_t getAlignment() const { return alignment; }
    virtual void setAlignment(int32_t value);
    virtual int32_t getLayoutFlag() const { return layoutFlag; }
    virtual void setLayoutFlag(int32_t value);
    virtual bool isLayoutFlagOn(int32_t mask) const { return (layoutFlag & mask) != 0; }
    virtual void setLayoutFlag(int32_t mask, bool on);
    virtual Layout* getLayout() const { return layout; }
    // The container calls this when it takes the parameters over; nobody is told.
    virtual void setLayout(Layout* value) { layout = value; }

    bool hasMargins() const { return margin != nullptr; }
    static bool isSpecified(float value) { return value != kUnspecified; }

protected:
    // The field comparison shared by every class's equals, after its class check.
    bool hasEqualFields(const LayoutInfo& other) const;

private:
    void notifyLayout();

    Component* component = nullptr;
    float width = kUnspecified;
    float height = kUnspecified;
    float widthPercent = kUnspecified;
    float heightPercent = kUnspecified;
    std::unique_ptr<std::array<float, 4>> margin;
    int32_t alignment = static_cast<int32_t>(LayoutAlignment::LeftTop);
    int32_t layoutFlag = 0;
    Layout* layout = nullptr;
};

}  // namespace brelo
