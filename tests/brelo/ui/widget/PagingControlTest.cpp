#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "brelo/component/AnimationManager.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/widget/PagingControl.h"
#include "brelo/ui/widget/PagingControlEventListener.h"
#include "brelo/ui/widget/PagingControlItemListener.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"

namespace brelo::test {
namespace {

// Pages are controls tagged with a serial number, so that reuse can be followed.
class TestPages : public PagingControlItemListener, public PagingControlEventListener {
public:
    int getPageCount(PagingControl* pager) override { return count; }
    std::unique_ptr<Component> createPage(PagingControl* pager, int index, Component* reusable) override {
        log.push_back("create " + std::to_string(index) + " reusing " +
                      (reusable != nullptr ? std::to_string(reusable->getTag()) : std::string("none")));
        if (reusable != nullptr) {
            return nullptr;
        }
        return std::make_unique<Control>(nextSerial++);
    }
    void onPageRemoved(PagingControl* pager, std::unique_ptr<Component>& page) override {
        log.push_back("removed " + std::to_string(page->getTag()));
    }
    void onPageChanged(PagingControl* pager, int oldPage, int newPage) override {
        log.push_back("changed " + std::to_string(oldPage) + " " + std::to_string(newPage));
    }
    void onPagingRemoveAnimationStarted(PagingControl* pager, const std::vector<int>& removed) override {
        log.push_back("removeStarted");
    }
    void onPagingRemoveAnimationFinished(PagingControl* pager, const std::vector<int>& removed) override {
        std::string line = "removeFinished";
        for (int i : removed) {
            line += " " + std::to_string(i);
        }
        log.push_back(line);
    }

    int count = 5;
    int nextSerial = 1;
    std::vector<std::string> log;
};

// Five pages in a 100 x 80 pager on a screen whose clock the test runs.
class PagingControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_unique<PagingControl>(1);
        pager = made.get();
        pager->setSize(100.0f, 80.0f, false);
        screen.addChild(std::move(made));
        pager->setItemListener(&pages, true);
        pager->setEventListener(&pages);
        pager->layoutIfNeeded();
    }

    std::vector<int> alive() {
        std::vector<int> result;
        pager->forEachPage([&](int index, Component*) { result.push_back(index); });
        std::sort(result.begin(), result.end());
        return result;
    }
    void frame(double t) {
        timers.advanceTo(t);
        screen.getAnimationManager()->executeAnimations(t);
    }
    void goTo(int page) {
        for (int p = pager->getCurrentPage() + 1; p <= page; ++p) {
            pager->setCurrentPage(p, false, true);
        }
    }

    // A quick swipe to the left through the screen's own pointer handling, each sample
    // carrying the previous position as the platform does.
    void swipeLeft(double time) {
        const float xs[] = {80.0f, 60.0f, 40.0f};
        Vector last(xs[0], 40.0f);
        for (int step = 0; step < 3; ++step) {
            const double t = time + 0.05 * step;
            timers.advanceTo(t);
            PointerInformation info;
            PointerPosition p = batch({{1, xs[step], 40.0f}}, t).get(0);
            p.previousPosition = last;
            last = p.position;
            info.add(p);
            if (step == 0) {
                screen.beginPointers(info, t);
            } else {
                screen.movePointers(info, t);
            }
        }
        const double t = time + 0.15;
        timers.advanceTo(t);
        PointerInformation info;
        PointerPosition p = batch({{1, xs[2], 40.0f, 0}}, t).get(0);
        p.previousPosition = last;
        info.add(p);
        screen.endPointers(info, t);
    }

    ClockTimerService timers;
    TestScreen screen;
    TestPages pages;
    PagingControl* pager = nullptr;
};

TEST_F(PagingControlTest, TwoSwipesFlipToPageTwoReusingPageZerosControl) {
    const int firstSerial = pager->getPage(0)->getTag();
    swipeLeft(101.0);
    EXPECT_EQ(1, pager->getCurrentPage());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), alive());
    swipeLeft(102.0);
    // The glide to the page's offset is the base's, advanced while it draws; the page
    // changes at the release.
    EXPECT_EQ(2, pager->getCurrentPage());
    EXPECT_EQ((std::vector<int>{1, 2, 3}), alive());
    EXPECT_EQ(firstSerial, pager->getPage(3)->getTag());
    EXPECT_EQ(1, std::count(pages.log.begin(), pages.log.end(), "changed 0 1"));
    EXPECT_EQ(1, std::count(pages.log.begin(), pages.log.end(), "changed 1 2"));
}

