#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/EditField.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/ui/toolbar/BarItem.h"
#include "brelo/ui/toolbar/Toolbar.h"
#include "brelo/ui/view/TitleBarEventListener.h"
#include "brelo/ui/widget/TitleBar.h"
#include "brelo/util/StringUtil.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"

namespace brelo::test {
namespace {

class TitleBarLog : public TitleBarEventListener {
public:
    void onTitleBarLeftButtonTap(TitleBar* bar) override { events.push_back("left"); }
    void onTitleBarRightButtonTap(TitleBar* bar) override { events.push_back("right"); }
    void onTitleBarTitleLongPress(TitleBar* bar) override { events.push_back("longPress"); }
    void onTitleBarTitleEdited(TitleBar* bar, String newTitle) override {
        events.push_back("edited " + newTitle.toUtf8());
    }
    std::vector<std::string> events;
};

float textWidth(Button* button) {
    return TextControlBase::getTextDrawingSize(button->getText(), button->getFontName(), button->getFontSize(),
                                               TextControlBase::kDefaultLineSpacing)
        .x;
}

// The bars are built and measured on a fresh GL state: their buttons make label textures.
class TitleBarTest : public BasicControlDrawTest {
protected:
    std::unique_ptr<TitleBar> makeBar(float width, float height = 44.0f) {
        auto bar = std::make_unique<TitleBar>(0.0f, 0.0f, width, height);
        bar->setListener(&log);
        return bar;
    }
    static float titleCentre(TitleBar& bar) {
        return bar.getTitleItem()->getX() + bar.getTitleItem()->getWidth() * 0.5f;
    }

