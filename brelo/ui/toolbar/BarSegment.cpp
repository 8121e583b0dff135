#include "brelo/ui/toolbar/BarSegment.h"

#include <memory>
#include <utility>

#include "brelo/ui/control/SegmentControl.h"

namespace brelo {

BarSegment::BarSegment(int32_t id) : BarItem(id) {
    auto inner = std::make_unique<SegmentControl>(id);
    segmentControl = inner.get();
    addChild(std::move(inner));
    segmentControl->setButtonAppearance(true);
}

BarSegment::~BarSegment() = default;

void BarSegment::layoutSubComponents() {
    setNeedsLayout(false);
    // The segment control answers any height with its rows' height.
    segmentControl->setSize(getContentSize(), true);
    segmentControl->setPosition(0.0f, (getContentHeight() - segmentControl->getHeight()) * 0.5f, true);
}

void BarSegment::setAlpha(float value) {
    BarItem::setAlpha(value);
    segmentControl->setAlpha(value);
}

void BarSegment::setIsEnabled(bool value) {
    BarItem::setIsEnabled(value);
    segmentControl->setIsEnabled(value);
}

void BarSegment::clearEventListeners() {
    BarItem::clearEventListeners();
    segmentControl->clearEventListeners();
}

void BarSegment::setTag(int32_t value) {
    BarItem::setTag(value);
    segmentControl->setTag(value);
}

}  // namespace brelo
