#include "brelo/ui/table/SegmentTableItem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/ScrollableControl.h"
#include "brelo/ui/control/SegmentControl.h"

namespace brelo {

SegmentTableItem::SegmentTableItem(int32_t id, const String& title, float segmentHeight, float width, float height,
                                   float fontSize, bool isScrollable, SegmentControlEventListener* listener)
    : TableItem(id, 0.0f, 0.0f, width, height), arrangement(kTitleAbove) {
    buildStacked(id, &title, segmentHeight, width, height, fontSize, isScrollable, listener);
}

SegmentTableItem::SegmentTableItem(int32_t id, float segmentHeight, float width, float height, float fontSize,
                                   bool isScrollable, SegmentControlEventListener* listener)
    : TableItem(id, 0.0f, 0.0f, width, height), arrangement(kSegmentsOnly) {
    buildStacked(id, nullptr, segmentHeight, width, height, fontSize, isScrollable, listener);
}

void SegmentTableItem::buildStacked(int32_t id, const String* title, float segmentHeight, float width, float height,
                                    float fontSize, bool isScrollable, SegmentControlEventListener* listener) {
    if (title != nullptr) {
        auto made = std::make_unique<Label>(*title, fontSize);
        made->setVerticalAlignment(1);
        made->setSize(width, fontSize * 1.2f, true);
        made->setPosition(0.0f, 0.0f, true);
        label = dynamicWeakCast<Label>(addChild(std::move(made)));
    }
    auto control = std::make_unique<SegmentControl>(id);
    control->setSize(width > 0.0f ? width : 0.0f, segmentHeight, true);
    control->setTextSize(fontSize);
    control->setPosition(0.0f, height - control->getHeight(), true);
    control->eventListener = listener;
    if (isScrollable) {
        if (title != nullptr) {
            setPadding(1.0f, 0.0f, 1.0f, 0.0f);
        }
        maxVisibleSegments = 5;
        auto strip = std::make_unique<ScrollableControl>();
        segments = dynamicWeakCast<SegmentControl>(strip->addChild(std::move(control)));
        scroller = strip.get();
        addChild(std::move(strip));
    } else {
        segments = dynamicWeakCast<SegmentControl>(addChild(std::move(control)));
    }
    setIsSelectable(false);
    setBackgroundColor(Color(0, 0, 0, 0));
}

SegmentTableItem::SegmentTableItem(int32_t id, bool isFixedSegmentWidth, const String& title, float segmentWidth,
                                   float segmentHeight, float width, float height, float fontSize,
                                   SegmentControlEventListener* listener)
    : TableItem(id, 0.0f, 0.0f, width, height), arrangement(isFixedSegmentWidth ? kTitleLeftFixed : kTitleLeftShared) {
    auto control = std::make_unique<SegmentControl>(id);
    control->setSize(segmentWidth, segmentHeight, true);
    control->setTextSize(fontSize);
    control->setPosition(width - control->getWidth(), (height - control->getHeight()) * 0.5f, true);
    control->eventListener = listener;
    segments = dynamicWeakCast<SegmentControl>(addChild(std::move(control)));
    auto made = std::make_unique<Label>(title, fontSize);
    made->setVerticalAlignment(1);
    made->setSize(std::max(0.0f, width - segmentWidth - 4.0f), height, true);
    made->setPosition(0.0f, 0.0f, true);
    label = dynamicWeakCast<Label>(addChild(std::move(made)));
    setIsSelectable(false);
    setBackgroundColor(Color(0, 0, 0, 0));
}

void SegmentTableItem::addSegment(int32_t id, const String& text) {
    if (SegmentControl* control = segments.get(); control != nullptr) {
        control->addSegment(id, text, true);
    }
}

void SegmentTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    SegmentControl* control = segments.get();
    if (control == nullptr) {
        return;
    }
    Label* title = label.get();
    const Vector content = getContentSize();
    const float gap = ThemeValueTable::getInstance()->getFloat(kThemeSmallGap);
    // Any height request gives the control 30 per row of segments.
    control->setHeight(control->getHeight(), true);
    const float segmentWidth = control->getWidth();
    const float segmentHeight = control->getHeight();
    if (arrangement == kTitleLeftFixed) {
        control->setPosition(content.x - segmentWidth, (content.y - segmentHeight) * 0.5f, true);
        if (title != nullptr) {
            title->setWidth(content.x - segmentWidth - gap, true);
        }
        return;
    }
    if (arrangement == kTitleLeftShared) {
        const float titleWidth = title != nullptr ? title->getWidth() : 0.0f;
        const float total = titleWidth + segmentWidth;
        if (total <= 0.0f) {
            // Nothing to share by: the segments take the row.
            if (title != nullptr) {
                title->setWidth(0.0f, true);
            }
            control->setWidth(content.x, true);
        } else {
            const float sharedGap = (titleWidth <= 0.0f || segmentWidth <= 0.0f) ? 0.0f : gap;
            if (title != nullptr) {
                title->setWidth(std::floor(titleWidth * (content.x - sharedGap) / total), true);
            }
            control->setWidth(std::floor((content.x - sharedGap) * segmentWidth / total), true);
        }
        control->setPosition(content.x - control->getWidth(), (content.y - segmentHeight) * 0.5f, true);
        return;
    }
    if (arrangement == kTitleAbove && title != nullptr) {
        title->setWidth(content.x, true);
    }
    if (scroller == nullptr) {
        control->setWidth(content.x, true);
        control->setPosition(0.0f, content.y - segmentHeight, true);
        return;
    }
    const int count = control->getSegmentCount();
    const int perRow = control->getSegmentsPerRow();
    const float visible = static_cast<float>(maxVisibleSegments) + 0.5f;
    float width = content.x;
    float contentWidth = content.x;
    if (count > maxVisibleSegments && perRow > maxVisibleSegments) {
        width = std::floor(static_cast<float>(perRow) * content.x / visible);
        contentWidth = count < perRow ? std::floor(static_cast<float>(count) * content.x / visible) : width;
    }
    scroller->setSize(content.x, segmentHeight + 2.0f, true);
    scroller->setScrollContentSize(contentWidth, segmentHeight);
    scroller->setPosition(0.0f, content.y - segmentHeight - 1.0f, true);
    control->setWidth(width, true);
    control->setPosition(0.0f, 1.0f, true);
}

void SegmentTableItem::setIsEnabled(bool value) {
    TableItem::setIsEnabled(value);
    if (Label* title = label.get(); title != nullptr) {
        title->setIsEnabled(value);
    }
    if (SegmentControl* control = segments.get(); control != nullptr) {
        control->setIsEnabled(value);
    }
}

Label* SegmentTableItem::getLabel() const { return label.get(); }

SegmentControl* SegmentTableItem::getSegmentControl() const { return segments.get(); }

}  // namespace brelo
