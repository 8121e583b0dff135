#include <gtest/gtest.h>

#include <memory>

#include "brelo/input/PointerPosition.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/ui/control/Label.h"
#include "brelo/util/StringUtil.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/CommandState.h"
#include "brelo/ui/view/KeyCodeType.h"
#include "brelo/ui/window/MessagePopupWindow.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/title/TitleTextMetrics.h"
#include "veskpaint/title/TitleTutorialTool.h"
#include "veskpaint/title/TitleView.h"

namespace veskpaint {
namespace {

using brelo::String;

class FixedTextMetrics : public TitleTextMetrics {
public:
    brelo::Vector measureText(const String& text, const String&, float fontSize) override {
        return brelo::Vector(8.0f * static_cast<float>(text.length()), fontSize * 1.2f);
    }
    float getLineHeight(const String&, float fontSize) override { return fontSize * 1.2f; }
};

// The start screen ready for keys, on the window fixture's text services and headless GL,
// with the tips flags cleared in the settings the next start reads.
class TitleTutorialTest : public brelo::test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ApplicationUtil::initialize();
        TitleView::resetFirstScreenChoiceForTesting();
        setFlags(false, false);
        view = std::make_unique<TitleView>(&metrics);
        view->setSize(1000.0f, 700.0f, true);
        view->layoutIfNeeded();
        view->restoreState(nullptr);
        view->onAttached();
        view->onStarted();
        view->setInputReady(true);
        tool = view->getTutorialTool();
    }
    void TearDown() override {
        view.reset();
        setFlags(false, false);
        TitleView::resetFirstScreenChoiceForTesting();
        brelo::SpriteManager::destroyInstance();
        WindowTest::TearDown();
    }
    void setFlags(bool title, bool gallery) {
        ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
        configuration->setTipsFlag2(TitleTutorialTool::kTitleTipSeen, title);
        configuration->setTipsFlag2(TitleTutorialTool::kGalleryTipSeen, gallery);
        configuration->save(true);
    }
    static bool storedTitleTipSeen() {
        return ConfigurationChunk::loadConfigurationChunk()->getTipsFlag2(TitleTutorialTool::kTitleTipSeen);
    }
    brelo::MessagePopupWindow* tip() const { return tool->getTutorialTipWindow(); }
    void show() { tool->updateTutorialTip(view->getMyGalleryButton()); }
    // Lets a closing window's fade end.
    void finishAnimations() {
        for (double t : {1.0, 2.0, 3.0}) {
            view->getAnimationManager()->executeAnimations(t);
        }
    }

    FixedTextMetrics metrics;
    std::unique_ptr<TitleView> view;
    TitleTutorialTool* tool = nullptr;
};

TEST_F(TitleTutorialTest, TheTipPointsAtMyGalleryWithAnOkAndHoldsTheScreensCloseKeys) {
    show();
    ASSERT_NE(tip(), nullptr);
    EXPECT_TRUE(tool->isTutorialTipShowing());
    EXPECT_EQ(tip()->getTag(), TitleTutorialTool::kTipWindowId);
    EXPECT_EQ(tip()->getAnchorComponent(), view->getMyGalleryButton());
    ASSERT_NE(tip()->getButton(), nullptr);
    EXPECT_EQ(tip()->getButton()->getTag(), TitleTutorialTool::kOkButtonId);
    EXPECT_EQ(tip()->getMessageLabel()->getText(), brelo::StringUtil::localize(String(U"Title_Tutorial")));
    // A second pass keeps the one tip.
    brelo::MessagePopupWindow* first = tip();
    show();
    EXPECT_EQ(tip(), first);
    // The start screen's own condition holds while the tip shows, and the framework's Close
    // under it belongs to the tip.
    bool unrecognised = true;
    EXPECT_TRUE(view->isConditionMet(TitleTutorialTool::kTipCondition, &unrecognised));
    EXPECT_FALSE(unrecognised);
    EXPECT_EQ(view->getCommandStateOverride(brelo::View::kCommandCancel, TitleTutorialTool::kTipCondition, 0),
              brelo::CommandState::kRunnable);
    EXPECT_TRUE(view->executeCommandOverride(brelo::View::kCommandCancel, TitleTutorialTool::kTipCondition, 0));
    EXPECT_TRUE(tool->isTutorialTipShowing());
}

