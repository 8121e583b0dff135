#include "brelo/ui/widget/NavigationBarControl.h"

#include <algorithm>
#include <string>
#include <utility>

#include "brelo/animation/FadeAnimation.h"
#include "brelo/animation/MoveAnimation.h"
#include "brelo/animation/MoveFadeAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/ui/widget/NavigationControl.h"

namespace brelo {

namespace {

Color navigationThemeColor(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

String numberText(int32_t number) { return number >= 0 ? String::fromUtf8Text(std::to_string(number)) : String(); }

std::unique_ptr<MoveAnimation> makeMove(Component* target, Vector from, Vector to, int32_t id) {
    auto move = std::make_unique<MoveAnimation>(target->getWeak<Component>(), NavigationBarControl::kDuration);
    move->startPosition = from;
    move->endPosition = to;
    move->setId(id);
    return move;
}

std::unique_ptr<MoveFadeAnimation> makeMoveFade(Component* target, Vector from, Vector to, float fromAlpha,
                                                float toAlpha, int32_t id) {
    auto both = std::make_unique<MoveFadeAnimation>(target->getWeak<Component>(), NavigationBarControl::kDuration);
    both->setStartPosition(from);
    both->setEndPosition(to);
    both->setStartAlpha(fromAlpha);
    both->setEndAlpha(toAlpha);
    both->setId(id);
    return both;
}

std::unique_ptr<FadeAnimation> makeFade(Component* target, float from, float to, int32_t id) {
    auto fade = std::make_unique<FadeAnimation>(target->getWeak<Component>(), NavigationBarControl::kDuration);
    fade->startAlpha = from;
    fade->endAlpha = to;
    fade->setId(id);
    return fade;
}

}  // namespace

NavigationBarControl::NavigationBarControl(float width, NavigationControl* owner)
    : ScrollableControl(0.0f, 0.0f, width, kHeight), owner(owner) {
    Control::setBackgroundColor(Color());
    auto title = makeTitleLabel(String());
    titleLabel = title.get();
    addChild(std::move(title));
    auto number = makeNumberLabel(-1);
    numberLabel = number.get();
    addChild(std::move(number));

    auto back = std::make_unique<Button>();
    backButton = back.get();
    backButton->setSize(kBackButtonWidth, SpriteManager::getSpriteSizeOf(kBackSprite).y, false);
    backButton->setButtonType(Button::kTypeImage);
    backButton->setImage(kBackSprite, navigationThemeColor(kThemeTextColor));
    backButton->setPressedImageSpriteId(kBackSprite);
    backButton->setPressedImageColor(Color(0xc0, 0xc0, 0xc0, 0xff));
    backButton->setContentPosition(Button::kPositionLeft);
    backButton->setIsStretchImage(false);
    backButton->setVisible(false, false);
    backButton->setEventListener(this);
    addChild(std::move(back));

    setScrollContentSize(width, kHeight);
    setIsScrollEnabled(false);
}

NavigationBarControl::~NavigationBarControl() {
    // Animations still listed with the manager must not call back into a dead bar.
    if (runningManager != nullptr) {
        for (Animation* animation : running) {
            if (runningManager->contains(animation)) {
                animation->setListener(nullptr);
            }
        }
    }
}

std::unique_ptr<Label> NavigationBarControl::makeTitleLabel(const String& title) const {
    auto label = std::make_unique<Label>(title, kTitleFontSize);
    label->setFontName(TextControlBase::getDefaultBoldFontName());
    label->setTextColor(navigationThemeColor(kThemeTextColor));
    label->setHorizontalAlignment(TextControlBase::kHorizontalAlignmentLeft);
    label->setVerticalAlignment(TextControlBase::kVerticalAlignmentMiddle);
    label->setPadding(kSideLeft, ThemeValueTable::getInstance()->getFloat(kThemeLabelPadding));
    return label;
}

std::unique_ptr<Label> NavigationBarControl::makeNumberLabel(int32_t number) const {
    auto label = std::make_unique<Label>(numberText(number), kNumberFontSize);
    label->setTextColor(navigationThemeColor(kThemeTextColor));
    label->setHorizontalAlignment(TextControlBase::kHorizontalAlignmentRight);
    label->setVerticalAlignment(TextControlBase::kVerticalAlignmentMiddle);
    label->setPadding(kSideRight, ThemeValueTable::getInstance()->getFloat(kThemeLabelPadding));
    return label;
}

float NavigationBarControl::labelInset() const { return SpriteManager::getSpriteSizeOf(kInsetSprite).x; }

void NavigationBarControl::layoutSubComponents() {
    ScrollableControl::layoutSubComponents();
    backButton->setPosition(0.0f, (getHeight() - backButton->getHeight()) * 0.5f, true);
    const float inset = backButton->isVisible() ? labelInset() : 0.0f;
    for (Label* label : {titleLabel, numberLabel}) {
        label->setPosition(inset, 0.0f, true);
        label->setSize(getWidth() - inset, getHeight(), true);
    }
    setNeedsLayout(false);
}

void NavigationBarControl::setTitle(String title) { titleLabel->setText(std::move(title)); }

void NavigationBarControl::setNumber(int32_t number) { numberLabel->setText(numberText(number)); }

void NavigationBarControl::runAnimation(AnimationManager* manager, std::unique_ptr<Animation> animation) {
    animation->setListener(this);
    running.push_back(animation.get());
    ++expectedCount;
    manager->startAnimation(std::move(animation));
}

void NavigationBarControl::removeLabel(Label*& label) {
    if (label == nullptr) {
        return;
    }
    Label* gone = label;
    label = nullptr;
    std::unique_ptr<Component> removed = removeChild(static_cast<Component*>(gone));
}

void NavigationBarControl::pushTitle(String title, bool animated, int32_t number) {
    finishTransition();
    AnimationManager* manager = getAnimationManager();
    if (animated && manager == nullptr) {
        return;
    }
    const float inset = labelInset();
    auto newTitle = makeTitleLabel(title);
    newTitle->setPosition(inset, titleLabel->getY(), false);
    newTitle->setSize(getWidth() - inset, titleLabel->getHeight(), false);
    auto newNumber = makeNumberLabel(number);
    newNumber->setPosition(inset, numberLabel->getY(), false);
    newNumber->setSize(getWidth() - inset, numberLabel->getHeight(), false);
    Label* incomingTitle = static_cast<Label*>(addChild(std::move(newTitle)).get());
    Label* incomingNumber = static_cast<Label*>(addChild(std::move(newNumber)).get());

    if (!animated) {
        removeLabel(titleLabel);
        removeLabel(numberLabel);
        titleLabel = incomingTitle;
        numberLabel = incomingNumber;
        backButton->setVisible(true, true);
        backButton->setAlpha(1.0f);
        return;
    }

    runningManager = manager;
    finishedCount = 0;
    expectedCount = 0;
    hideBackButtonAtEnd = false;
    outgoingTitleLabel = titleLabel;
    outgoingNumberLabel = numberLabel;
    const float width = getWidth();
    const Vector titleAt = incomingTitle->getPosition();
    const Vector numberAt = incomingNumber->getPosition();
    runAnimation(manager, makeMove(incomingTitle, Vector(width, titleAt.y), titleAt, kPushTitleId));
    runAnimation(manager, makeMoveFade(outgoingTitleLabel, outgoingTitleLabel->getPosition(),
                                         Vector(-outgoingTitleLabel->getWidth(), outgoingTitleLabel->getY()), 1.0f,
                                         0.0f, kPushTitleId));
    runAnimation(manager, makeMove(incomingNumber, Vector(width, numberAt.y), numberAt, kNumberId));
    runAnimation(manager, makeMoveFade(outgoingNumberLabel, outgoingNumberLabel->getPosition(),
                                         Vector(-outgoingNumberLabel->getWidth(), outgoingNumberLabel->getY()), 1.0f,
                                         0.0f, kNumberId));
    titleLabel = incomingTitle;
    numberLabel = incomingNumber;
    if (!backButton->isVisible()) {
        backButton->setVisible(true, true);
        runAnimation(manager, makeFade(backButton, 0.0f, 1.0f, kPushTitleId));
    }
}

void NavigationBarControl::popTitle(String title, bool isRoot, int32_t number) {
    finishTransition();
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        return;
    }
    const float inset = isRoot ? 0.0f : labelInset();
    auto newTitle = makeTitleLabel(title);
    newTitle->setPosition(inset, titleLabel->getY(), false);
    newTitle->setSize(getWidth() - inset, titleLabel->getHeight(), false);
    auto newNumber = makeNumberLabel(number);
    newNumber->setPosition(inset, numberLabel->getY(), false);
    newNumber->setSize(getWidth() - inset, numberLabel->getHeight(), false);
    Label* incomingTitle = static_cast<Label*>(addChild(std::move(newTitle)).get());
    Label* incomingNumber = static_cast<Label*>(addChild(std::move(newNumber)).get());

