#include "brelo/ui/layout/Layout.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "brelo/geometry/FloatRange.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/ui/control/LayoutAlignment.h"

namespace brelo {

namespace {

struct Margins {
    float top;
    float right;
    float bottom;
    float left;

    explicit Margins(const LayoutInfo& info)
        : top(info.getMargin(LayoutInfo::kMarginTop)),
          right(info.getMargin(LayoutInfo::kMarginRight)),
          bottom(info.getMargin(LayoutInfo::kMarginBottom)),
          left(info.getMargin(LayoutInfo::kMarginLeft)) {}

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// A share divided by a sum of shares of 0 would be 0 / 0 and size the child NaN: those
// children get nothing instead.
float shareOf(float share, float total, float space) {
    return total != 0.0f ? share / total * space : 0.0f;
}

// A share child can give room back while it is above its minimum, or has no usable one.
bool canShrink(const FloatRange& limits, float size) {
    return limits.isUnset() || limits.isUnbounded() || limits.isMinInfinite() || size > limits.min;
}

}  // namespace

Layout::Layout() {
    initializeLayout();
}

Layout::Layout(int32_t id) : Control(id) {
    initializeLayout();
}

Layout::~Layout() {
    layoutInfos.clear();
    const std::vector<Component*> observed = getObservedComponents();
    for (Component* component : observed) {
        component->removeComponentListener(this, true);
    }
}

void Layout::initializeLayout() {
    setIsIgnoringHits(true);
}

bool Layout::takesSpace(const Component* child, const LayoutInfo* info) {
    return child->isVisible() || info->isLayoutFlagOn(LayoutInfo::kLayoutWhenInvisible);
}

void Layout::sumChildSizes(Vector* fixed, Vector* shareTotals, Vector* natural) const {
    if (fixed == nullptr || shareTotals == nullptr || natural == nullptr) {
        return;
    }
    *fixed = Vector();
    *shareTotals = Vector();
    *natural = Vector();
    const int count = getChildCount();
    for (int i = 0; i < count; ++i) {
        const Component* child = getChild(i).get();
        const LayoutInfo* info = getLayoutInfo(child);
        // Parameters of another container's kind take no space here.
        if (child == nullptr || !usesLayoutInfo(info) || !takesSpace(child, info)) {
            continue;
        }
        const Margins m(*info);
        if (!info->isLayoutFlagOn(LayoutInfo::kMatchParentWidth)) {
            if (LayoutInfo::isSpecified(info->getWidth())) {
                fixed->x += child->getWidthRange().clamp(info->getWidth()) + m.horizontal();
            } else if (LayoutInfo::isSpecified(info->getWidthPercent())) {
                shareTotals->x += info->getWidthPercent();
            } else {
                natural->x += child->getWidthRange().clamp(child->getWidth()) + m.horizontal();
            }
        }
        if (!info->isLayoutFlagOn(LayoutInfo::kMatchParentHeight)) {
            if (LayoutInfo::isSpecified(info->getHeight())) {
                fixed->y += child->getHeightRange().clamp(info->getHeight()) + m.vertical();
            } else if (LayoutInfo::isSpecified(info->getHeightPercent())) {
                shareTotals->y += info->getHeightPercent();
            } else {
                natural->y += child->getHeightRange().clamp(child->getHeight()) + m.vertical();
            }
        }
    }
}

Vector Layout::getChildOuterSize(const Component* child, const LayoutInfo* info, const Vector& matchParentSize,
                                 const Vector& shareSpace, const Vector& shareTotals) const {
    if (child == nullptr || info == nullptr || !takesSpace(child, info)) {
        return {};
    }
    const Margins m(*info);
    float w = 0.0f;
    if (info->isLayoutFlagOn(LayoutInfo::kMatchParentWidth)) {
        w = matchParentSize.x;
    } else if (LayoutInfo::isSpecified(info->getWidth())) {
        w = info->getWidth() + m.horizontal();
    } else if (LayoutInfo::isSpecified(info->getWidthPercent())) {
        w = shareOf(info->getWidthPercent(), shareTotals.x, shareSpace.x);
    } else {
        w = child->getWidth() + m.horizontal();
    }
    float h = 0.0f;
    if (info->isLayoutFlagOn(LayoutInfo::kMatchParentHeight)) {
        h = matchParentSize.y;
    } else if (LayoutInfo::isSpecified(info->getHeight())) {
        h = info->getHeight() + m.vertical();
    } else if (LayoutInfo::isSpecified(info->getHeightPercent())) {
        h = shareOf(info->getHeightPercent(), shareTotals.y, shareSpace.y);
    } else {
        h = child->getHeight() + m.vertical();
    }
    w = child->getWidthRange().clamp(w - m.horizontal()) + m.horizontal();
    h = child->getHeightRange().clamp(h - m.vertical()) + m.vertical();
    return {w, h};
}

Vector Layout::getChildSize(const Component* child, const LayoutInfo* info, const Vector& outer) const {
    if (child == nullptr || info == nullptr) {
        return outer;
    }
    if (!takesSpace(child, info)) {
        return {};
    }
    const Margins m(*info);
    float w = std::max(0.0f, outer.x - m.horizontal());
    float h = std::max(0.0f, outer.y - m.vertical());
    if (info->isLayoutFlagOn(LayoutInfo::kKeepSquare)) {
        w = h = std::min(w, h);
    }
    return {child->getWidthRange().clamp(w), child->getHeightRange().clamp(h)};
}

void Layout::shrinkShareChildren(const Vector& remaining, OuterSizes& outerSizes) const {
    if (remaining.x >= 0.0f && remaining.y >= 0.0f) {
        return;
    }
    struct Member {
        const Component* child;
        const LayoutInfo* info;
        bool horizontal;
        bool vertical;
    };
    std::vector<Member> members;
    float totalX = 0.0f;
    float totalY = 0.0f;
    int countX = 0;
    int countY = 0;
    const int count = getChildCount();
    for (int i = 0; i < count; ++i) {
        const Component* child = getChild(i).get();
        const LayoutInfo* info = getLayoutInfo(child);
        if (child == nullptr || !usesLayoutInfo(info)) {
            continue;
        }
        const Vector size = getChildSize(child, info, outerSizes[child]);
        Member member{child, info, false, false};
        if (remaining.x < 0.0f && LayoutInfo::isSpecified(info->getWidthPercent()) &&
            canShrink(child->getWidthRange(), size.x)) {
            member.horizontal = true;
            totalX += info->getWidthPercent();
            ++countX;
        }
        if (remaining.y < 0.0f && LayoutInfo::isSpecified(info->getHeightPercent()) &&
            canShrink(child->getHeightRange(), size.y)) {
            member.vertical = true;
            totalY += info->getHeightPercent();
            ++countY;
        }
        if (member.horizontal || member.vertical) {
            members.push_back(member);
        }
    }
    // The totals stay as first computed while the overflow shrinks, so the last member of a
    // set takes whatever is left.
    float dx = remaining.x;
    float dy = remaining.y;
    for (const Member& member : members) {
        Vector& outer = outerSizes[member.child];
        if (member.horizontal) {
            if (countX == 1) {
                outer.x += dx;
            } else {
                const float share = shareOf(member.info->getWidthPercent(), totalX, dx);
                outer.x += share;
                dx -= share;
            }
            --countX;
        }
        if (member.vertical) {
            if (countY == 1) {
                outer.y += dy;
            } else {
                const float share = shareOf(member.info->getHeightPercent(), totalY, dy);
                outer.y += share;
                dy -= share;
            }
            --countY;
        }
    }
}

void Layout::placeChild(Component* child, const LayoutInfo* info, const Rectangle& cell) {
    if (child == nullptr || info == nullptr) {
        return;
    }
    const Margins m(*info);
    const float w = child->getWidth();
    const float h = child->getHeight();
    Vector position(cell.x, cell.y);
    switch (static_cast<LayoutAlignment>(info->getAlignment())) {
        case LayoutAlignment::Left:
        case LayoutAlignment::LeftTop:
        case LayoutAlignment::LeftBottom:
            position.x = cell.x + m.left;
            break;
        case LayoutAlignment::Right:
        case LayoutAlignment::RightTop:
        case LayoutAlignment::RightBottom:
            position.x = cell.x + cell.width - m.right - w;
            break;
        case LayoutAlignment::Top:
        case LayoutAlignment::Bottom:
        case LayoutAlignment::Center:
            position.x = cell.x + (cell.width - w) * 0.5f + m.left - m.right;
            break;
    }
    switch (static_cast<LayoutAlignment>(info->getAlignment())) {
        case LayoutAlignment::Top:
        case LayoutAlignment::LeftTop:
        case LayoutAlignment::RightTop:
            position.y = cell.y + m.top;
            break;
        case LayoutAlignment::Bottom:
        case LayoutAlignment::LeftBottom:
        case LayoutAlignment::RightBottom:
            position.y = cell.y + cell.height - m.bottom - h;
            break;
        case LayoutAlignment::Right:
        case LayoutAlignment::Left:
        case LayoutAlignment::Center:
            position.y = cell.y + (cell.height - h) * 0.5f + m.top - m.bottom;
            break;
    }
    child->setPosition(position, true);
}

Weak<Component> Layout::adoptChild(std::unique_ptr<Component> child, std::unique_ptr<LayoutInfo> info, int index,
                                   const Component* sibling, bool beforeSibling) {
    if (!child || !info) {
        return {};
    }
    if (indexOfChild(child.get()) >= 0) {
        // The component already belongs to this layout, which owns it: the caller's second
        // owner must neither delete it nor hand it over twice.
        child.release();
        return {};
    }
    if (layoutInfos.find(child.get()) != layoutInfos.end()) {
        return {};
    }
    Component* added = child.get();
    Weak<Component> weak = beforeSibling ? Control::insertChild(sibling, std::move(child))
                                         : Control::insertChild(index, std::move(child));
    added->addComponentListener(this);
    putLayoutInfo(added, std::move(info));
    onLayoutInfoChanged();
    return weak;
}

Weak<Component> Layout::addChild(std::unique_ptr<Component> child, std::unique_ptr<LayoutInfo> info) {
    return adoptChild(std::move(child), std::move(info), -1, nullptr, false);
}

Weak<Component> Layout::insertChild(int index, std::unique_ptr<Component> child, std::unique_ptr<LayoutInfo> info) {
    return adoptChild(std::move(child), std::move(info), index, nullptr, false);
}

Weak<Component> Layout::insertChildBefore(const Component* sibling, std::unique_ptr<Component> child,
                                          std::unique_ptr<LayoutInfo> info) {
    return adoptChild(std::move(child), std::move(info), -1, sibling, true);
}

void Layout::putLayoutInfo(Component* component, std::unique_ptr<LayoutInfo> info) {
    if (component == nullptr || !info) {
        return;
    }
    info->setComponent(component);
    info->setLayout(this);
    layoutInfos[component] = std::move(info);
}

void Layout::removeLayoutInfo(const Component* component) {
    if (component != nullptr) {
        layoutInfos.erase(component);
    }
}

LayoutInfo* Layout::getLayoutInfoAt(int index) const {
    const Component* child = getChild(index).get();
    return child != nullptr ? getLayoutInfo(child) : nullptr;
}

LayoutInfo* Layout::getLayoutInfo(const Component* component) const {
    if (component == nullptr) {
        return nullptr;
    }
    auto found = layoutInfos.find(component);
    return found != layoutInfos.end() ? found->second.get() : nullptr;
}

void Layout::setLayoutInfoAt(int index, std::unique_ptr<LayoutInfo> info) {
    if (!info) {
        return;
    }
    Component* child = getChild(index).get();
    if (child != nullptr) {
        setLayoutInfo(child, std::move(info));
    }
}

void Layout::setLayoutInfo(Component* component, std::unique_ptr<LayoutInfo> info) {
    if (component == nullptr || !info) {
        return;
    }
    putLayoutInfo(component, std::move(info));
    onLayoutInfoChanged();
}

void Layout::onLayoutInfoChanged() {
    setNeedsLayout(true);
}

void Layout::forgetChild(Component* child) {
    child->removeComponentListener(this, true);
    removeLayoutInfo(child);
}

std::unique_ptr<Component> Layout::removeChild(int index) {
    std::unique_ptr<Component> removed = Control::removeChild(index);
    if (removed) {
        forgetChild(removed.get());
    }
    onLayoutInfoChanged();
    return removed;
}

std::unique_ptr<Component> Layout::removeChild(Component* child) {
    if (child == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Component> removed = Control::removeChild(child);
    if (removed) {
        forgetChild(removed.get());
    } else {
        removeLayoutInfo(child);
    }
    onLayoutInfoChanged();
    return removed;
}

std::unique_ptr<Component> Layout::removeChildById(int32_t id) {
    std::unique_ptr<Component> removed = Control::removeChildById(id);
    if (removed) {
        forgetChild(removed.get());
    }
    onLayoutInfoChanged();
    return removed;
}

void Layout::onComponentVisibilityChanged(Component* component, bool visible) {
    setNeedsLayout(true);
}

}  // namespace brelo