    TitleBarLog log;
};

TEST_F(TitleBarTest, ButtonKindsTakeTheirLabelAndLook) {
    struct Case {
        int kind;
        const char* key;
        bool visible;
        int type;
        int position;
    };
    const Case cases[] = {
        {0, nullptr, false, Button::kTypeText, Button::kPositionCenter},
        {1, "Back", true, Button::kTypeImageAndText, Button::kPositionRight},
        {2, "Done", true, Button::kTypeText, Button::kPositionCenter},
        {3, "Select", true, Button::kTypeText, Button::kPositionCenter},
        {4, "SelectAll", true, Button::kTypeText, Button::kPositionCenter},
        {5, "DeselectAll", true, Button::kTypeText, Button::kPositionCenter},
        {9, "", true, Button::kTypeText, Button::kPositionCenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto bar = makeBar(320.0f);
        bar->setRightButtonKind(c.kind, false);
        bar->layoutSubComponents();
        Button* button = bar->getRightButton();
        EXPECT_EQ(c.kind, bar->getRightButtonKind());
        EXPECT_EQ(c.visible, button->isVisible());
        if (!c.visible) {
            EXPECT_EQ(0.0f, button->getWidth());
            EXPECT_EQ(0.0f, button->getHeight());
            continue;
        }
        EXPECT_EQ(c.key[0] == '\0' ? String() : StringUtil::localize(String(c.key)), button->getText());
        EXPECT_EQ(c.type, button->getButtonType());
        EXPECT_EQ(c.position, button->getContentPosition());
        EXPECT_EQ(Button::kSchemeCustom, button->getColorScheme());
        EXPECT_FALSE(button->isFitImage());
        EXPECT_EQ(44.0f - 1.0f - 8.0f, button->getHeight());
    }
}

TEST_F(TitleBarTest, WithoutButtonsTheTitleTakesTheWholeWidth) {
    auto bar = makeBar(320.0f);
    bar->setTitle(String("Gallery"));
    bar->layoutSubComponents();
    EXPECT_EQ(0.0f, bar->getLeftItem()->getWidth());
    EXPECT_EQ(0.0f, bar->getRightItem()->getWidth());
    EXPECT_EQ(312.0f, bar->getTitleItem()->getWidth());
    EXPECT_EQ(156.0f, titleCentre(*bar));
    EXPECT_EQ(4.0f, bar->getToolbar()->getX());
    EXPECT_EQ(bar->getTitleItem()->getWidth(), bar->getTitleButton()->getWidth());
}

TEST_F(TitleBarTest, SideButtonsAreKeptBetween44AndThreeEighths) {
    struct Case {
        const char* label;
        float barWidth;
        float expected;
    };
    // 3/8 of the inner width: 120 at 320; at 100 the upper limit (37.5) wins over 44.
    const Case cases[] = {{"a", 320.0f, 44.0f},
                          {"A label far too long to stand beside any title at all", 320.0f, 120.0f},
                          {"a", 100.0f, 37.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto bar = makeBar(c.barWidth);
        bar->setLeftButtonKind(TitleBar::kKindDone, false);
        bar->getLeftButton()->setText(String(c.label));
        bar->layoutSubComponents();
        EXPECT_FLOAT_EQ(c.expected, bar->getLeftButton()->getWidth());
    }
}

TEST_F(TitleBarTest, TheNarrowerSideIsWidenedToKeepTheTitleCentredWhereThereIsRoom) {
    for (float width : {600.0f, 260.0f, 150.0f}) {
        SCOPED_TRACE(width);
        auto bar = makeBar(width);
        bar->setTitle(String("Layers"));
        bar->setLeftButtonKind(TitleBar::kKindDeselectAll, false);
        bar->layoutSubComponents();
        const float inner = width - 8.0f;
        const float wider = bar->getLeftButton()->getWidth();
        const float title = textWidth(bar->getTitleButton()) + 44.0f;
        float expected = 0.0f;
        if (inner >= 2.0f * wider + title) {
            expected = wider;
        } else if (inner - wider - title > 0.0f) {
            expected = inner - wider - title;
        }
        EXPECT_EQ(wider, bar->getLeftItem()->getWidth());
        EXPECT_FLOAT_EQ(expected, bar->getRightItem()->getWidth());
        if (expected == wider) {
            EXPECT_NEAR(inner * 0.5f, titleCentre(*bar), 1.0f);
        }
    }
}

TEST_F(TitleBarTest, ARightControlIsRightAlignedAndSizesItsItem) {
    auto bar = makeBar(320.0f);
    bar->setRightButtonKind(TitleBar::kKindDone, false);
    auto control = std::make_unique<Control>(0.0f, 0.0f, 30.0f, 20.0f);
    Control* raw = control.get();
    bar->setRightControl(std::move(control));
    bar->layoutSubComponents();
    // The control stands first: the item is as wide as the widened side, the control at its end.
    EXPECT_EQ(raw, bar->getRightItem()->getChild(0).get());
    EXPECT_EQ(bar->getRightItem()->getWidth() - 30.0f, raw->getX());
    EXPECT_EQ((43.0f - 20.0f) * 0.5f, raw->getY());
}

TEST_F(TitleBarTest, TapsLongPressAndTheDefaultButton) {
    auto bar = makeBar(320.0f);
    PointerPosition at;
    bar->onButtonTap(bar->getLeftButton(), at);
    bar->onButtonTap(bar->getRightButton(), at);
    bar->onButtonLongPress(bar->getTitleButton(), at);
    bar->onButtonLongPress(bar->getLeftButton(), at);
    EXPECT_EQ((std::vector<std::string>{"left", "right", "longPress"}), log.events);
    EXPECT_EQ(0.5, bar->getTitleButton()->getHoldTime());

    log.events.clear();
    EXPECT_FALSE(bar->canGoBack());
    bar->goBack();
    bar->setLeftButtonKind(TitleBar::kKindBack, true);
    EXPECT_TRUE(bar->canGoBack());
    bar->goBack();
    // The same kind again still moves the default to that side.
    bar->setRightButtonKind(TitleBar::kKindNone, true);
    bar->goBack();
    bar->setLeftButtonKind(TitleBar::kKindBack, true);
    bar->goBack();
    bar->clearDefaultButton();
    EXPECT_FALSE(bar->canGoBack());
    bar->goBack();
    EXPECT_EQ((std::vector<std::string>{"left", "right", "left"}), log.events);

    // A discarded bar reports nothing more.
    bar->setLeftButtonKind(TitleBar::kKindBack, true);
    bar->clearEventListeners();
    bar->goBack();
    EXPECT_EQ(3u, log.events.size());
}

TEST_F(TitleBarTest, TheEditFieldColourComposesTheBarOverItsBase) {
    struct Case {
        bool custom;
        Color base;
        Color background;
        Color expected;
    };
    const Case cases[] = {
        // (191 * 127 + 255 * 128) / 255 = 223, 191 * 127 / 255 = 95.
        {false, Color(), Color(255, 0, 0, 128), Color(223, 95, 95, 255)},
        {false, Color(), Color(10, 20, 30, 0), Color(191, 191, 191, 255)},
        {true, Color(0, 0, 255, 40), Color(255, 0, 0, 128), Color(128, 0, 127, 40)},
        {true, Color(1, 2, 3, 255), Color(200, 100, 50, 255), Color(200, 100, 50, 255)},
    };
    for (const Case& c : cases) {
        auto bar = makeBar(320.0f);
        if (c.custom) {
            bar->setEditFieldColor(c.base);
        }
        bar->setBackgroundColor(c.background);
        bar->createEditField();
        ASSERT_NE(nullptr, bar->getEditField());
        EXPECT_EQ(c.expected, bar->getEditField()->getBackgroundColor()) << c.expected.toString().toUtf8();
    }
}

// A screen whose title bar is a real one, for the keys and the focus the bar depends on.
class TitleBarScreen : public TestScreen {
public:
    std::unique_ptr<Control> createTitleBarControl() override { return std::make_unique<TitleBar>(0, 0, 320, 44); }
};

class TitleBarScreenTest : public TitleBarTest {
protected:
    void SetUp() override {
        TitleBarTest::SetUp();
        screen.makeInteractive();
        screen.createTitleBar(nullptr);
        bar = dynamic_cast<TitleBar*>(screen.getTitleBar());
        ASSERT_NE(nullptr, bar);
        bar->setListener(&log);
    }
    void TearDown() override {
        screen.removeTitleBar();
        TitleBarTest::TearDown();
    }
    void press(KeyCodeType key) {
        screen.keyDown(key, viewTestNow);
        screen.keyPress(key, 0, viewTestNow);
        screen.keyUp(key, 0, viewTestNow);
    }

    ClockTimerService timers;
    TitleBarScreen screen;
    TitleBar* bar = nullptr;
};

TEST_F(TitleBarScreenTest, BackspacePressesTheDefaultButton) {
    bar->setLeftButtonKind(TitleBar::kKindBack, false);
    EXPECT_EQ(CommandState::kDisabled,
              screen.getCommandState(View::kCommandBack, View::kConditionBack, CommandManager::kTriggerKey));
    press(kKeyBackspace);
    EXPECT_TRUE(log.events.empty());

    bar->setRightButtonKind(TitleBar::kKindDone, true);
    press(kKeyBackspace);
    EXPECT_EQ((std::vector<std::string>{"right"}), log.events);
    EXPECT_FALSE(screen.isFinishing());
}

TEST_F(TitleBarScreenTest, OnlyAnEndingByTheFieldReportsTheTitle) {
    bar->layoutSubComponents();
    bar->beginTitleEditing(String("Sketch"));
    if (!bar->isEditing()) {
        // A field that cannot take the focus ends editing at once and reports nothing.
        EXPECT_EQ(nullptr, bar->getEditField());
        EXPECT_TRUE(log.events.empty());
        GTEST_SKIP() << "the edit field cannot take the focus here";
    }
    EditField* field = bar->getEditField();
    ASSERT_NE(nullptr, field);
    EXPECT_FALSE(bar->getTitleButton()->isVisible());
    EXPECT_EQ(bar->getTitleItem()->getWidth(), field->getWidth());

    bar->endTitleEditing();
    EXPECT_FALSE(bar->isEditing());
    EXPECT_EQ(nullptr, bar->getEditField());
    EXPECT_TRUE(bar->getTitleButton()->isVisible());

    bar->beginTitleEditing(String("Sketch"));
    ASSERT_TRUE(bar->isEditing());
    field = bar->getEditField();
    // Another text's ending is not the bar's.
    EditField other;
    bar->onEditableTextEndEditing(&other);
    EXPECT_TRUE(bar->isEditing());
    field->setText(String("Sketch 2"));
    bar->onEditableTextEndEditing(field);
    EXPECT_FALSE(bar->isEditing());
    EXPECT_EQ((std::vector<std::string>{"edited Sketch 2"}), log.events);
}

TEST_F(TitleBarScreenTest, WhileEditingTheTitleCountsAtLeast210) {
    // A bar 200 points wider than two Back buttons with a short title: centred while the
    // title counts its own width, not once it counts 210.
    bar->setTitle(String("A"));
    bar->setLeftButtonKind(TitleBar::kKindBack, false);
    bar->layoutSubComponents();
    const float wider = bar->getLeftItem()->getWidth();
    const float inner = 2.0f * wider + 200.0f;
    bar->setSize(inner + 8.0f, 44.0f, true);
    bar->layoutSubComponents();
    ASSERT_EQ(wider, bar->getLeftItem()->getWidth());
    ASSERT_GT(200.0f, textWidth(bar->getTitleButton()) + 44.0f);
    EXPECT_EQ(wider, bar->getRightItem()->getWidth());

    bar->beginTitleEditing(String("A"));
    if (!bar->isEditing()) {
        GTEST_SKIP() << "the edit field cannot take the focus here";
    }
    EXPECT_FLOAT_EQ(inner - wider - 210.0f, bar->getRightItem()->getWidth());
    bar->endTitleEditing();
    EXPECT_EQ(wider, bar->getRightItem()->getWidth());
}

TEST_F(TitleBarScreenTest, HoldingTheTitleHalfASecondIsALongPress) {
    bar->setTitle(String("Sketch"));
    bar->layoutSubComponents();
    for (double held : {0.49, 0.5}) {
        SCOPED_TRACE(held);
        log.events.clear();
        timers.advanceTo(viewTestNow + 10.0);
        const double start = viewTestNow;
        screen.beginPointers(batch({{1, 160, 22}}, start), start);
        timers.advanceTo(start + held);
        const bool longPress = held >= 0.5;
        EXPECT_EQ(longPress ? std::vector<std::string>{"longPress"} : std::vector<std::string>{}, log.events);
        screen.endPointers(batch({{1, 160, 22, 0}}, viewTestNow), viewTestNow);
        EXPECT_EQ(longPress ? std::vector<std::string>{"longPress"} : std::vector<std::string>{}, log.events);
    }
}

}  // namespace
}  // namespace brelo::test

namespace brelo::test {
namespace {

// A screen that hears its own title bar, as screens do.
class ListeningScreen : public TestScreen {
public:
    std::unique_ptr<Control> createTitleBarControl() override { return std::make_unique<TitleBar>(0, 0, 320, 44); }
    void onTitleBarRightButtonTap(TitleBar*) override { ++rightTaps; }
    int rightTaps = 0;
};

TEST_F(TitleBarTest, TheScreenThatMakesTheBarHearsIt) {
    ListeningScreen screen;
    screen.createTitleBar(nullptr);
    auto* bar = dynamic_cast<TitleBar*>(screen.getTitleBar());
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(static_cast<TitleBarEventListener*>(&screen), bar->getListener());
    bar->setRightButtonKind(TitleBar::kKindDone, true);
    bar->pressDefaultButton();
    EXPECT_EQ(1, screen.rightTaps);
    screen.removeTitleBar();
}

}  // namespace
}  // namespace brelo::test
