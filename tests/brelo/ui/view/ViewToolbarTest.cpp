#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "brelo/ui/toolbar/BarItem.h"
#include "brelo/ui/toolbar/Toolbar.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"

namespace brelo::test {
namespace {

class ViewToolbarTest : public ::testing::Test {
protected:
    ClockTimerService timers;
    TestScreen screen;
    // Wide and tall enough that no spacer wraps.
    Toolbar toolbar{1, 0.0f, 0.0f, 1000.0f, 1000.0f};
};

TEST_F(ViewToolbarTest, GapsRunBetweenItemsOfARowAndAcrossTheRowAfterItsLastItem) {
    struct Case {
        int columns;
        int index;
        float width;
        float height;
    };
    const Case cases[] = {
        {3, 0, 8.0f, 40.0f}, {3, 1, 8.0f, 40.0f}, {3, 2, 136.0f, 8.0f}, {3, 5, 136.0f, 8.0f},
        {1, 0, 40.0f, 8.0f}, {0, 0, 40.0f, 8.0f}, {-2, 4, 40.0f, 8.0f},
        // The last index of all is no row's end, and counting past it does not overflow.
        {3, std::numeric_limits<int>::max(), 8.0f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " columns, index " << c.index);
        toolbar.removeAllBarItems();
        screen.addToolbarGap(&toolbar, c.columns, c.index, 40.0f, 8.0f);
        ASSERT_EQ(toolbar.getBarItemCount(), 1);
        const BarItem* gap = toolbar.getBarItem(0);
        EXPECT_EQ(gap->getItemKind(), BarItemKind::FixedSpace);
        EXPECT_FLOAT_EQ(gap->getWidth(), c.width);
        EXPECT_FLOAT_EQ(gap->getHeight(), c.height);
    }
}

TEST_F(ViewToolbarTest, AFlexibleSpaceTakesTheRoomTheOtherItemsLeave) {
    toolbar.setSize(300.0f, 40.0f, false);
    toolbar.addBarItem(std::make_unique<BarItem>(1, 0.0f, 0.0f, 100.0f, 40.0f));
    screen.addToolbarFlexibleSpace(&toolbar);
    toolbar.addBarItem(std::make_unique<BarItem>(2, 0.0f, 0.0f, 50.0f, 40.0f));
    ASSERT_EQ(toolbar.getBarItemCount(), 3);
    EXPECT_EQ(toolbar.getBarItem(1)->getItemKind(), BarItemKind::FlexibleSpace);
    EXPECT_FLOAT_EQ(toolbar.getBarItem(1)->getWidth(), 150.0f);
    EXPECT_FLOAT_EQ(toolbar.getBarItem(2)->getX(), 250.0f);
}

TEST_F(ViewToolbarTest, WithoutAToolbarNothingIsMade) {
    screen.addToolbarGap(nullptr, 3, 2, 40.0f, 8.0f);
    screen.addToolbarFlexibleSpace(nullptr);
    EXPECT_EQ(toolbar.getBarItemCount(), 0);
}

}  // namespace
}  // namespace brelo::test