    runningManager = manager;
    finishedCount = 0;
    expectedCount = 0;
    outgoingTitleLabel = titleLabel;
    outgoingNumberLabel = numberLabel;
    const float width = getWidth();
    const Vector titleAt = incomingTitle->getPosition();
    const Vector numberAt = incomingNumber->getPosition();
    runAnimation(manager, makeMoveFade(incomingTitle, Vector(-incomingTitle->getWidth(), titleAt.y), titleAt, 0.0f,
                                         1.0f, kPopTitleId));
    // The number's move and fade report under their own ids.
    auto numberGroup = makeMoveFade(incomingNumber, Vector(-incomingNumber->getWidth(), numberAt.y), numberAt, 0.0f,
                                    1.0f, kPopNumberId);
    runAnimation(manager, std::move(numberGroup));
    runAnimation(manager, makeMove(outgoingTitleLabel, outgoingTitleLabel->getPosition(),
                                     Vector(width, outgoingTitleLabel->getY()), kPopTitleId));
    runAnimation(manager, makeMove(outgoingNumberLabel, outgoingNumberLabel->getPosition(),
                                     Vector(width, outgoingNumberLabel->getY()), kPopNumberId));
    titleLabel = incomingTitle;
    numberLabel = incomingNumber;
    hideBackButtonAtEnd = isRoot;
    if (isRoot) {
        runAnimation(manager, makeFade(backButton, 1.0f, 0.0f, kPopTitleId));
    }
}

void NavigationBarControl::onAnimationEnded(Animation* animation) {
    ScrollableControl::onAnimationEnded(animation);
    auto found = std::find(running.begin(), running.end(), animation);
    if (found == running.end()) {
        return;
    }
    running.erase(found);
    const int32_t id = animation->getId();
    if (id < kPopTitleId || id > kNumberId) {
        return;
    }
    ++finishedCount;
    if (finishedCount >= expectedCount) {
        endTransition();
    }
}

void NavigationBarControl::endTransition() {
    removeLabel(outgoingTitleLabel);
    removeLabel(outgoingNumberLabel);
    if (hideBackButtonAtEnd) {
        backButton->setVisible(false, true);
        hideBackButtonAtEnd = false;
    }
    finishedCount = 0;
    expectedCount = 0;
    setNeedsLayout(true);
}

void NavigationBarControl::finishTransition() {
    if (runningManager != nullptr) {
        // Stopping reports the end, which takes the animation off the list.
        const std::vector<Animation*> stopping = running;
        for (Animation* animation : stopping) {
            if (runningManager->contains(animation) && animation->isRunning()) {
                runningManager->stopAnimation(animation);
            }
        }
    }
    running.clear();
    if (outgoingTitleLabel != nullptr || outgoingNumberLabel != nullptr || expectedCount > 0) {
        endTransition();
    }
}

void NavigationBarControl::onButtonTap(ButtonBase* button, const PointerPosition& position) {
    if (button == backButton && owner != nullptr) {
        owner->popHolder();
    }
}

}  // namespace brelo
