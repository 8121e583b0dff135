#include "brelo/ui/window/WaitIndicatorWindow.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <cmath>
#include <utility>

#include "brelo/animation/FadeAnimation.h"
#include "brelo/animation/MoveAnimation.h"
#include "brelo/component/Animation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/engine/Timer.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/LayoutAlignment.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/ProgressBar.h"
#include "brelo/ui/control/WaitIndicator.h"
#include "brelo/ui/layout/LayoutInfo.h"
#include "brelo/ui/layout/VerticalLayout.h"
#include "brelo/ui/layout/VerticalLayoutInfo.h"
#include "brelo/ui/view/View.h"

namespace brelo {

namespace {

constexpr int kThemeMargin = 100009;
constexpr int kThemeGap = 100010;
const Color kPaneWhite(255, 255, 255, 255);
const Color kCancelTextColor(76, 181, 255, 255);
constexpr float kMessageFontSize = 14.0f;
constexpr float kCancelTextSize = 18.0f;

float themeMargin() {
    return ThemeValueTable::getInstance()->getFloat(kThemeMargin);
}

float themeGap() {
    return ThemeValueTable::getInstance()->getFloat(kThemeGap);
}

std::unique_ptr<VerticalLayoutInfo> topInfo() {
    auto info = std::make_unique<VerticalLayoutInfo>();
    info->setAlignment(static_cast<int32_t>(LayoutAlignment::Top));
    return info;
}

bool onMainThread() {
    return !ThreadManager::hasMainThread() || ThreadManager::isMainThread();
}

// The windows a worker may still post to, and the texts workers posted that no task has
// applied yet. One lock for both, so that a window's end and a worker's post never cross.
std::mutex& registryLock() {
    static std::mutex lock;
    return lock;
}

std::unordered_set<const void*>& liveWindows() {
    static std::unordered_set<const void*> windows;
    return windows;
}

std::unordered_multimap<const void*, String*>& postedTexts() {
    static std::unordered_multimap<const void*, String*> texts;
    return texts;
}

bool isTextTask(int code) {
    return code == WaitIndicatorWindow::kTaskMessage || code == WaitIndicatorWindow::kTaskCancelText;
}

}  // namespace

// The pane.

WaitIndicatorWindow::IndicatorPane::IndicatorPane(ButtonBaseEventListener* listener) : buttonListener(listener) {
    const float m = themeMargin();
    setPadding(kPanePadding);
    const float corner = SpriteManager::getInstance()->getSpriteWidth(kPaneSprite);
    auto frame = std::make_unique<NinePatchControl>(kPaneSprite, corner);
    frame->setPosition(Vector(-kPanePadding, -kPanePadding), false);
    background = frame.get();
    addChild(std::move(frame));
    auto layout = std::make_unique<VerticalLayout>();
    contentLayout = layout.get();
    addChild(std::move(layout));

    auto turning = std::make_unique<WaitIndicator>();
    turning->setColor(kPaneWhite);
    spinner = turning.get();
    auto spinnerInfo = topInfo();
    spinnerInfo->setSize(Vector(kSpinnerSize, kSpinnerSize));
    spinnerInfo->setMargins(m, m + kSpinnerSideExtra, m, m + kSpinnerSideExtra);
    contentLayout->addChild(std::move(turning), std::move(spinnerInfo));

    auto label = std::make_unique<Label>();
    label->setLabelType(Label::kLabelTypeNormal);
    label->setFontSize(kMessageFontSize);
    label->setTextColor(kPaneWhite);
    label->setHorizontalAlignment(Label::kHorizontalAlignmentCenter);
    label->setVisible(false, true);
    label->setWidth(kContentWidth, false);
    messageLabel = label.get();
    auto messageInfo = topInfo();
    messageInfo->setMargins(0.0f, m, m, m);
    contentLayout->addChild(std::move(label), std::move(messageInfo));

    auto bar = std::make_unique<ProgressBar>();
    bar->setVisible(false, true);
    bar->setWidth(kContentWidth, false);
    progressBar = bar.get();
    auto barInfo = topInfo();
    barInfo->setHeight(kProgressHeight);
    barInfo->setMargins(0.0f, m, m, m);
    contentLayout->addChild(std::move(bar), std::move(barInfo));

    auto cancel = std::make_unique<Button>();
    cancel->setButtonType(Button::kTypeText);
    cancel->setColorScheme(Button::kSchemeCustom);
    cancel->setTextColor(kCancelTextColor);
    cancel->setPressedTextColor(kCancelTextColor);
    cancel->setFontSize(kCancelTextSize);
    cancel->setSize(kContentWidth, kCancelHeight, false);
    cancel->setVisible(false, true);
    cancel->setEventListener(buttonListener);
    cancelButton = cancel.get();
    auto cancelInfo = topInfo();
    cancelInfo->setMargins(0.0f, m, m, m);
    contentLayout->addChild(std::move(cancel), std::move(cancelInfo));
}

WaitIndicatorWindow::IndicatorPane::~IndicatorPane() = default;

void WaitIndicatorWindow::IndicatorPane::setBottomMargin(Component* child, float value) {
    if (LayoutInfo* info = contentLayout->getLayoutInfo(child)) {
        info->setMargin(LayoutInfo::kMarginBottom, value);
    }
}

void WaitIndicatorWindow::IndicatorPane::updateSize() {
    const float m = themeMargin();
    const float s = themeGap();
    float width = 2.0f * m + kContentWidth;
    float height = m + kSpinnerSize + s;
    float extra = 0.0f;
    if (messageLabel->isVisible()) {
        extra = messageLabel->getHeight() + s;
        setBottomMargin(spinner, s);
    }
    if (progressBar->isVisible()) {
        extra += s + kProgressHeight;
        setBottomMargin(spinner, s);
        setBottomMargin(messageLabel, s);
    }
    if (cancelButton->isVisible()) {
        extra += s + kCancelHeight;
        setBottomMargin(spinner, s);
        setBottomMargin(messageLabel, s);
        setBottomMargin(progressBar, s);
    }
    height += (m - s) + extra;
    width += std::max(messageLabel->getWidth() - kContentWidth, 0.0f) + 2.0f * kPanePadding;
    height += 2.0f * kPanePadding;
    setSize(Vector(width, height), true);
    setNeedsLayout(true);
    contentLayout->setNeedsLayout(true);
}

void WaitIndicatorWindow::IndicatorPane::fitMessage(float usableWidth) {
    const float textWidth = messageLabel->getTextWidth();
    if (textWidth <= kContentWidth) {
        messageLabel->setHeight(kLineHeight, true);
        return;
    }
    const float available = usableWidth - 2.0f * themeMargin();
    float width = textWidth;
    float height = kLineHeight;
    if (available <= 0.0f) {
        // A view too narrow for any line keeps the message on one line.
        width = kContentWidth;
    } else if (textWidth > available) {
        messageLabel->setLabelType(Label::kLabelTypeLineBreak);
        height = (std::floor(textWidth / available) + 1.0f) * kLineHeight;
        width = available;
    }
    messageLabel->setWidth(width, true);
    messageLabel->setHeight(height, true);
    if (progressBar->isVisible()) {
        progressBar->setWidth(width, true);
    }
    if (cancelButton->isVisible()) {
        cancelButton->setWidth(width, true);
    }
}

void WaitIndicatorWindow::IndicatorPane::layoutSubComponents() {
    contentLayout->setSize(getSize() - Vector(2.0f * kPanePadding, 2.0f * kPanePadding), true);
    background->setSize(getSize(), true);
    Control::layoutSubComponents();
    setNeedsLayout(false);
}

// The window.

WaitIndicatorWindow::WaitIndicatorWindow(View* view) : AbsWindow(view) {
    setCloseAnimationType(kAnimationFade);
    setFlag(kFlagOutsideTouch, false);
    setFlag(kFlagModal, true);
    {
        std::lock_guard<std::mutex> guard(registryLock());
        liveWindows().insert(this);
    }
    appearTimer = std::make_unique<Timer>(0.0, false);
    appearTimer->listener = getWeak<TimerEventListener>();
    appearAnimationType = 0;
    updateLayout();
    auto layout = std::make_unique<VerticalLayout>();
    outerLayout = layout.get();
    addChild(std::move(layout));
    auto made = std::make_unique<IndicatorPane>(this);
    made->updateSize();
    made->setVisible(false, true);
    pane = made.get();
    auto info = topInfo();
    info->setLayoutFlag(LayoutInfo::kLayoutWhenInvisible, true);
    outerLayout->addChild(std::move(made), std::move(info));
}

WaitIndicatorWindow::~WaitIndicatorWindow() {
    // From here on workers' setters are dropped.
    {
        std::lock_guard<std::mutex> guard(registryLock());
        liveWindows().erase(this);
    }
    if (ThreadManager::isInitialized()) {
        ThreadManager::getInstance()->cancelAllMainThreadTasks(this);
    }
    // Texts of withdrawn tasks travel as heap copies that no task will free now.
    std::vector<String*> left;
    {
        std::lock_guard<std::mutex> guard(registryLock());
        auto [first, last] = postedTexts().equal_range(this);
        for (auto it = first; it != last; ++it) {
            left.push_back(it->second);
        }
        postedTexts().erase(first, last);
    }
    for (String* text : left) {
        delete text;
    }
    if (appearTimer) {
        appearTimer->stop();
    }
}

Weak<WaitIndicatorWindow> WaitIndicatorWindow::show(View* view, bool delayed) {
    if (view == nullptr) {
        return {};
    }
    auto* window = dynamic_cast<WaitIndicatorWindow*>(view->showWaitIndicator(delayed));
    return window != nullptr ? window->getWeak<WaitIndicatorWindow>() : Weak<WaitIndicatorWindow>();
}

void WaitIndicatorWindow::closeAndReset(Weak<WaitIndicatorWindow>& window) {
    if (WaitIndicatorWindow* alive = window.get()) {
        if (View* view = alive->getScreen()) {
            view->closeWaitIndicator(alive, true);
        }
    }
    window = Weak<WaitIndicatorWindow>();
}

void WaitIndicatorWindow::closeAndRelease(Weak<WaitIndicatorWindow>& window) {
    closeAndReset(window);
}

// Setters.

void WaitIndicatorWindow::setMessage(const String& text) {
    apply(kTaskMessage, new String(text));
}

void WaitIndicatorWindow::setIsShowMessage(bool value) {
    apply(kTaskShowMessage, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

void WaitIndicatorWindow::setProgressBarMinValue(int value) {
    apply(kTaskProgressMin, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

void WaitIndicatorWindow::setProgressBarMaxValue(int value) {
    apply(kTaskProgressMax, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

void WaitIndicatorWindow::setProgressBarValue(int value) {
    apply(kTaskProgressValue, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

void WaitIndicatorWindow::setIsShowProgressBar(bool value) {
    apply(kTaskShowProgress, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

void WaitIndicatorWindow::stepProgressBar() {
    apply(kTaskStepProgress, nullptr);
}

void WaitIndicatorWindow::addProgressBarValue(int value) {
    apply(kTaskAddProgress, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

void WaitIndicatorWindow::setCancelButtonText(const String& text) {
    apply(kTaskCancelText, new String(text));
}

void WaitIndicatorWindow::setIsShowCancelButton(bool value) {
    apply(kTaskShowCancel, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

void WaitIndicatorWindow::setIsCancelButtonEnabled(bool value) {
    apply(kTaskCancelEnabled, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

void WaitIndicatorWindow::apply(int code, void* parameter) {
    if (onMainThread()) {
        applyNow(code, parameter);
        deleteParameter(code, parameter);
        return;
    }
    // Nothing of the window is touched before it is known to be alive.
    std::unique_lock<std::mutex> guard(registryLock());
    if (liveWindows().count(this) == 0 || !ThreadManager::isInitialized()) {
        guard.unlock();
        deleteParameter(code, parameter);
        return;
    }
    if (isTextTask(code)) {
        postedTexts().emplace(this, static_cast<String*>(parameter));
    }
    if (!ThreadManager::getInstance()->dispatchMainThreadTask(this, code, parameter, false, false)) {
        guard.unlock();
        forgetText(code, parameter);
    }
}

void WaitIndicatorWindow::forgetText(int code, void* parameter) {
    if (!isTextTask(code)) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(registryLock());
        auto [first, last] = postedTexts().equal_range(this);
        for (auto it = first; it != last; ++it) {
            if (it->second == parameter) {
                postedTexts().erase(it);
                break;
            }
        }
    }
    deleteParameter(code, parameter);
}

void WaitIndicatorWindow::deleteParameter(int code, void* parameter) {
    if (isTextTask(code)) {
        delete static_cast<String*>(parameter);
    }
}

void WaitIndicatorWindow::runTask(int code, void* parameter) {
    if (!onMainThread()) {
        if (ThreadManager::isInitialized() &&
            ThreadManager::getInstance()->dispatchMainThreadTask(this, code, parameter, false, false)) {
            return;
        }
        forgetText(code, parameter);
        return;
    }
    applyNow(code, parameter);
    forgetText(code, parameter);
}

void WaitIndicatorWindow::applyNow(int code, void* parameter) {
    const auto flag = [parameter] { return reinterpret_cast<intptr_t>(parameter) != 0; };
    const auto number = [parameter] { return static_cast<int>(reinterpret_cast<intptr_t>(parameter)); };
    Label* message = pane->getMessageLabel();
    ProgressBar* bar = pane->getProgressBar();
    Button* cancel = pane->getCancelButton();
    switch (code) {
        case kTaskMessage:
            message->setText(*static_cast<String*>(parameter));
            break;
        case kTaskShowMessage:
            if (message->isVisible() != flag()) {
                message->setVisible(flag(), true);
                if (flag()) {
                    if (pane->getIsMultilineMessage()) {
                        pane->fitMessage(usableWidth());
                    } else {
                        message->setHeight(kLineHeight, true);
                        message->setLabelType(Label::kLabelTypeSmall);
                    }
                }
                pane->updateSize();
            }
            setNeedsLayout(true);
            break;
        case kTaskProgressMin:
            bar->setMinValue(number());
            break;
        case kTaskProgressMax:
            bar->setMaxValue(number());
            break;
        case kTaskProgressValue:
            bar->setValue(number());
            break;
        case kTaskShowProgress:
            if (bar->isVisible() != flag()) {
                bar->setVisible(flag(), true);
                pane->updateSize();
            }
            setNeedsLayout(true);
            break;
        case kTaskStepProgress:
            bar->stepValue();
            break;
        case kTaskAddProgress:
            bar->addValue(number());
            break;
        case kTaskCancelText:
            cancel->setText(*static_cast<String*>(parameter));
            break;
        case kTaskShowCancel:
            if (cancel->isVisible() != flag()) {
                cancel->setVisible(flag(), true);
                pane->updateSize();
            }
            setNeedsLayout(true);
            break;
        case kTaskCancel:
            if (WeakLock<WaitIndicatorWindowListener> listener = eventListener.lock()) {
                listener->onWaitIndicatorWindowCancel(this);
            }
            break;
        case kTaskCancelEnabled:
            if (cancel->isEnabled() != flag()) {
                cancel->setIsEnabled(flag());
            }
            setNeedsLayout(true);
            break;
        default:
            break;
    }
}

float WaitIndicatorWindow::usableWidth() const {
    View* view = getScreen();
    return view != nullptr ? view->getSafeContentWidth() : getWidth();
}

void WaitIndicatorWindow::setIsMultilineMessage(bool value) {
    pane->setIsMultilineMessage(value);
    Label* message = pane->getMessageLabel();
    if (message->isVisible() && value) {
        message->setLabelType(Label::kLabelTypeNormal);
        pane->fitMessage(usableWidth());
        pane->updateSize();
    }
}

bool WaitIndicatorWindow::getIsShowCancelButton() const {
    return pane->getCancelButton()->isVisible();
}

void WaitIndicatorWindow::cancelWait() {
    apply(kTaskCancel, nullptr);
}

// Window operations.

void WaitIndicatorWindow::updateLayout() {
    if (View* view = getScreen()) {
        setSize(view->getSize(), true);
        setPosition(Vector(), true);
    }
    setNeedsLayout(true);
}

void WaitIndicatorWindow::layoutSubComponents() {
    outerLayout->setHeight(pane->getHeight(), true);
    outerLayout->setPosition(Vector((getWidth() - outerLayout->getWidth()) / 2.0f,
                                    (getHeight() - outerLayout->getHeight()) / 2.0f),
                             true);
    AbsWindow::layoutSubComponents();
    setNeedsLayout(false);
}

void WaitIndicatorWindow::notifyClose() {
    AbsWindow::notifyClose();
    appearTimer->stop();
}

void WaitIndicatorWindow::notifyFinishClosing() {
    AbsWindow::notifyFinishClosing();
    if (appearAnimation != nullptr) {
        if (AnimationManager* manager = getAnimationManager()) {
            manager->stopAnimation(appearAnimation);
        }
        appearAnimation = nullptr;
    }
    pane->getSpinner()->stopAnimation();
}

void WaitIndicatorWindow::showWindow(int type) {
    // It covers its view from the moment it shows.
    updateLayout();
    if (appearDelay > 0.0) {
        appearTimer->setInterval(appearDelay);
        appearTimer->start();
    } else {
        pane->getSpinner()->startAnimation();
        pane->setVisible(true, true);
    }
    AbsWindow::showWindow(type);
}

void WaitIndicatorWindow::onTimerElapsed(Timer* timer) {
    pane->getSpinner()->startAnimation();
    pane->setVisible(true, true);
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        return;
    }
    std::unique_ptr<Animation> animation;
    if (appearAnimationType == kAnimationFade) {
        auto fade = std::make_unique<FadeAnimation>(outerLayout->getWeak<Component>(), kAppearFadeDuration);
        fade->startAlpha = 0.0f;
        fade->endAlpha = 1.0f;
        animation = std::move(fade);
    } else if (appearAnimationType == kAnimationSlide) {
        auto move = std::make_unique<MoveAnimation>(outerLayout->getWeak<Component>(), kAppearMoveDuration);
        const Vector place = outerLayout->getPosition();
        const float height = getScreen() != nullptr ? getScreen()->getHeight() : 0.0f;
        move->startPosition = Vector(place.x, place.y + height);
        move->endPosition = place;
        animation = std::move(move);
    }
    if (!animation) {
        return;
    }
    animation->setId(kIdAppearAnimation);
    animation->setListener(this);
    appearAnimation = manager->startAnimation(std::move(animation));
}

void WaitIndicatorWindow::onAnimationEnded(Animation* animation) {
    if (animation->getId() == kIdAppearAnimation) {
        appearAnimation = nullptr;
        return;
    }
    AbsWindow::onAnimationEnded(animation);
}

void WaitIndicatorWindow::onButtonTap(ButtonBase* button, const PointerPosition& position) {
    if (button != pane->getCancelButton()) {
        return;
    }
    cancelWait();
}

}  // namespace brelo
