#include "brelo/animation/TableModalBarAnimation.h"

#include "brelo/animation/TableAnimationMath.h"
#include "brelo/animation/TableModalBarAnimationTarget.h"
#include "brelo/component/Component.h"

namespace brelo {

bool TableModalBarAnimation::update(double elapsed) {
    if (!isRunning()) {
        return true;
    }
    const bool atEnd = elapsed >= getDuration();
    Component* target = getComponent();
    auto* bar = dynamic_cast<TableModalBarAnimationTarget*>(target);
    if (bar == nullptr) {
        return atEnd;
    }
    const float p = calculateProgress(elapsed);
    if (TableAnimationMath::differ(startFrame, endFrame)) {
        TableAnimationMath::applyFrame(target, startFrame, endFrame, p, atEnd);
    }
    if (TableAnimationMath::differ(startContentHeight, endContentHeight)) {
        bar->setContentHeight(atEnd ? endContentHeight : TableAnimationMath::lerp(startContentHeight,
                                                                                  endContentHeight, p));
        target->setNeedsLayout(true);
    }
    if (TableAnimationMath::differ(startScroll, endScroll)) {
        TableAnimationMath::layoutIfNeeded(target);
        Component* table = bar->getTable();
        if (table != nullptr) {
            if (!atEnd) {
                TableAnimationMath::layoutIfNeeded(table);
            }
            table->setScrollOffset(atEnd ? endScroll : TableAnimationMath::lerp(startScroll, endScroll, p), false,
                                   true);
        }
    }
    return atEnd;
}

}  // namespace brelo
