#include "brelo/ui/table/HistogramGraphTableItem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "brelo/ui/control/Label.h"
#include "brelo/ui/table/TableItemControlFactory.h"

namespace brelo {

namespace {
constexpr float kTitleHeight = 20.0f;
constexpr float kGraphTop = 30.0f;
constexpr float kSideRoom = 20.0f;
}  // namespace

HistogramGraphTableItem::HistogramGraphTableItem(int32_t id, const String& title, float width, float graphWidth,
                                                 float graphHeight, const String& bottomText, const String& sideText)
    : TableItem(id, 0.0f, 0.0f, width, graphHeight + 50.0f), graphWidth(graphWidth), graphHeight(graphHeight) {
    auto title_ = std::make_unique<Label>(title);
    title_->setVerticalAlignment(1);
    titleLabel = title_.get();
    addChild(std::move(title_));
    auto frame_ = std::make_unique<Control>();
    frame = frame_.get();
    addChild(std::move(frame_));
    if (TableItemControlFactory* factory = TableItemControlFactory::get(); factory != nullptr) {
        if (std::unique_ptr<Control> made = factory->createHistogramGraph(id, graphWidth, graphHeight, frame); made) {
            graph = made.get();
            addChild(std::move(made));
        }
    }
    auto side = std::make_unique<Label>(sideText);
    side->setHorizontalAlignment(1);
    side->setVerticalAlignment(0);
    side->setRotation(-90.0f, true);
    sideLabel = side.get();
    addChild(std::move(side));
    auto bottom = std::make_unique<Label>(bottomText);
    bottom->setHorizontalAlignment(1);
    bottom->setVerticalAlignment(2);
    bottomLabel = bottom.get();
    addChild(std::move(bottom));
    setIsSelectable(false);
    setBackgroundColor(Color(0, 0, 0, 0));
    setNeedsLayout(true);
}

void HistogramGraphTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    const float width = getWidth();
    const float height = getHeight();
    titleLabel->setPosition(0.0f, 0.0f, true);
    titleLabel->setSize(width, kTitleHeight, true);
    const float shownWidth = graph != nullptr ? graph->getWidth() : graphWidth;
    const float shownHeight = graph != nullptr ? graph->getHeight() : graphHeight;
    const float graphX = std::trunc(std::max((width - shownWidth) * 0.5f, kSideRoom));
    if (graph != nullptr) {
        graph->setPosition(graphX, kGraphTop, true);
    }
    frame->setPosition(graphX - 0.5f, kGraphTop - 0.5f, true);
    frame->setSize(shownWidth + 1.0f, shownHeight + 1.0f, true);
    sideLabel->setPosition(graphX - kSideRoom, height - kSideRoom, true);
    sideLabel->setSize(frame->getHeight(), width, true);
    bottomLabel->setPosition(0.0f, 0.0f, true);
    bottomLabel->setSize(width, height, true);
}

}  // namespace brelo
