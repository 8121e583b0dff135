#include "brelo/ui/table/BezierGraphTableItem.h"

#include <memory>

#include "brelo/ui/control/Label.h"
#include "brelo/ui/table/TableItemControlFactory.h"

namespace brelo {

BezierGraphTableItem::BezierGraphTableItem(int32_t id, int32_t graphId, const String& title, float width, float height,
                                           const String& horizontalCaption_, const String& verticalCaption_,
                                           const Vector& firstPair, const Vector& secondPair, float firstNumber,
                                           float secondNumber, ScrollableControl* scrollLockTarget,
                                           BezierGraphEventListener* listener)
    : TableItem(id, 0.0f, 0.0f, width, height) {
    auto title_ = std::make_unique<Label>(title, 16.0f);
    title_->setVerticalAlignment(1);
    titleLabel = title_.get();
    addChild(std::move(title_));
    setBackgroundColor(Color(0, 0, 0, 0));
    setIsSelectable(false);
    auto frame = std::make_unique<Control>();
    frame->setNeedsLayout(true);
    graphFrame = frame.get();
    Weak<Component> area = addChild(std::move(frame));
    if (TableItemControlFactory* factory = TableItemControlFactory::get(); factory != nullptr) {
        BezierGraphSetup setup;
        setup.area = dynamicWeakCast<Control>(area);
        setup.id = graphId;
        setup.width = graphFrame->getWidth();
        setup.height = graphFrame->getHeight();
        setup.firstPair = firstPair;
        setup.secondPair = secondPair;
        setup.firstNumber = firstNumber;
        setup.secondNumber = secondNumber;
        setup.options = kGraphOptions;
        setup.scrollLockTarget = scrollLockTarget;
        setup.listener = listener;
        if (std::unique_ptr<Control> made = factory->createBezierGraph(setup); made) {
            graph = made.get();
            graphFrame->addChild(std::move(made));
        }
    }
    auto vertical = std::make_unique<Label>(verticalCaption_);
    vertical->setHorizontalAlignment(1);
    vertical->setVerticalAlignment(0);
    vertical->setRotation(-90.0f, true);
    verticalCaption = vertical.get();
    addChild(std::move(vertical));
    auto horizontal = std::make_unique<Label>(horizontalCaption_);
    horizontal->setHorizontalAlignment(1);
    horizontal->setVerticalAlignment(2);
    horizontalCaption = horizontal.get();
    addChild(std::move(horizontal));
    setNeedsLayout(true);
}

void BezierGraphTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    const float width = getWidth();
    const float height = getHeight();
    titleLabel->setPosition(0.0f, 0.0f, true);
    if (!titleLabel->getText().empty()) {
        titleLabel->setSize(width, 20.0f, true);
    } else {
        titleLabel->setSize(0.0f, 0.0f, true);
    }
    const float top = titleLabel->getHeight();
    verticalCaption->setPosition(0.0f, height, true);
    verticalCaption->setSize(height, width, true);
    horizontalCaption->setPosition(0.0f, 0.0f, true);
    horizontalCaption->setSize(width, height, true);
    graphFrame->setPosition(20.0f, top + 10.0f, true);
    graphFrame->setSize(width - 30.0f, height - 30.0f - top, true);
    if (graph != nullptr) {
        graph->setPosition(0.0f, 0.0f, true);
        graph->setSize(graphFrame->getSize(), true);
    }
}

}  // namespace brelo
