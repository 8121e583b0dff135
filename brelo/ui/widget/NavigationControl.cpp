#include "brelo/ui/widget/NavigationControl.h"

#include <algorithm>
#include <utility>

#include "brelo/animation/MoveAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/view/ViewWindow.h"
#include "brelo/ui/widget/NavigationBarControl.h"
#include "brelo/ui/widget/NavigationControlHolder.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

NavigationControl::NavigationControl(int32_t id, float x, float y, float width, float height)
    : ScrollableControl(id, x, y, width, height) {
    auto made = std::make_unique<NavigationBarControl>(width, this);
    bar = made.get();
    addChild(std::move(made));
    setScrollContentSize(width, height);
    setIsScrollEnabled(false);
    auto container = std::make_unique<Control>();
    container->setIsClippingChildren(false);
    contentContainer = addChild(std::move(container));
    if (getView() != nullptr) {
        registerBackCommand();
    }
}

NavigationControl::~NavigationControl() {
    unregisterCommands();
    if (runningManager != nullptr) {
        for (Animation* animation : running) {
            if (runningManager->contains(animation)) {
                animation->setListener(nullptr);
            }
        }
    }
    for (NavigationControlHolder* holder : holders) {
        delete holder;
    }
    holders.clear();
}

Control* NavigationControl::getContentContainer() const { return static_cast<Control*>(contentContainer.get()); }

NavigationControlHolder* NavigationControl::getHolder(int index) const {
    return index >= 0 && index < getHolderCount() ? holders[static_cast<size_t>(index)] : nullptr;
}

CommandManager* NavigationControl::viewCommandManager() const {
    auto* view = dynamic_cast<View*>(commandView);
    return view != nullptr ? view->getCommandManager() : nullptr;
}

void NavigationControl::registerBackCommand() {
    commandView = getView();
    CommandManager* manager = viewCommandManager();
    if (manager == nullptr) {
        return;
    }
    const String name = StringUtil::localize(String("Brelo_Command_Back_TitleBar"));
    manager->registerCommand(View::kCommandBack, name, kBackspaceKey, View::kConditionBack, this);
    manager->registerCommand(View::kCommandBack, name, kBackKey, View::kConditionBack, this);
}

void NavigationControl::unregisterCommands() {
    if (CommandManager* manager = viewCommandManager()) {
        manager->unregisterCommands(this);
    }
    commandView = nullptr;
}

void NavigationControl::setView(ComponentView* view) {
    if (view == getView()) {
        ScrollableControl::setView(view);
        return;
    }
    unregisterCommands();
    ScrollableControl::setView(view);
    if (view != nullptr) {
        registerBackCommand();
    }
}

void NavigationControl::layoutSubComponents() {
    ScrollableControl::layoutSubComponents();
    setScrollContentSize(getWidth(), getHeight());
    float inset = 0.0f;
    if (navigationBarVisible) {
        bar->setVisible(true, true);
        bar->setPosition(0.0f, 0.0f, true);
        bar->setSize(getWidth(), NavigationBarControl::kHeight, true);
        inset = NavigationBarControl::kHeight;
    } else {
        bar->setVisible(false, true);
    }
    Control* container = getContentContainer();
    container->setPosition(0.0f, inset, true);
    container->setSize(getWidth(), std::max(0.0f, getHeight() - inset), true);
    if (currentPage != nullptr) {
        currentPage->setPosition(0.0f, 0.0f, true);
        currentPage->setSize(container->getWidth(), container->getHeight(), true);
    }
    setNeedsLayout(false);
}

void NavigationControl::setTitle(String title) { bar->setTitle(std::move(title)); }

void NavigationControl::setIsClippingContent(bool value) { getContentContainer()->setIsClippingChildren(value); }

void NavigationControl::setIsNavigationBarVisible(bool value) {
    navigationBarVisible = value;
    setNeedsLayout(true);
}

void NavigationControl::startPageAnimation(AnimationManager* manager, Control* page, Vector from, Vector to,
                                           int32_t id) {
    auto move = std::make_unique<MoveAnimation>(page->getWeak<Component>(), kDuration);
    move->startPosition = from;
    move->endPosition = to;
    move->setId(id);
    move->setListener(this);
    running.push_back(move.get());
    runningManager = manager;
    manager->startAnimation(std::move(move));
}

void NavigationControl::pushHolder(std::unique_ptr<NavigationControlHolder> holder, bool animated) {
    pushHolder(holder.release(), animated);
}

void NavigationControl::pushHolder(NavigationControlHolder* holder, bool animated) {
    if (holder == nullptr) {
        return;
    }
    // A push over a running transition would overwrite its incoming page.
    finishRunningTransition();
    holder->setNavigationControl(this);
    Control* container = getContentContainer();
    if (holders.empty()) {
        std::unique_ptr<Control> page = holder->createControl(this);
        currentPage = page.get();
        holder->onPush(this);
        holder->onWillAppear(this);
        if (currentPage != nullptr) {
            currentPage->setSize(container->getWidth(), container->getHeight(), true);
            container->addChild(std::move(page));
        }
        setNeedsLayout(true);
        holder->onDidAppear(this);
        holders.push_back(holder);
        return;
    }
    // Without a manager the pages cannot slide: the push happens at once instead.
    AnimationManager* manager = animated ? getAnimationManager() : nullptr;
    animated = manager != nullptr;
    const Vector at = currentPage != nullptr ? currentPage->getPosition() : Vector();
    const Vector size = currentPage != nullptr ? currentPage->getSize() : container->getSize();
    holders.back()->onWillDisappear(this);
    transition = Transition::Push;
    finishedCount = 0;
    if (animated && currentPage != nullptr) {
        startPageAnimation(manager, currentPage, at, Vector(at.x - size.x, at.y), kPushOutId);
    }
    std::unique_ptr<Control> page = holder->createControl(this);
    if (!page) {
        page = std::make_unique<Control>();
    }
    page->setSize(size, true);
    page->setPosition(at.x + size.x, at.y, true);
    incomingPage = static_cast<Control*>(container->addChild(std::move(page)).get());
    holder->onPush(this);
    holder->onWillAppear(this);
    if (animated) {
        startPageAnimation(manager, incomingPage, Vector(at.x + size.x, at.y), at, kPushInId);
    }
    bar->pushTitle(holder->getTitle(), animated, holder->getNumber());
    holders.push_back(holder);
    if (!animated) {
        incomingPage->setPosition(at, true);
        finishPush();
    } else if (currentPage == nullptr) {
        // Nothing slides out: the slide-in alone ends the push.
        ++finishedCount;
    }
}