TEST_F(PagingControlTest, OnlyTheCurrentPageAndItsNeighboursLive) {
    EXPECT_EQ((std::vector<int>{0, 1}), alive());
    EXPECT_EQ(Vector(400.0f + 100.0f, 80.0f), pager->getScrollContentSize());
    EXPECT_EQ(Vector(100.0f, 0.0f), pager->getPage(1)->getPosition());
    const int firstSerial = pager->getPage(0)->getTag();
    goTo(2);
    EXPECT_EQ((std::vector<int>{1, 2, 3}), alive());
    EXPECT_EQ(1, std::count(pages.log.begin(), pages.log.end(), "create 3 reusing " + std::to_string(firstSerial)));
    EXPECT_EQ(firstSerial, pager->getPage(3)->getTag());
    EXPECT_EQ(Vector(300.0f, 0.0f), pager->getPage(3)->getPosition());
    EXPECT_EQ(1, std::count(pages.log.begin(), pages.log.end(), "changed 1 2"));
    EXPECT_EQ(nullptr, pager->getPage(0));
    // The current page again does nothing.
    pages.log.clear();
    pager->setCurrentPage(2, false, true);
    EXPECT_TRUE(pages.log.empty());
}

TEST_F(PagingControlTest, ResizingKeepsTheCurrentPageOnScreen) {
    goTo(3);
    pager->setSize(150.0f, 80.0f, true);
    pager->layoutIfNeeded();
    EXPECT_EQ(3, pager->getCurrentPage());
    EXPECT_EQ(Vector(450.0f, 0.0f), pager->getScrollOffset());
    EXPECT_EQ(Vector(450.0f, 0.0f), pager->getPage(3)->getPosition());
    EXPECT_EQ(Vector(150.0f, 80.0f), pager->getPage(3)->getSize());
}

TEST_F(PagingControlTest, RemovingTheCurrentPageShrinksItThenSlidesToTheNextSurvivor) {
    goTo(2);
    Component* two = pager->getPage(2);
    ASSERT_TRUE(pager->startRemoveAnimation({2}));
    EXPECT_EQ(1, pager->getRemovePhase());
    EXPECT_TRUE(pager->isTouchEventRefused(1));
    frame(100.1);
    EXPECT_EQ(Vector(50.0f, 40.0f), two->getSize());
    EXPECT_EQ(Vector(225.0f, 20.0f), two->getPosition());
    frame(100.2);
    frame(100.2);
    EXPECT_EQ(2, pager->getRemovePhase());
    EXPECT_FALSE(pager->getPage(2)->isVisible());
    frame(100.3);
    EXPECT_EQ(Vector(250.0f, 0.0f), pager->getScrollOffset());
    frame(100.4);
    frame(100.4);
    EXPECT_EQ(0, pager->getRemovePhase());
    EXPECT_EQ(Vector(300.0f, 0.0f), pager->getScrollOffset());
    EXPECT_EQ(1, std::count(pages.log.begin(), pages.log.end(), "removeFinished 2"));
    EXPECT_TRUE(pager->getPage(3)->isVisible());
}

TEST_F(PagingControlTest, RemovingTheLastTwoSlidesBackFromTheOneBefore) {
    goTo(4);
    ASSERT_TRUE(pager->startRemoveAnimation({3, 4}));
    frame(100.2);
    frame(100.2);
    EXPECT_EQ(2, pager->getRemovePhase());
    // Page 3 is the start: removed too, so hidden.
    EXPECT_EQ(3, pager->getCurrentPage());
    EXPECT_FALSE(pager->getPage(3)->isVisible());
    frame(100.3);
    EXPECT_EQ(Vector(250.0f, 0.0f), pager->getScrollOffset());
    frame(100.4);
    frame(100.4);
    EXPECT_EQ(2, pager->getCurrentPage());
    EXPECT_EQ(1, std::count(pages.log.begin(), pages.log.end(), "removeFinished 3 4"));
}

TEST_F(PagingControlTest, RemovalsWithNothingToAnimateFinishAtOnce) {
    struct Case {
        const char* name;
        int count;
        std::vector<int> removed;
    };
    const Case cases[] = {
        {"another page", 5, {3}},
        {"every page", 5, {0, 1, 2, 3, 4}},
        {"no pages", 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pages.count = c.count;
        pager->reloadPages();
        pager->layoutIfNeeded();
        pages.log.clear();
        if (c.count == 5 && c.removed.size() == 5) {
            // The current page shrinks; no page is left to slide to.
            ASSERT_TRUE(pager->startRemoveAnimation(c.removed));
            frame(viewTestNow + 0.2);
            frame(viewTestNow);
        } else {
            ASSERT_TRUE(pager->startRemoveAnimation(c.removed));
        }
        EXPECT_EQ(0, pager->getRemovePhase());
        EXPECT_EQ(1, std::count_if(pages.log.begin(), pages.log.end(), [](const std::string& line) {
                      return line.rfind("removeFinished", 0) == 0;
                  }));
        EXPECT_EQ(Vector(), pager->getScrollOffset());
    }
}

}  // namespace
}  // namespace brelo::test
