#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "brelo/engine/Weak.h"
#include "brelo/geometry/FloatRange.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/layout/FrameLayout.h"
#include "brelo/ui/layout/FrameLayoutInfo.h"
#include "brelo/ui/layout/HorizontalLayoutInfo.h"
#include "tests/brelo/ui/layout/LayoutTestSupport.h"

namespace brelo::test {
namespace {

// One child in a frame layout whose content area is 200 by 100.
struct GeometryCase {
    const char* name;
    Vector childSize;
    std::function<void(FrameLayoutInfo&, Control&)> configure;
    ExpectedFrame expected;
};

void runGeometryCase(const GeometryCase& c) {
    SCOPED_TRACE(c.name);
    FrameLayout layout(0);
    layout.setSize(200.0f, 100.0f, false);
    auto control = std::make_unique<Control>(0.0f, 0.0f, c.childSize.x, c.childSize.y);
    Control* child = control.get();
    auto info = std::make_unique<FrameLayoutInfo>();
    c.configure(*info, *child);
    layout.addChild(std::move(control), std::move(info));
    layout.layoutIfNeeded();
    expectFrame(child, c.expected);
    EXPECT_FALSE(layout.needsLayout());
}

TEST(FrameLayoutTest, SizesFromSharesFixedSizesMatchParentAndLimits) {
    const GeometryCase cases[] = {
        {"a share fills the content less the margins", {10.0f, 20.0f},
         [](FrameLayoutInfo& i, Control&) {
             i.setWidthPercent(0.3f);
             i.setMargins(0.0f, 10.0f);
         },
         {10.0f, 0.0f, 180.0f, 20.0f}},
        {"match parent is the same width", {10.0f, 20.0f},
         [](FrameLayoutInfo& i, Control&) {
             i.setLayoutFlag(LayoutInfo::kMatchParentWidth, true);
             i.setMargins(0.0f, 10.0f);
         },
         {10.0f, 0.0f, 180.0f, 20.0f}},
        {"a height share and match-parent height", {10.0f, 20.0f},
         [](FrameLayoutInfo& i, Control&) {
             i.setHeightPercent(0.01f);
             i.setMargins(5.0f, 0.0f, 15.0f, 0.0f);
         },
         {0.0f, 5.0f, 10.0f, 80.0f}},
        {"a fixed size wins over a share", {10.0f, 20.0f},
         [](FrameLayoutInfo& i, Control&) {
             i.setSize(Vector(50.0f, 30.0f));
             i.setWidthPercent(1.0f);
         },
         {0.0f, 0.0f, 50.0f, 30.0f}},
        {"match parent wins over a fixed size", {10.0f, 20.0f},
         [](FrameLayoutInfo& i, Control&) {
             i.setWidth(50.0f);
             i.setLayoutFlag(LayoutInfo::kMatchParentWidth | LayoutInfo::kMatchParentHeight);
         },
         {0.0f, 0.0f, 200.0f, 100.0f}},
        {"without any size the child keeps its own", {33.0f, 21.0f}, [](FrameLayoutInfo&, Control&) {},
         {0.0f, 0.0f, 33.0f, 21.0f}},
        {"a minimum raises the computed width", {10.0f, 20.0f},
         [](FrameLayoutInfo& i, Control& c) {
             i.setWidth(10.0f);
             c.setWidthRange(FloatRange(30.0f, 40.0f));
         },
         {0.0f, 0.0f, 30.0f, 20.0f}},
        {"a maximum lowers a match-parent height", {10.0f, 20.0f},
         [](FrameLayoutInfo& i, Control& c) {
             i.setLayoutFlag(LayoutInfo::kMatchParentHeight);
             c.setMaxHeight(60.0f);
         },
         {0.0f, 0.0f, 10.0f, 60.0f}},
        {"keep square takes the smaller side", {10.0f, 20.0f},
         [](FrameLayoutInfo& i, Control&) {
             i.setLayoutFlag(LayoutInfo::kMatchParentWidth | LayoutInfo::kMatchParentHeight | LayoutInfo::kKeepSquare);
             i.setMargins(10.0f);
         },
         {10.0f, 10.0f, 80.0f, 80.0f}},
        {"margins wider than the room leave nothing, never less", {10.0f, 20.0f},
         [](FrameLayoutInfo& i, Control&) {
             i.setLayoutFlag(LayoutInfo::kMatchParentWidth);
             i.setMargins(0.0f, 120.0f);
         },
         {120.0f, 0.0f, 0.0f, 20.0f}},
        // 0 / 0 once made this child NaN wide and NaN high.
        {"a share of 0 is its own total of 0 and gives nothing", {10.0f, 20.0f},
         [](FrameLayoutInfo& i, Control&) {
             i.setWidthPercent(0.0f);
             i.setHeightPercent(0.0f);
         },
         {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const GeometryCase& c : cases) {
        runGeometryCase(c);
    }
}

TEST(FrameLayoutTest, AlignmentsPlaceTheChildByItsMarginsAndUnknownOnesAtTheOrigin) {
    // A 40 by 20 child, margins top 4, right 6, bottom 8, left 2, in a 200 by 100 cell.
    struct Case {
        int32_t alignment;
        float x;
        float y;
    };
    const Case cases[] = {
        {0, 76.0f, 4.0f},  {1, 154.0f, 36.0f}, {2, 76.0f, 72.0f}, {3, 2.0f, 36.0f},   {4, 76.0f, 36.0f},
        {5, 2.0f, 4.0f},   {6, 154.0f, 4.0f},  {7, 2.0f, 72.0f},  {8, 154.0f, 72.0f}, {9, 0.0f, 0.0f},
        {-1, 0.0f, 0.0f},  {1000, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        runGeometryCase({"alignment", {40.0f, 20.0f},
                         [&c](FrameLayoutInfo& i, Control&) {
                             i.setMargins(4.0f, 6.0f, 8.0f, 2.0f);
                             i.setAlignment(c.alignment);
                         },
                         {c.x, c.y, 40.0f, 20.0f}});
    }
    runGeometryCase({"centred with a left margin only", {10.0f, 20.0f},
                     [](FrameLayoutInfo& i, Control&) {
                         i.setWidth(50.0f);
                         i.setAlignment(4);
                         i.setMargin(LayoutInfo::kMarginLeft, 10.0f);
                     },
                     {85.0f, 40.0f, 50.0f, 20.0f}});
    runGeometryCase({"vertically centred between unequal margins", {10.0f, 20.0f},
                     [](FrameLayoutInfo& i, Control&) {
                         i.setAlignment(3);
                         i.setMargins(6.0f, 0.0f, 2.0f, 0.0f);
                     },
                     {0.0f, 44.0f, 10.0f, 20.0f}});
}

TEST(FrameLayoutTest, ChildrenSitInTheContentAreaInsideBordersAndPadding) {
    FrameLayout layout;
    layout.setSize(200.0f, 100.0f, false);
    layout.setPadding(10.0f, 20.0f);
    Control* child = addControl(layout, Vector(10.0f, 10.0f), [] {
        auto info = std::make_unique<FrameLayoutInfo>();
        info->setLayoutFlag(LayoutInfo::kMatchParentWidth | LayoutInfo::kMatchParentHeight);
        return info;
    }());
    Control* corner = addControl(layout, Vector(10.0f, 10.0f), [] {
        auto info = std::make_unique<FrameLayoutInfo>();
        info->setAlignment(8);
        return info;
    }());
    layout.layoutIfNeeded();
    expectFrame(child, {0.0f, 0.0f, 160.0f, 80.0f});
    expectFrame(corner, {150.0f, 70.0f, 10.0f, 10.0f});
}

TEST(FrameLayoutTest, AnInvisibleChildTakesNoSizeUnlessItAsksToBeLaidOut) {
    FrameLayout layout;
    layout.setSize(200.0f, 100.0f, false);
    auto configure = [](int32_t flags) {
        auto info = std::make_unique<FrameLayoutInfo>();
        info->setSize(Vector(50.0f, 30.0f));
        info->setAlignment(4);
        info->setLayoutFlag(flags);
        return info;
    };
    Control* hidden = addControl(layout, Vector(5.0f, 5.0f), configure(0));
    Control* kept = addControl(layout, Vector(5.0f, 5.0f), configure(LayoutInfo::kLayoutWhenInvisible));
    hidden->setVisible(false, true);
    kept->setVisible(false, true);
    layout.layoutIfNeeded();
    EXPECT_EQ(hidden->getSize(), Vector(0.0f, 0.0f));
    expectFrame(kept, {75.0f, 35.0f, 50.0f, 30.0f});

    hidden->setVisible(true, true);
    EXPECT_TRUE(layout.needsLayout());
    layout.layoutIfNeeded();
    expectFrame(hidden, {75.0f, 35.0f, 50.0f, 30.0f});
}

TEST(FrameLayoutTest, ChildrenWithoutFrameParametersKeepTheirOwnFrame) {
    FrameLayout layout;
    layout.setSize(200.0f, 100.0f, false);
    auto plain = std::make_unique<Control>(7.0f, 8.0f, 9.0f, 10.0f);
    Control* plainChild = plain.get();
    layout.Control::addChild(std::move(plain));
    auto row = std::make_unique<HorizontalLayoutInfo>();
    row->setLayoutFlag(LayoutInfo::kMatchParentWidth);
    row->setAlignment(8);
    Control* wrongKind = addControl(layout, Vector(11.0f, 12.0f), std::move(row));
    wrongKind->setPosition(Vector(3.0f, 4.0f), false);
    layout.layoutIfNeeded();
    expectFrame(plainChild, {7.0f, 8.0f, 9.0f, 10.0f});
    expectFrame(wrongKind, {3.0f, 4.0f, 11.0f, 12.0f});
    EXPECT_EQ(layout.getLayoutInfo(plainChild), nullptr);
}

TEST(FrameLayoutTest, AddingTakesBothObjectsAndDeletesWhatItCannotKeep) {
    FrameLayout layout;
    EXPECT_TRUE(layout.isIgnoringHits());

    bool infoDeleted = false;
    EXPECT_EQ(layout.addChild(nullptr, std::make_unique<TrackedInfo<FrameLayoutInfo>>(&infoDeleted)).get(), nullptr);
    EXPECT_TRUE(infoDeleted);

    auto orphan = std::make_unique<Control>();
    Weak<Control> orphanWeak = orphan->getWeak<Control>();
    EXPECT_EQ(layout.addChild(std::move(orphan), nullptr).get(), nullptr);
    EXPECT_EQ(orphanWeak.get(), nullptr);
    EXPECT_EQ(layout.getChildCount(), 0);

    auto first = std::make_unique<Control>();
    Control* child = first.get();
    EXPECT_EQ(layout.addChild(std::move(first), std::make_unique<FrameLayoutInfo>()).get(), child);
    LayoutInfo* info = layout.getLayoutInfo(child);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getComponent(), child);
    EXPECT_EQ(info->getLayout(), &layout);
    EXPECT_EQ(layout.getLayoutInfoAt(0), info);
    EXPECT_EQ(layout.getLayoutInfoAt(1), nullptr);
    EXPECT_EQ(layout.getLayoutInfoAt(-1), nullptr);

    // The same component passed again is refused; the layout still owns it and keeps its
    // parameters.
    infoDeleted = false;
    EXPECT_EQ(layout.addChild(std::unique_ptr<Component>(child),
                              std::make_unique<TrackedInfo<FrameLayoutInfo>>(&infoDeleted)).get(),
              nullptr);
    EXPECT_TRUE(infoDeleted);
    EXPECT_EQ(layout.getChildCount(), 1);
    EXPECT_EQ(layout.getLayoutInfo(child), info);

    // So is a child that came in without parameters.
    auto bare = std::make_unique<Control>();
    Control* plainChild = bare.get();
    layout.Control::addChild(std::move(bare));
    EXPECT_EQ(layout.addChild(std::unique_ptr<Component>(plainChild), std::make_unique<FrameLayoutInfo>()).get(),
              nullptr);
    EXPECT_EQ(layout.getChildCount(), 2);
    EXPECT_EQ(layout.getLayoutInfo(plainChild), nullptr);
}

TEST(FrameLayoutTest, InsertingPutsChildrenInOrder) {
    FrameLayout layout;
    auto make = [](int32_t id) { return std::make_unique<Control>(id); };
    layout.addChild(make(1), std::make_unique<FrameLayoutInfo>());
    layout.insertChild(0, make(2), std::make_unique<FrameLayoutInfo>());
    Component* one = layout.getChildById(1).get();
    layout.insertChildBefore(one, make(3), std::make_unique<FrameLayoutInfo>());
    layout.insertChildBefore(nullptr, make(4), std::make_unique<FrameLayoutInfo>());
    layout.insertChild(99, make(5), std::make_unique<FrameLayoutInfo>());
    const int32_t expected[] = {2, 3, 1, 4, 5};
    ASSERT_EQ(layout.getChildCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(layout.getChild(i).get()->getTag(), expected[i]);
        EXPECT_NE(layout.getLayoutInfoAt(i), nullptr);
    }
}

TEST(FrameLayoutTest, ReplacingParametersDeletesTheOldOnesAndLaysOutAgain) {
    FrameLayout layout;
    layout.setSize(200.0f, 100.0f, false);
    bool oldDeleted = false;
    Control* child =
        addControl(layout, Vector(10.0f, 10.0f), std::make_unique<TrackedInfo<FrameLayoutInfo>>(&oldDeleted));
    layout.layoutIfNeeded();

    auto wide = std::make_unique<FrameLayoutInfo>();
    wide->setLayoutFlag(LayoutInfo::kMatchParentWidth);
    layout.setLayoutInfoAt(0, std::move(wide));
    EXPECT_TRUE(oldDeleted);
    EXPECT_TRUE(layout.needsLayout());
    EXPECT_EQ(layout.getLayoutInfo(child)->getLayout(), &layout);
    layout.layoutIfNeeded();
    EXPECT_FLOAT_EQ(child->getWidth(), 200.0f);

    bool strayDeleted = false;
    layout.setLayoutInfoAt(3, std::make_unique<TrackedInfo<FrameLayoutInfo>>(&strayDeleted));
    EXPECT_TRUE(strayDeleted);
    strayDeleted = false;
    layout.setLayoutInfo(nullptr, std::make_unique<TrackedInfo<FrameLayoutInfo>>(&strayDeleted));
    EXPECT_TRUE(strayDeleted);
    EXPECT_FALSE(layout.needsLayout());
}

TEST(FrameLayoutTest, RemovingAChildHandsItBackWithoutItsParametersOrObservation) {
    struct Remove {
        const char* name;
        std::function<std::unique_ptr<Component>(FrameLayout&, Control*)> remove;
    };
    const Remove ways[] = {
        {"by index", [](FrameLayout& l, Control*) { return l.removeChild(0); }},
        {"by pointer", [](FrameLayout& l, Control* c) { return l.removeChild(c); }},
        {"by id", [](FrameLayout& l, Control*) { return l.removeChildById(42); }},
    };
    for (const Remove& way : ways) {
        SCOPED_TRACE(way.name);
        FrameLayout layout;
        bool infoDeleted = false;
        auto control = std::make_unique<Control>(42);
        Control* child = control.get();
        layout.addChild(std::move(control), std::make_unique<TrackedInfo<FrameLayoutInfo>>(&infoDeleted));
        layout.layoutIfNeeded();

        std::unique_ptr<Component> removed = way.remove(layout, child);
        EXPECT_EQ(removed.get(), child);
        EXPECT_TRUE(infoDeleted);
        EXPECT_EQ(layout.getLayoutInfo(child), nullptr);
        EXPECT_TRUE(layout.needsLayout());
        layout.layoutIfNeeded();
        removed->setVisible(false, true);
        EXPECT_FALSE(layout.needsLayout());
    }

    FrameLayout layout;
    layout.layoutIfNeeded();
    EXPECT_EQ(layout.removeChild(nullptr), nullptr);
    EXPECT_FALSE(layout.needsLayout());
    Control stranger;
    EXPECT_EQ(layout.removeChild(&stranger), nullptr);
    EXPECT_TRUE(layout.needsLayout());
}

TEST(FrameLayoutTest, AChildDeletedWhileInTheLayoutLeavesNoParametersBehind) {
    FrameLayout layout;
    auto control = std::make_unique<Control>();
    Control* child = control.get();
    layout.addChild(std::move(control), std::make_unique<FrameLayoutInfo>());
    // The child leaves its parent from its own destructor.
    delete child;
    EXPECT_EQ(layout.getChildCount(), 0);
    EXPECT_EQ(layout.getLayoutInfo(child), nullptr);
    EXPECT_TRUE(layout.getObservedComponents().empty());
}

TEST(FrameLayoutTest, AnEmptyLayoutDoesNothing) {
    FrameLayout layout;
    layout.setSize(10.0f, 10.0f, false);
    layout.layoutSubComponents();
    EXPECT_EQ(layout.getChildCount(), 0);
}

}  // namespace
}  // namespace brelo::test
