#include "brelo/animation/TablePopupWindowAnimation.h"

#include "brelo/animation/CenteringOffsetTarget.h"
#include "brelo/animation/TableAnimationMath.h"
#include "brelo/animation/TableWindowAnimationTarget.h"
#include "brelo/component/Component.h"

namespace brelo {

bool TablePopupWindowAnimation::update(double elapsed) {
    if (!isRunning()) {
        return true;
    }
    const bool atEnd = elapsed >= getDuration();
    Component* target = getComponent();
    auto* holder = dynamic_cast<TableWindowAnimationTarget*>(target);
    if (holder == nullptr) {
        return atEnd;
    }
    Component* host = holder->getHostWindow();
    Component* window = host != nullptr ? host : target;
    const float p = calculateProgress(elapsed);
    if (TableAnimationMath::differ(startFrame, endFrame)) {
        TableAnimationMath::applyFrame(window, startFrame, endFrame, p, atEnd);
    }
    if (TableAnimationMath::differ(startContentArea, endContentArea)) {
        Rectangle area;
        if (atEnd) {
            area = TableAnimationMath::normalized(endContentArea);
        } else {
            area.state = Rectangle::kStateNormal;
            area.x = TableAnimationMath::lerp(startContentArea.x, endContentArea.x, p);
            area.y = TableAnimationMath::lerp(startContentArea.y, endContentArea.y, p);
            area.width = TableAnimationMath::lerp(startContentArea.width, endContentArea.width, p);
            area.height = TableAnimationMath::lerp(startContentArea.height, endContentArea.height, p);
            area = TableAnimationMath::normalized(area);
        }
        holder->setContentArea(area);
        target->setNeedsLayout(true);
    }
    if (TableAnimationMath::differ(startScroll, endScroll)) {
        TableAnimationMath::layoutIfNeeded(target);
        Component* table = holder->getTable();
        if (table != nullptr) {
            if (!atEnd) {
                TableAnimationMath::layoutIfNeeded(table);
            }
            table->setScrollOffset(atEnd ? endScroll : TableAnimationMath::lerp(startScroll, endScroll, p), false,
                                   true);
        }
    }
    if (TableAnimationMath::differ(startCentering, endCentering)) {
        if (auto* popup = dynamic_cast<CenteringOffsetTarget*>(window)) {
            popup->setCenteringOffset(atEnd ? endCentering
                                            : TableAnimationMath::lerp(startCentering, endCentering, p));
        }
    }
    return atEnd;
}

}  // namespace brelo
