#include "brelo/animation/TableAnimationMath.h"

#include "brelo/component/Component.h"

namespace brelo {

bool TableAnimationMath::differ(const Rectangle& a, const Rectangle& b) {
    if (a.state != b.state) {
        return true;
    }
    return a.state == Rectangle::kStateNormal &&
           (differ(a.x, b.x) || differ(a.y, b.y) || differ(a.width, b.width) || differ(a.height, b.height));
}

Rectangle TableAnimationMath::normalized(const Rectangle& area) {
    Rectangle result;
    result.state = area.state;
    result.x = area.x;
    result.y = area.y;
    result.width = area.width;
    result.height = area.height;
    if (result.state == Rectangle::kStateNormal) {
        if (result.width < 0.0f) {
            result.x += result.width;
            result.width = -result.width;
        }
        if (result.height < 0.0f) {
            result.y += result.height;
            result.height = -result.height;
        }
    }
    return result;
}

void TableAnimationMath::applyFrame(Component* window, const Rectangle& start, const Rectangle& end, float p,
                                    bool atEnd) {
    if (atEnd) {
        window->setSize(Vector(end.width, end.height), true);
        window->setPosition(Vector(end.x, end.y), true);
        return;
    }
    window->setSize(lerp(Vector(start.width, start.height), Vector(end.width, end.height), p), true);
    window->setPosition(lerp(Vector(start.x, start.y), Vector(end.x, end.y), p), true);
}

void TableAnimationMath::layoutIfNeeded(Component* component) {
    if (component != nullptr && component->needsLayout()) {
        component->layoutSubComponents();
        component->setNeedsLayout(false);
    }
}

}  // namespace brelo
