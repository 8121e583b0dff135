#include "brelo/ui/widget/PagingControl.h"

#include <algorithm>
#include <utility>

#include "brelo/animation/MoveResizeAnimation.h"
#include "brelo/animation/ScrollAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/component/Component.h"
#include "brelo/ui/widget/PagingControlEventListener.h"
#include "brelo/ui/widget/PagingControlItemListener.h"

namespace brelo {

PagingControl::PagingControl(int32_t id) : ScrollableControl(id) {
    setIsPaging(true);
    setIsShowingPageButtons(false);
}

PagingControl::~PagingControl() {
    // Removal animations may outlive the pager in the screen's manager.
    if (Animation* own = getAnimation(); own != nullptr && own->getListener() == this) {
        own->setListener(nullptr);
    }
    for (auto& [index, page] : pages) {
        if (page != nullptr && page->getAnimation() != nullptr && page->getAnimation()->getListener() == this) {
            page->getAnimation()->setListener(nullptr);
        }
    }
}

void PagingControl::setVisible(bool visible, bool notify) {
    if (visible == isVisible()) {
        return;
    }
    ScrollableControl::setVisible(visible, notify);
    setNeedsLayout(true);
}

void PagingControl::setView(ComponentView* view) {
    if (view != getView()) {
        // The removal's animations live in the old screen: they end there, now.
        finishRemoveAnimation();
    }
    ScrollableControl::setView(view);
}

bool PagingControl::isTouchEventRefused(int32_t touchCount) const {
    return removePhase != 0 || ScrollableControl::isTouchEventRefused(touchCount);
}

void PagingControl::clearEventListeners() {
    setItemListener(nullptr, true);
    setEventListener(nullptr);
}

std::pair<int, int> PagingControl::keptWindow() const {
    const int current = getPageIndexX();
    return {std::max(0, current - neighbourRange), std::min(pageCount - 1, current + neighbourRange)};
}

Component* PagingControl::getPage(int index) const {
    if (index < 0 || index >= pageCount) {
        return nullptr;
    }
    auto found = pages.find(index);
    return found == pages.end() ? nullptr : found->second;
}

void PagingControl::setCurrentPage(int page, bool animated, bool stopScrolling) {
    if (page != getPageIndexX()) {
        setScrollOffset(getPageOffset(page, 0), animated, stopScrolling);
    }
}

void PagingControl::handOverToListener(Component* page) {
    std::unique_ptr<Component> owned = removeChild(page);
    if (owned && itemListener != nullptr) {
        itemListener->onPageRemoved(this, owned);
    }
}

void PagingControl::removeAllPages() {
    std::vector<int> indices;
    for (const auto& entry : pages) {
        indices.push_back(entry.first);
    }
    std::sort(indices.begin(), indices.end());
    for (int index : indices) {
        Component* page = pages[index];
        pages[index] = nullptr;
        if (page != nullptr) {
            handOverToListener(page);
        }
    }
    pages.clear();
}

void PagingControl::updateContentSize() {
    setScrollContentSize(getScrollContentSizeForPages(pageCount, 1));
}

void PagingControl::updatePages(const Vector& origin, const Vector& size) {
    if (itemListener == nullptr || pageCount <= 0 || !isVisible()) {
        removeAllPages();
        return;
    }
    if (layoutSuspension > 0) {
        return;
    }
    const auto [low, high] = keptWindow();
    std::vector<int> leaving;
    for (const auto& [index, page] : pages) {
        if (index < low || index > high) {
            leaving.push_back(index);
        }
    }
    std::sort(leaving.begin(), leaving.end());
    std::deque<Component*> pool;
    for (int index : leaving) {
        if (Component* page = pages[index]) {
            pool.push_back(page);
        }
        pages.erase(index);
    }
    const bool neededLayout = needsLayout();
    for (int index = low; index <= high; ++index) {
        createPageIfNeeded(index, &pool);
    }
    while (!pool.empty()) {
        Component* page = pool.front();
        pool.pop_front();
        handOverToListener(page);
    }
    setFlag(kFlagNeedsLayout, neededLayout);
    reloadPending = false;
}

void PagingControl::createPageIfNeeded(int index, std::deque<Component*>* pool) {
    if (pool == nullptr || itemListener == nullptr) {
        return;
    }
    auto found = pages.find(index);
    const bool present = found != pages.end() && found->second != nullptr;
    if (present && !reloadPending) {
        return;
    }
    Component* reusable = present ? found->second : nullptr;
    if (reusable == nullptr && !pool->empty()) {
        reusable = pool->front();
        pool->pop_front();
    }
    std::unique_ptr<Component> created = itemListener->createPage(this, index, reusable);
    if (created) {
        if (reusable != nullptr) {
            pool->push_back(reusable);
        }
        pages[index] = created.get();
        addChild(std::move(created));
    } else {
        pages[index] = reusable;
    }
}

void PagingControl::placePages() {
    if (pageCount <= 0 || pages.empty() || layoutSuspension > 0) {
        return;
    }
    const auto [low, high] = keptWindow();
    const float width = getPageWidth();
    for (int index = low; index <= high; ++index) {
        if (Component* page = getPage(index)) {
            page->setPosition(static_cast<float>(index) * width, 0.0f, true);
            page->setSize(getContentSize(), true);
        }
    }
}

void PagingControl::refreshPages() {
    if (layoutSuspension > 0) {
        return;
    }
    updatePages(getScrollOffset(), getContentSize());
    placePages();
}

void PagingControl::layoutSubComponents() {
    if (removePhase != 0) {
        finishRemoveAnimation();
    }
    ++layoutSuspension;
    const int column = getPageIndexX();
    const int row = getPageIndexY();
    updateContentSize();
    ScrollableControl::layoutSubComponents();
    // A new size keeps the same page on screen.
    setScrollOffset(getPageOffset(column, row), false, true);
    layoutSuspension = std::max(0, layoutSuspension - 1);
    refreshPages();
}

void PagingControl::notifyScrollPageChanged(int oldX, int oldY, int newX, int newY) {
    if ((oldX == newX && oldY == newY) || layoutSuspension > 0 || removePhase != 0) {
        return;
    }
    ScrollableControl::notifyScrollPageChanged(oldX, oldY, newX, newY);
    refreshPages();
    if (eventListener != nullptr) {
        eventListener->onPageChanged(this, oldX, newX);
    }
}

void PagingControl::setItemListener(PagingControlItemListener* listener, bool reload) {
    if (listener == itemListener) {
        return;
    }
    itemListener = listener;
    if (reload) {
        reloadPages();
    }
}

void PagingControl::setEventListener(PagingControlEventListener* listener) {
    eventListener = listener;
}

void PagingControl::reloadPages() {
    if (layoutSuspension > 0) {
        return;
    }
    if (itemListener == nullptr) {
        clearPages();
        return;
    }
    pageCount = std::max(0, itemListener->getPageCount(this));
    if (pageCount == 0) {
        clearPages();
    }
    ++layoutSuspension;
    updateContentSize();
    layoutSuspension = std::max(0, layoutSuspension - 1);
    setNeedsLayout(true);
    reloadPending = true;
}

void PagingControl::clearPages() {
    if (layoutSuspension > 0) {
        return;
    }
    pageCount = 0;
    removeAllPages();
    setScrollContentSize(0.0f, 0.0f);
    setScrollOffset(0.0f, 0.0f, false, true);
}

// Removal.

bool PagingControl::startRemoveAnimation(const std::vector<int>& removed) {
    if (removePhase != 0) {
        return false;
    }
    stopScrolling();
    removePhase = 1;
    removedIndices = removed;
    if (eventListener != nullptr) {
        eventListener->onPagingRemoveAnimationStarted(this, removed);
    }
    if (!startShrinkAnimation(removed) && !startSlideToSurvivorAnimation(removed)) {
        finishRemoveAnimation();
    }
    return true;
}

bool PagingControl::startShrinkAnimation(const std::vector<int>& removed) {
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr || removed.empty()) {
        return false;
    }
    const int current = getPageIndexX();
    if (std::find(removed.begin(), removed.end(), current) == removed.end()) {
        return false;
    }
    Component* page = getPage(current);
    if (page == nullptr) {
        return false;
    }
    if (Animation* running = page->getAnimation(); running != nullptr && running->getListener() != this) {
        page->stopAnimation();
    }
    onPageShrinkStarted(page);
    removePhase = 1;
    auto animation = std::make_unique<MoveResizeAnimation>(page->getWeak<Component>(), kRemoveAnimationSeconds);
    animation->setId(kAnimationShrink);
    animation->setStartPosition(page->getPosition());
    animation->setStartSize(page->getSize());
    animation->setEndPosition(page->getPosition() + page->getSize() / 2.0f);
    animation->setEndSize(0.0f, 0.0f);
    animation->setListener(this);
    manager->startAnimation(std::move(animation));
    return true;
}

