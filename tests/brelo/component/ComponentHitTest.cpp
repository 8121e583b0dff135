#include <gtest/gtest.h>

#include <memory>

#include "brelo/component/Component.h"
#include "tests/brelo/component/ComponentTestSupport.h"
#include "tests/brelo/component/CountingAllocator.h"

namespace brelo::test {
namespace {

// A screen of rows of cells, the middle row turned, with a deeper chain in one cell.
class ComponentHitTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<TestView>(400.0f, 400.0f);
        for (int row = 0; row < 10; ++row) {
            auto* line = view->addChild(std::make_unique<TestControl>(0.0f, row * 40.0f, 400.0f, 40.0f));
            if (row == 5) {
                line->setRotation(180.0f, false);
                line->setPosition(400.0f, row * 40.0f + 40.0f, false);
            }
            for (int column = 0; column < 10; ++column) {
                line->addChild(std::make_unique<TestBox>(column * 40.0f, 0.0f, 40.0f, 40.0f, Color()))->setTag(
                    row * 10 + column);
            }
        }
    }

    Component* hitAt(float x, float y) {
        PointerPosition record;
        record.position = Vector(x, y);
        return view->findComponentAt(record, false);
    }

    std::unique_ptr<TestView> view;
};

TEST_F(ComponentHitTest, FindsTheTopmostComponentUnderThePoint) {
    ASSERT_NE(nullptr, hitAt(50.0f, 90.0f));
    EXPECT_EQ(21, hitAt(50.0f, 90.0f)->getTag());
    // The turned row maps x = 50 onto its last cells.
    EXPECT_EQ(58, hitAt(50.0f, 210.0f)->getTag());
    // Cell edges belong to nobody but the row behind them.
    EXPECT_EQ(0, hitAt(40.0f, 20.0f)->getTag());

    Component* cell = hitAt(50.0f, 90.0f);
    cell->setIsIgnoringHits(true);
    EXPECT_EQ(cell->getParent(), hitAt(50.0f, 90.0f));
    cell->setIsIgnoringHits(false);
    cell->setVisible(false, false);
    EXPECT_EQ(cell->getParent(), hitAt(50.0f, 90.0f));
    cell->getParent()->setIsChildHitTestDisabled(true);
    cell->setVisible(true, false);
    EXPECT_EQ(cell->getParent(), hitAt(50.0f, 90.0f));
}

TEST_F(ComponentHitTest, HitTestsAndConversionsAllocateNothing) {
    Component* deep = hitAt(50.0f, 90.0f);
    ASSERT_NE(nullptr, deep);
    {
        AllocationCountScope probe;
        auto counted = std::make_unique<int>(1);
        ASSERT_EQ(1u, probe.getCount()) << "the counting allocator is not in place";
    }
    AllocationCountScope allocations;
    int found = 0;
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>((i * 37) % 400);
        const float y = static_cast<float>((i * 53) % 400);
        found += hitAt(x, y) != nullptr ? 1 : 0;
        Vector absolute;
        float rotation = 0.0f;
        deep->getAbsolutePosition(absolute, &rotation);
        Vector offset;
        deep->convertScreenOffsetToParent(offset, Vector(x, y));
        found += deep->containsPoint(Vector(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(0u, allocations.getCount());
    EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace brelo::test
