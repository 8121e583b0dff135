#include "veskpaint/title/TitleTutorialTool.h"

#include <memory>
#include <vector>

#include "brelo/component/Component.h"
#include "brelo/ui/control/ButtonBase.h"
#include "brelo/ui/view/CommandKeybindInfo.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/KeyCodeType.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/view/ViewWindow.h"
#include "brelo/ui/window/MessagePopupWindow.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/title/TitleView.h"

namespace veskpaint {

namespace {

// The platform's hardware Back key.
constexpr int32_t kKeyBack = 225;

const std::vector<brelo::CommandKeybindInfo>& tutorialCommands() {
    static const std::vector<brelo::CommandKeybindInfo> table{
        {brelo::View::kCommandCancel, brelo::String(U"Close"), {brelo::kKeyEsc, brelo::kKeyBackspace, kKeyBack},
         {TitleTutorialTool::kTipCondition}},
        {brelo::View::kCommandDone, brelo::String(U"Close"), {brelo::kKeyEnter}, {TitleTutorialTool::kTipCondition}},
    };
    return table;
}

}  // namespace

TitleTutorialTool::TitleTutorialTool(TitleView* view) : titleView(view) {}

TitleTutorialTool::~TitleTutorialTool() {
    unregisterTutorialCommands();
}

void TitleTutorialTool::updateTutorialTip(brelo::Component* anchor) {
    bool allowed = false;
    if (titleView != nullptr) {
        if (tutorialTipWindow == nullptr || tutorialTipWindow->isClosing()) {
            allowed = !titleView->hasOpenWindow(nullptr);
        } else {
            allowed = !titleView->hasWindowOtherThan(tutorialTipWindow);
        }
    }
    if (!allowed) {
        // Another window took the screen: the tip goes without counting as seen.
        removeTip();
        return;
    }
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    if (configuration->getTipsFlag2(kTitleTipSeen)) {
        return;
    }
    if (configuration->getTipsFlag2(kGalleryTipSeen)) {
        configuration->setTipsFlag2(kTitleTipSeen, true);
        configuration->saveWithoutThrowing(false);
        return;
    }
    showTutorialTip(true, anchor);
}

void TitleTutorialTool::showTutorialTip(bool create, brelo::Component* anchor) {
    if (create && tutorialTipWindow == nullptr && titleView != nullptr) {
        auto window = std::make_unique<brelo::MessagePopupWindow>(
            titleView, anchor, kTipWidth, brelo::StringUtil::localize(brelo::String(U"Title_Tutorial")), kOkButtonId,
            this, kArrowDirection, false);
        window->setTag(kTipWindowId);
        window->updateLayout();
        tutorialTipWindow = window.get();
        titleView->openWindow(std::move(window), brelo::ViewWindow::kShowFade);
        registerTutorialCommands();
        return;
    }
    if (tutorialTipWindow != nullptr) {
        tutorialTipWindow->setAnchor(anchor, kArrowDirection, false);
    }
}

void TitleTutorialTool::closeTutorialTip(bool markAsSeen) {
    if (markAsSeen) {
        ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
        configuration->setTipsFlag2(kTitleTipSeen, true);
        configuration->saveWithoutThrowing(false);
    }
    removeTip();
}

void TitleTutorialTool::removeTip() {
    if (tutorialTipWindow == nullptr) {
        return;
    }
    brelo::MessagePopupWindow* window = tutorialTipWindow;
    tutorialTipWindow = nullptr;
    // It fades out where it stands, even when the button moves meanwhile.
    window->releaseAnchorComponent();
    std::unique_ptr<brelo::ViewWindow> closed = window->close(true);
    unregisterTutorialCommands();
}

bool TitleTutorialTool::isTutorialTipShowing() const {
    return tutorialTipWindow != nullptr && !tutorialTipWindow->isClosing();
}

void TitleTutorialTool::registerTutorialCommands() {
    if (titleView == nullptr || titleView->getCommandManager() == nullptr) {
        return;
    }
    const std::vector<brelo::CommandKeybindInfo>& table = tutorialCommands();
    titleView->getCommandManager()->registerCommands(table.data(), static_cast<int>(table.size()), this);
}

void TitleTutorialTool::unregisterTutorialCommands() {
    if (titleView != nullptr && titleView->getCommandManager() != nullptr) {
        titleView->getCommandManager()->unregisterCommands(this);
    }
}

void TitleTutorialTool::onButtonTap(brelo::ButtonBase* button, const brelo::PointerPosition& position) {
    if (button == nullptr || button->getTag() != kOkButtonId || titleView == nullptr ||
        titleView->getCommandManager() == nullptr) {
        return;
    }
    titleView->getCommandManager()->executeCommandForCondition(brelo::View::kCommandDone, kTipCondition, 0);
}

bool TitleTutorialTool::isOwnCommand(brelo::CommandManager* manager, int commandId, int condition) const {
    return titleView != nullptr && manager != nullptr && manager == titleView->getCommandManager() &&
           (commandId == brelo::View::kCommandDone || commandId == brelo::View::kCommandCancel) &&
           condition == kTipCondition;
}

brelo::CommandState TitleTutorialTool::getCommandState(brelo::CommandManager* manager, int commandId, int condition,
                                                       int trigger) {
    brelo::CommandState state;
    if (!isOwnCommand(manager, commandId, condition)) {
        return state;
    }
    state.state = titleView->isCommandAllowed(commandId, condition, trigger) && isTutorialTipShowing()
                      ? brelo::CommandState::kRunnable
                      : brelo::CommandState::kDisabled;
    return state;
}

void TitleTutorialTool::onCommand(brelo::CommandManager* manager, int commandId, int condition, int trigger) {
    if (isOwnCommand(manager, commandId, condition) &&
        getCommandState(manager, commandId, condition, trigger).state == brelo::CommandState::kRunnable) {
        closeTutorialTip(true);
    }
}

}  // namespace veskpaint