bool PagingControl::startSlideToSurvivorAnimation(const std::vector<int>& removed) {
    AnimationManager* manager = getAnimationManager();
    // Without pages, or with none left, there is nothing to slide to.
    if (manager == nullptr || removed.empty() || pageCount <= 0 ||
        removed.size() >= static_cast<size_t>(pageCount)) {
        return false;
    }
    std::vector<bool> marked(static_cast<size_t>(pageCount), false);
    for (int index : removed) {
        if (index >= 0 && index < pageCount) {
            marked[static_cast<size_t>(index)] = true;
        }
    }
    const int current = getPageIndexX();
    int target = -1;
    for (int index = std::max(0, std::min(current, pageCount - 1)); index < pageCount; ++index) {
        if (!marked[static_cast<size_t>(index)]) {
            target = index;
            break;
        }
    }
    if (target < 0) {
        for (int index = std::min(current, pageCount) - 1; index >= 0; --index) {
            if (!marked[static_cast<size_t>(index)]) {
                target = index;
                break;
            }
        }
    }
    if (target < 0 || target == current) {
        return false;
    }
    const int start = current < target ? std::max(0, target - 1) : std::min(pageCount - 1, target + 1);
    removePhase = 2;
    setScrollOffset(getPageOffset(start, 0), false, true);
    updatePages(getPageOffset(target, 0), getContentSize());
    placePages();
    if (marked[static_cast<size_t>(start)]) {
        if (Component* page = getPage(start)) {
            page->setVisible(false, true);
        }
    }
    auto animation = std::make_unique<ScrollAnimation>(getWeak<Component>(), kRemoveAnimationSeconds);
    animation->setId(kAnimationSlide);
    animation->startOffset = getPageOffset(start, 0);
    animation->endOffset = getPageOffset(target, 0);
    animation->setListener(this);
    manager->startAnimation(std::move(animation));
    return true;
}