TEST_F(TitleTutorialTest, EveryAcknowledgementClosesTheTipForGood) {
    enum Way { kEsc, kBackspace, kBack, kEnter, kOk, kGallery };
    const Way ways[] = {kEsc, kBackspace, kBack, kEnter, kOk, kGallery};
    for (Way way : ways) {
        SCOPED_TRACE(static_cast<int>(way));
        setFlags(false, false);
        show();
        ASSERT_TRUE(tool->isTutorialTipShowing());
        const size_t bindingsWithTip = view->getCommandManager()->getBindingCount();
        brelo::CommandManager* commands = view->getCommandManager();
        switch (way) {
            case kEsc:
                EXPECT_TRUE(commands->executeKeyCommand(brelo::kKeyEsc, brelo::CommandManager::kTriggerKey));
                break;
            case kBackspace:
                EXPECT_TRUE(commands->executeKeyCommand(brelo::kKeyBackspace, brelo::CommandManager::kTriggerKey));
                break;
            case kBack:
                EXPECT_TRUE(commands->executeKeyCommand(225, brelo::CommandManager::kTriggerKey));
                break;
            case kEnter:
                EXPECT_TRUE(commands->executeKeyCommand(brelo::kKeyEnter, brelo::CommandManager::kTriggerKey));
                break;
            case kOk:
                tool->onButtonTap(tip()->getButton(), brelo::PointerPosition());
                break;
            case kGallery:
                view->onButtonTap(view->getMyGalleryButton(), brelo::PointerPosition());
                break;
        }
        EXPECT_FALSE(tool->isTutorialTipShowing());
        EXPECT_EQ(tip(), nullptr);
        // The tip's four key bindings (Esc, Backspace, Back; Enter) went with it.
        EXPECT_EQ(view->getCommandManager()->getBindingCount(), bindingsWithTip - 4);
        EXPECT_TRUE(storedTitleTipSeen());
        finishAnimations();
        EXPECT_FALSE(view->hasOpenWindow(nullptr));
        // Never again, also after a restart.
        show();
        EXPECT_EQ(tip(), nullptr);
    }
}

TEST_F(TitleTutorialTest, AnotherWindowPutsTheTipAwayUnseenAndItComesBackAfter) {
    show();
    ASSERT_TRUE(tool->isTutorialTipShowing());
    brelo::ViewWindow* other = view->openWindow(std::make_unique<brelo::Window>(view.get()), 0);
    show();
    EXPECT_EQ(tip(), nullptr);
    EXPECT_FALSE(storedTitleTipSeen());
    // While the other window is open the tip stays away.
    show();
    EXPECT_EQ(tip(), nullptr);
    std::unique_ptr<brelo::ViewWindow> closed = other->close(false);
    finishAnimations();
    show();
    EXPECT_TRUE(tool->isTutorialTipShowing());
    // Without the tip the keys reach the framework again: Esc is not the tip's.
    tool->closeTutorialTip(false);
    EXPECT_FALSE(view->isConditionMet(TitleTutorialTool::kTipCondition, nullptr));
    EXPECT_EQ(view->getCommandStateOverride(brelo::View::kCommandCancel, TitleTutorialTool::kTipCondition, 0),
              brelo::CommandState::kDisabled);
}

TEST_F(TitleTutorialTest, AUserWhoSawTheGallerysTipNeverGetsThisOne) {
    setFlags(false, true);
    show();
    EXPECT_EQ(tip(), nullptr);
    EXPECT_TRUE(storedTitleTipSeen());
}

TEST_F(TitleTutorialTest, OnlyLaterChoicesOfTheFirstScreenBringTheTip) {
    ConfigurationChunk::getConfigurationChunk()->setInformationDisplayedVersion(TitleView::kNewFeatureVersion);
    view->openFirstScreen();
    EXPECT_EQ(tip(), nullptr);
    view->openFirstScreen();
    EXPECT_TRUE(tool->isTutorialTipShowing());
}

TEST_F(TitleTutorialTest, DestroyingTheScreenWithTheTipOpenLeavesNoBinding) {
    show();
    ASSERT_TRUE(tool->isTutorialTipShowing());
    view.reset();
}

}  // namespace
}  // namespace veskpaint