void NavigationControl::popHolder() {
    if (holders.size() < 2 || incomingPage != nullptr) {
        return;
    }
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        return;
    }
    Control* container = getContentContainer();
    const Vector at = currentPage != nullptr ? currentPage->getPosition() : Vector();
    const Vector size = currentPage != nullptr ? currentPage->getSize() : container->getSize();
    NavigationControlHolder* top = holders.back();
    top->onWillDisappear(this);
    top->onPop(this);
    transition = Transition::Pop;
    finishedCount = 0;
    if (currentPage != nullptr) {
        startPageAnimation(manager, currentPage, at, Vector(at.x + size.x, at.y), kPopOutId);
    } else {
        ++finishedCount;
    }
    NavigationControlHolder* below = holders[holders.size() - 2];
    std::unique_ptr<Control> page = below->createControl(this);
    if (!page) {
        page = std::make_unique<Control>();
    }
    page->setSize(size, true);
    page->setPosition(at.x - size.x, at.y, true);
    incomingPage = static_cast<Control*>(container->addChild(std::move(page)).get());
    below->onWillAppear(this);
    startPageAnimation(manager, incomingPage, Vector(at.x - size.x, at.y), at, kPopInId);
    bar->popTitle(below->getTitle(), holders.size() == 2, below->getNumber());
}

void NavigationControl::destroyPage(Control*& page) {
    if (page == nullptr) {
        return;
    }
    Control* gone = page;
    page = nullptr;
    std::unique_ptr<Component> removed = getContentContainer()->removeChild(static_cast<Component*>(gone));
}

void NavigationControl::finishPush() {
    transition = Transition::None;
    finishedCount = 0;
    destroyPage(currentPage);
    if (holders.size() >= 2) {
        holders[holders.size() - 2]->onDidDisappear(this);
    }
    currentPage = incomingPage;
    incomingPage = nullptr;
    holders.back()->onDidAppear(this);
}

void NavigationControl::finishPop() {
    transition = Transition::None;
    finishedCount = 0;
    destroyPage(currentPage);
    if (holders.size() >= 2) {
        holders[holders.size() - 2]->onDidAppear(this);
    }
    currentPage = incomingPage;
    incomingPage = nullptr;
    NavigationControlHolder* top = holders.back();
    holders.pop_back();
    top->onDidDisappear(this);
    delete top;
}

void NavigationControl::finishRunningTransition() {
    if (runningManager != nullptr) {
        // Stopping reports each end, which runs the transition's end steps.
        const std::vector<Animation*> stopping = running;
        for (Animation* animation : stopping) {
            if (runningManager->contains(animation) && animation->isRunning()) {
                runningManager->stopAnimation(animation);
            }
        }
    }
    running.clear();
    if (transition == Transition::Push) {
        finishPush();
    } else if (transition == Transition::Pop) {
        finishPop();
    }
    bar->finishTransition();
}

void NavigationControl::onAnimationEnded(Animation* animation) {
    ScrollableControl::onAnimationEnded(animation);
    auto found = std::find(running.begin(), running.end(), animation);
    if (found == running.end()) {
        return;
    }
    running.erase(found);
    const int32_t id = animation->getId();
    const bool pushStep = id == kPushOutId || id == kPushInId;
    const bool popStep = id == kPopOutId || id == kPopInId;
    if ((pushStep && transition != Transition::Push) || (popStep && transition != Transition::Pop)) {
        return;
    }
    if (!pushStep && !popStep) {
        return;
    }
    if (++finishedCount < 2) {
        return;
    }
    if (pushStep) {
        finishPush();
    } else {
        finishPop();
    }
}

int NavigationControl::backCommandState() {
    auto* view = dynamic_cast<View*>(getView());
    if (view == nullptr || !isEnabled() || !view->isInputReady() || view->getFocusedControl() != nullptr ||
        holders.size() < 2 || incomingPage != nullptr) {
        return CommandState::kDisabled;
    }
    // Only the topmost layer of the screen takes the back key.
    Component* layer = view;
    if (ViewWindow* top = view->getTopWindow()) {
        layer = top->getControl();
    }
    return layer != nullptr && (layer == this || layer->isAncestorOf(this)) ? CommandState::kRunnable
                                                                            : CommandState::kDisabled;
}

CommandState NavigationControl::getCommandState(CommandManager* manager, int commandId, int condition,
                                                int trigger) {
    CommandState state;
    if (manager == nullptr || manager != viewCommandManager() || commandId != View::kCommandBack ||
        condition != View::kConditionBack) {
        return state;
    }
    state.state = backCommandState();
    return state;
}

void NavigationControl::onCommand(CommandManager* manager, int commandId, int condition, int trigger) {
    if (getCommandState(manager, commandId, condition, trigger).state == CommandState::kRunnable) {
        popHolder();
    }
}

}  // namespace brelo