void PagingControl::onAnimationEnded(Animation* animation) {
    if (animation == nullptr) {
        return;
    }
    switch (animation->getId()) {
        case kAnimationShrink:
            if (removePhase == 1) {
                onPageShrinkEnded(animation->getComponent());
                if (!startSlideToSurvivorAnimation(removedIndices)) {
                    finishRemoveAnimation();
                }
            }
            break;
        case kAnimationSlide:
            if (removePhase == 2) {
                finishRemoveAnimation();
            }
            break;
        default:
            ScrollableControl::onAnimationEnded(animation);
            break;
    }
}

void PagingControl::finishRemoveAnimation() {
    if (removePhase == 0) {
        return;
    }
    const bool shrinking = removePhase == 1;
    if (Animation* own = getAnimation(); own != nullptr && own->isRunning()) {
        own->setListener(nullptr);
        stopAnimation();
        if (shrinking) {
            onPageShrinkEnded(this);
        }
    }
    std::vector<Component*> controls;
    forEachPage([&](int, Component* page) { controls.push_back(page); });
    for (Component* page : controls) {
        if (Animation* running = page->getAnimation(); running != nullptr && running->isRunning()) {
            running->setListener(nullptr);
            page->stopAnimation();
            if (shrinking) {
                onPageShrinkEnded(page);
            }
        }
        page->setVisible(true, true);
    }
    removePhase = 0;
    std::vector<int> removed = std::move(removedIndices);
    removedIndices.clear();
    if (eventListener != nullptr) {
        eventListener->onPagingRemoveAnimationFinished(this, removed);
    }
    refreshPages();
}

}  // namespace brelo
