#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "brelo/component/ComponentListener.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/layout/LayoutInfo.h"

namespace brelo {

class Rectangle;

// A container control that sizes and places its children from their layout parameters
// whenever it lays out. It owns one parameter object per child added through its own
// operations, observes those children so that showing or hiding one lays out again, and
// offers the measuring and placing steps the concrete containers combine. Children added
// with the plain control operations, or carrying parameters of another container's kind,
// are left where they are. The layout itself is never hit; its children are. Main thread
// only.
class Layout : public Control, public ComponentListener {
public:
    // The room each child takes, margins included, by child.
    using OuterSizes = std::unordered_map<const Component*, Vector>;

    Layout();
    explicit Layout(int32_t id);
    ~Layout() override;

    // Sums over the children that take space: fixed sizes and natural (current) sizes with
    // their margins, and the shares; nothing is written when an output is null.
    virtual void sumChildSizes(Vector* fixed, Vector* shareTotals, Vector* natural) const;
    // The room a child takes, margins included, its limits respected.
    virtual Vector getChildOuterSize(const Component* child, const LayoutInfo* info, const Vector& matchParentSize,
                                     const Vector& shareSpace, const Vector& shareTotals) const;
    // The child's own size inside that room.
    virtual Vector getChildSize(const Component* child, const LayoutInfo* info, const Vector& outer) const;
    // Takes an overflow (a negative remaining space) back from the children sized by a share
    // that can still shrink, in child order; the last of them takes all that is left.
    virtual void shrinkShareChildren(const Vector& remaining, OuterSizes& outerSizes) const;
    // Moves the child inside its cell by its alignment and margins.
    virtual void placeChild(Component* child, const LayoutInfo* info, const Rectangle& cell);
    // These take both objects in every case and delete what they do not keep.
    virtual Weak<Component> addChild(std::unique_ptr<Component> child, std::unique_ptr<LayoutInfo> info);
    virtual Weak<Component> insertChild(int index, std::unique_ptr<Component> child, std::unique_ptr<LayoutInfo> info);
    virtual Weak<Component> insertChildBefore(const Component* sibling, std::unique_ptr<Component> child,
                                              std::unique_ptr<LayoutInfo> info);
    virtual bool isSuitableLayoutInfo(const LayoutInfo* info) const = 0;
    // Stores parameters without asking for a layout, replacing any earlier ones.
    virtual void putLayoutInfo(Component* component, std::unique_ptr<LayoutInfo> info);
    virtual void removeLayoutInfo(const Component* component);
    virtual LayoutInfo* getLayoutInfoAt(int index) const;
    virtual LayoutInfo* getLayoutInfo(const Component* component) const;
    virtual void setLayoutInfoAt(int index, std::unique_ptr<LayoutInfo> info);
    virtual void setLayoutInfo(Component* component, std::unique_ptr<LayoutInfo> info);
    // Every parameter change arrives here.
    virtual void onLayoutInfoChanged();

    using Control::addChild;
    using Control::insertChild;
    std::unique_ptr<Component> removeChild(int index) override;
    std::unique_ptr<Component> removeChild(Component* child) override;
    std::unique_ptr<Component> removeChildById(int32_t id) override;

    void onComponentVisibilityChanged(Component* component, bool visible) override;

protected:
    // True for a child that is measured and placed: visible, or kept in the layout while hidden.
    static bool takesSpace(const Component* child, const LayoutInfo* info);
    // Whether a layout pass measures and places a child with these parameters; a row or a
    // column takes either straight kind, whatever isSuitableLayoutInfo narrows to.
    virtual bool usesLayoutInfo(const LayoutInfo* info) const { return info != nullptr && isSuitableLayoutInfo(info); }

private:
    void initializeLayout();
    Weak<Component> adoptChild(std::unique_ptr<Component> child, std::unique_ptr<LayoutInfo> info, int index,
                               const Component* sibling, bool beforeSibling);
    void forgetChild(Component* child);

    std::unordered_map<const Component*, std::unique_ptr<LayoutInfo>> layoutInfos;
};

}  // namespace brelo
