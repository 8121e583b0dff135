#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brelo/ui/control/ScrollableControl.h"

namespace brelo {

class Component;
class PagingControlEventListener;
class PagingControlItemListener;

// A horizontal row of pages, one per viewport, flipped through the scrollable control's
// page mode. Only the current page and its neighbours keep controls; controls of pages
// leaving that window are reused for the pages entering it. Removing pages is animated:
// the current page shrinks away, then the view slides to the nearest survivor. Main
// thread only.
class PagingControl : public ScrollableControl {
public:
    static constexpr int32_t kAnimationShrink = 4353;
    static constexpr int32_t kAnimationSlide = 4354;
    static constexpr double kRemoveAnimationSeconds = 0.2;

    explicit PagingControl(int32_t id);
    ~PagingControl() override;

    // Base operations.
    void setVisible(bool visible, bool notify) override;
    void setView(ComponentView* view) override;
    // No input while a removal runs.
    bool isTouchEventRefused(int32_t touchCount) const override;
    void layoutSubComponents() override;
    void clearEventListeners() override;
    void notifyScrollPageChanged(int oldX, int oldY, int newX, int newY) override;
    // The pager never wraps around.
    void setIsLooping(bool value) override {}
    void onAnimationEnded(Animation* animation) override;

    virtual void removeAllPages();
    virtual void updateContentSize();
    virtual void createPageIfNeeded(int index, std::deque<Component*>* pool);
    virtual void updatePages(const Vector& origin, const Vector& size);
    virtual void placePages();
    virtual void refreshPages();
    virtual bool startShrinkAnimation(const std::vector<int>& removed);
    virtual void onPageShrinkStarted(Component* page) {}
    virtual void onPageShrinkEnded(Component* component) {}
    virtual bool startSlideToSurvivorAnimation(const std::vector<int>& removed);
    virtual void setItemListener(PagingControlItemListener* listener, bool reload);
    virtual void setEventListener(PagingControlEventListener* listener);
    virtual void reloadPages();
    virtual void clearPages();
    virtual bool startRemoveAnimation(const std::vector<int>& removed);
    virtual void finishRemoveAnimation();
    virtual bool isRemoveAnimating() const { return removePhase != 0; }

    Component* getPage(int index) const;
    bool hasPage(int index) const { return getPage(index) != nullptr; }
    template <typename F>
    void forEachPage(F&& f) {
        for (auto& [index, page] : pages) {
            if (page != nullptr) {
                f(index, page);
            }
        }
    }
    void setCurrentPage(int page, bool animated, bool stopScrolling);
    int getCurrentPage() const { return getPageIndexX(); }
    int getPageCount() const { return pageCount; }
    int getNeighbourRange() const { return neighbourRange; }
    int getRemovePhase() const { return removePhase; }
    const std::vector<int>& getRemovedIndices() const { return removedIndices; }

private:
    // The kept window of pages around the current one.
    std::pair<int, int> keptWindow() const;
    void handOverToListener(Component* page);

    PagingControlItemListener* itemListener = nullptr;
    PagingControlEventListener* eventListener = nullptr;
    int pageCount = 0;
    int neighbourRange = 1;
    std::unordered_map<int, Component*> pages;
    int layoutSuspension = 0;
    int removePhase = 0;
    std::vector<int> removedIndices;
    bool reloadPending = false;
};

}  // namespace brelo
