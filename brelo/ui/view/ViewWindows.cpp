// Windows and keyboard focus of the screen view: the window stack, floating windows, the
// modal window and wait indicators, outside taps, Cancel and Done on windows, focus
// candidates and moving the focus in reading order.

#include <algorithm>

#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/view/ViewWindow.h"

namespace brelo {

namespace {

template <typename W>
auto findWindow(std::vector<std::unique_ptr<W>>& list, const ViewWindow* window) {
    return std::find_if(list.begin(), list.end(),
                        [window](const std::unique_ptr<W>& entry) { return entry.get() == window; });
}

}  // namespace

ViewWindow* View::getTopWindow() const {
    for (auto it = windowStack.rbegin(); it != windowStack.rend(); ++it) {
        if (!(*it)->isPassive()) {
            return it->get();
        }
    }
    return nullptr;
}

ViewWindow* View::getTopNonDismissableWindow() const {
    for (auto it = windowStack.rbegin(); it != windowStack.rend(); ++it) {
        if (!(*it)->isClosedByOutsideTap()) {
            return it->get();
        }
    }
    return nullptr;
}

ViewWindow* View::getTopModalBarWindow() const {
    for (auto it = windowStack.rbegin(); it != windowStack.rend(); ++it) {
        if ((*it)->isModalBar()) {
            return it->get();
        }
    }
    return nullptr;
}

ViewWindow* View::getLastWindow() const {
    return windowStack.empty() ? nullptr : windowStack.back().get();
}

void View::updateTopWindowMarks() {
    for (size_t i = 0; i < windowStack.size(); ++i) {
        windowStack[i]->setIsTopWindow(i + 1 == windowStack.size());
    }
}

ViewWindow* View::openWindow(std::unique_ptr<ViewWindow> window, int animationType) {
    if (!window) {
        return nullptr;
    }
    ViewWindow* opened = window.get();
    opened->getControl()->setView(this);
    opened->showWindow(animationType);
    if (opened->isFloating()) {
        floatingWindows.push_back(std::move(window));
        onFloatingWindowsChanged();
    } else {
        windowStack.push_back(std::move(window));
        updateTopWindowMarks();
    }
    opened->onOpened();
    return opened;
}

std::unique_ptr<ViewWindow> View::closeTopWindow(bool animated) {
    ViewWindow* top = getTopWindow();
    return top != nullptr ? top->close(animated) : nullptr;
}

std::unique_ptr<ViewWindow> View::removeWindow(ViewWindow* window) {
    if (window == nullptr) {
        return nullptr;
    }
    std::unique_ptr<ViewWindow> removed;
    if (waitIndicator && waitIndicator.get() == window) {
        removed = std::move(waitIndicator);
    } else if (modalWindow && modalWindow.get() == window) {
        removed = std::move(modalWindow);
    } else if (auto it = findWindow(windowStack, window); it != windowStack.end()) {
        removed = std::move(*it);
        windowStack.erase(it);
        updateTopWindowMarks();
    } else if (auto floating = findWindow(floatingWindows, window); floating != floatingWindows.end()) {
        removed = std::move(*floating);
        floatingWindows.erase(floating);
        onFloatingWindowsChanged();
    } else {
        return nullptr;
    }
    handleComponentRemoved(removed->getControl());
    removed->getControl()->setView(nullptr);
    return removed;
}

void View::closeAllWindows(bool animated) {
    if (animated) {
        std::vector<ViewWindow*> closing;
        for (auto it = windowStack.rbegin(); it != windowStack.rend(); ++it) {
            if (!(*it)->isPassive()) {
                closing.push_back(it->get());
            }
        }
        for (ViewWindow* window : closing) {
            if (isWindowAvailable(window)) {
                window->close(true);
            }
        }
        return;
    }
    while (getTopWindow() != nullptr) {
        ViewWindow* top = getTopWindow();
        std::unique_ptr<ViewWindow> closed = closeTopWindow(false);
        if (!closed && getTopWindow() == top) {
            // A window that refuses to leave would otherwise keep this loop running.
            break;
        }
    }
}

void View::bringFloatingWindowToFront(ViewWindow* window) {
    auto it = findWindow(floatingWindows, window);
    if (it == floatingWindows.end()) {
        return;
    }
    std::unique_ptr<ViewWindow> moving = std::move(*it);
    floatingWindows.erase(it);
    floatingWindows.push_back(std::move(moving));
    onFloatingWindowsChanged();
}

bool View::hasWindow() {
    return getTopNonDismissableWindow() != nullptr;
}

void View::setModalWindow(std::unique_ptr<ViewWindow> window, int animationType) {
    if (window && window.get() == modalWindow.get()) {
        window.release();
        return;
    }
    if (modalWindow && !modalWindow->isClosing()) {
        modalWindow->notifyClose();
        modalWindow->notifyFinish();
    }
    if (modalWindow) {
        handleComponentRemoved(modalWindow->getControl());
        modalWindow->getControl()->setView(nullptr);
    }
    modalWindow = std::move(window);
    if (modalWindow) {
        modalWindow->getControl()->setView(this);
        modalWindow->showWindow(animationType);
    }
}

bool View::isWaitIndicatorShown() const {
    return waitIndicator != nullptr || !waitingIndicators.empty();
}

ViewWaitIndicator* View::showWaitIndicator(bool delayed) {
    std::unique_ptr<ViewWaitIndicator> made = createWaitIndicator();
    if (!made) {
        return nullptr;
    }
    ViewWaitIndicator* indicator = made.get();
    if (waitIndicator && waitIndicator->isCloseAnimationRunning()) {
        std::unique_ptr<ViewWindow> closed = waitIndicator->close(false);
        if (waitIndicator) {
            std::unique_ptr<ViewWindow> removed = removeWindow(waitIndicator.get());
        }
    }
    if (waitIndicator) {
        waitingIndicators.push_back(std::move(made));
        return indicator;
    }
    if (delayed) {
        indicator->setShowDelay(ViewWaitIndicator::kShowDelay);
        indicator->setAppearAnimationType(ViewWindow::kShowFade);
    }
    waitIndicator = std::move(made);
    indicator->getControl()->setView(this);
    indicator->showWindow(delayed ? ViewWindow::kShowNone : ViewWindow::kShowFade);
    return indicator;
}

void View::closeWaitIndicator(ViewWaitIndicator* window, bool animated) {
    if (!waitIndicator) {
        return;
    }
    if (waitingIndicators.empty()) {
        if (animated) {
            waitIndicator->close(true);
            return;
        }
        std::unique_ptr<ViewWindow> closed = waitIndicator->close(false);
        if (waitIndicator) {
            std::unique_ptr<ViewWindow> removed = removeWindow(waitIndicator.get());
        }
        return;
    }
    if (window == waitIndicator.get()) {
        std::unique_ptr<ViewWindow> closed = waitIndicator->close(false);
        if (waitIndicator) {
            std::unique_ptr<ViewWindow> removed = removeWindow(waitIndicator.get());
        }
        waitIndicator = std::move(waitingIndicators.front());
        waitingIndicators.pop_front();
        waitIndicator->getControl()->setView(this);
        waitIndicator->showWindow(ViewWindow::kShowNone);
        return;
    }
    auto waiting = std::find_if(waitingIndicators.begin(), waitingIndicators.end(),
                                [window](const std::unique_ptr<ViewWaitIndicator>& w) { return w.get() == window; });
    if (waiting != waitingIndicators.end()) {
        waitingIndicators.erase(waiting);
    }
}

bool View::cancelWindow(ViewWindow* window, bool animated) {
    if (window == nullptr || !window->canUserClose()) {
        return false;
    }
    if (!window->handleCancelCommand(animated)) {
        std::unique_ptr<ViewWindow> closed = window->close(animated);
    }
    return true;
}

bool View::doneWindow(ViewWindow* window, bool animated) {
    if (window == nullptr || !window->canUserClose()) {
        return false;
    }
    return window->handleDoneCommand(animated);
}

void View::cancelTopWindow(bool animated) {
    ViewWindow* window = getTopNonDismissableWindow();
    if (window != nullptr && window == getLastWindow()) {
        cancelWindow(window, animated);
    }
}

void View::doneTopWindow(bool animated) {
    ViewWindow* window = getTopNonDismissableWindow();
    if (window != nullptr && window == getLastWindow()) {
        doneWindow(window, animated);
    }
}

Component* View::receivingComponent() const {
    return touchTarget.get();
}

ViewWindow* View::findOutsideTapWindow(const Vector& point) {
    Component* receiving = receivingComponent();
    const auto involves = [receiving](ViewWindow* window) {
        if (window == nullptr || receiving == nullptr) {
            return false;
        }
        Control* control = window->getControl();
        return control == receiving || receiving->isDescendantOf(control);
    };
    if (involves(waitIndicator.get()) || involves(modalWindow.get())) {
        return nullptr;
    }
    if (receiving != nullptr && !receiving->isVisible()) {
        return nullptr;
    }
    ViewWindow* top = getTopWindow();
    if (top == nullptr || !top->isClosedByOutsideTap() || !top->canUserClose() || involves(top) ||
        !canCloseByOutsideTap(top, point)) {
        return nullptr;
    }
    return top;
}

bool View::closeOutsideTapWindow(const Vector& point) {
    Component* stored = outsideTapWindow.get();
    outsideTapWindow = Weak<Component>();
    if (stored == nullptr) {
        return false;
    }
    ViewWindow* window = findOutsideTapWindow(point);
    if (window == nullptr || window->getControl() != stored || window->isCloseAnimationRunning()) {
        return false;
    }
    std::unique_ptr<ViewWindow> closed = closeTopWindow(true);
    return true;
}

void View::layoutWindow(ViewWindow* window) {
    if (window != nullptr) {
        window->layoutWindow();
    }
}

void View::layoutFloatingWindows() {
    for (size_t i = 0; i < floatingWindows.size(); ++i) {
        layoutWindow(floatingWindows[i].get());
    }
}

void View::layoutWindows() {
    layoutFloatingWindows();
    for (size_t i = 0; i < windowStack.size(); ++i) {
        layoutWindow(windowStack[i].get());
    }
    layoutWindow(modalWindow.get());
    layoutWindow(waitIndicator.get());
}

void View::relayoutStackWindows() {
    for (const std::unique_ptr<ViewWindow>& window : windowStack) {
        window->getControl()->setNeedsLayout(true);
    }
    updateTopWindowMarks();
}

bool View::isWindowAvailable(ViewWindow* window) const {
    if (window == nullptr) {
        return false;
    }
    const auto same = [window](const std::unique_ptr<ViewWindow>& w) { return w.get() == window; };
    return std::any_of(windowStack.begin(), windowStack.end(), same) ||
           std::any_of(floatingWindows.begin(), floatingWindows.end(), same);
}

bool View::hasWindowOtherThan(ViewWindow* window) const {
    return std::any_of(windowStack.begin(), windowStack.end(),
                       [window](const std::unique_ptr<ViewWindow>& w) { return w.get() != window; });
}

bool View::hasOpenWindow(ViewWindow* window) const {
    for (const std::unique_ptr<ViewWindow>& w : windowStack) {
        if (w.get() == window || (!w->isClosing() && !w->isPassive())) {
            return true;
        }
    }
    return false;
}

bool View::isAnyWindowBlocking() const {
    return std::any_of(windowStack.begin(), windowStack.end(),
                       [](const std::unique_ptr<ViewWindow>& w) { return w->isBlocking(); });
}

std::unique_ptr<ViewWindow> View::closeWindowNow(ViewWindow* window) {
    if (window == nullptr) {
        return nullptr;
    }
    window->notifyForcedToClose();
    window->getControl()->clearEventListeners();
    return window->close(false);
}

std::unique_ptr<ViewWindow> View::recreateWindow(ViewWindow* window,
                                                 const std::function<std::unique_ptr<ViewWindow>()>& factory,
                                                 bool skipCheck, bool keepOld) {
    if (window == nullptr || (!skipCheck && !isWindowAvailable(window))) {
        return nullptr;
    }
    // The buffer starts at the output stream's own 32 bytes.
    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    window->saveState(&out);
    if (!keepOld) {
        std::unique_ptr<ViewWindow> closed = window->close(false);
    }
    std::unique_ptr<ViewWindow> made = factory ? factory() : nullptr;
    if (made) {
        ByteArrayInputStream source(bytes.getBuffer(), bytes.getLength());
        DataInputStream in(&source, false);
        made->restoreState(&in, true);
    }
    return made;
}

void View::closeAllWindowsForTermination() {
    for (size_t i = floatingWindows.size(); i-- > 0;) {
        if (i >= floatingWindows.size()) {
            continue;
        }
        ViewWindow* window = floatingWindows[i].get();
        if (!window->isClosing()) {
            window->notifyForcedToClose();
            std::unique_ptr<ViewWindow> closed = window->close(false);
        }
    }
    for (size_t i = windowStack.size(); i-- > 0;) {
        if (i >= windowStack.size()) {
            continue;
        }
        ViewWindow* window = windowStack[i].get();
        if (!window->isClosing()) {
            window->notifyForcedToClose();
            std::unique_ptr<ViewWindow> closed = window->close(false);
        }
    }
    if (modalWindow && !modalWindow->isClosing()) {
        modalWindow->notifyForcedToClose();
        setModalWindow(nullptr, ViewWindow::kShowNone);
    }
    if (waitIndicator && !waitIndicator->isClosing()) {
        waitIndicator->notifyForcedToClose();
        waitingIndicators.clear();
        std::unique_ptr<ViewWindow> closed = waitIndicator->close(false);
        if (waitIndicator) {
            std::unique_ptr<ViewWindow> removed = removeWindow(waitIndicator.get());
        }
    }
}

void View::detachAllComponents() {
    if (waitIndicator) {
        waitIndicator->getControl()->setView(nullptr);
    }
    if (modalWindow) {
        modalWindow->getControl()->setView(nullptr);
    }
    for (const std::unique_ptr<ViewWindow>& window : windowStack) {
        window->getControl()->setView(nullptr);
    }
    for (const std::unique_ptr<ViewWindow>& window : floatingWindows) {
        window->getControl()->setView(nullptr);
    }
    for (const Weak<Component>& weak : getChildrenWeak()) {
        if (Component* child = weak.get()) {
            child->setView(nullptr);
        }
    }
}

void View::deleteAllWindows() {
    std::vector<std::unique_ptr<ViewWindow>> stack = std::move(windowStack);
    std::vector<std::unique_ptr<ViewWindow>> floating = std::move(floatingWindows);
    windowStack.clear();
    floatingWindows.clear();
    for (std::unique_ptr<ViewWindow>& window : stack) {
        window->getControl()->setView(nullptr);
        window.reset();
    }
    for (std::unique_ptr<ViewWindow>& window : floating) {
        window->getControl()->setView(nullptr);
        window.reset();
    }
}

void View::forEachWindow(const std::function<void(ViewWindow*)>& action) {
    std::vector<ViewWindow*> all;
    for (const std::unique_ptr<ViewWindow>& window : windowStack) {
        all.push_back(window.get());
    }
    for (const std::unique_ptr<ViewWindow>& window : floatingWindows) {
        all.push_back(window.get());
    }
    for (ViewWindow* window : all) {
        if (isWindowAvailable(window)) {
            action(window);
        }
    }
}

bool View::onGestureTouch(int gesture) {
    ViewWindow* top = getTopWindow();
    return top != nullptr && top->onGestureTouch(gesture);
}

// Focus.

void View::addFocusCandidate(Control* control) {
    if (control == nullptr || !control->isFocusable()) {
        return;
    }
    const bool present = std::any_of(focusCandidates.begin(), focusCandidates.end(),
                                     [control](const Weak<Component>& weak) { return weak.get() == control; });
    if (!present) {
        focusCandidates.push_back(control->getWeak<Component>());
    }
    onFocusCandidateAdded(control);
}

void View::removeFocusCandidate(Control* control) {
    if (control == nullptr || !control->isFocusable()) {
        return;
    }
    std::erase_if(focusCandidates, [control](const Weak<Component>& weak) {
        Component* candidate = weak.get();
        return candidate == nullptr || candidate == control;
    });
    onFocusCandidateRemoved(control);
}

const std::vector<Control*> View::getFocusCandidates() const {
    std::vector<Control*> result;
    for (const Weak<Component>& weak : focusCandidates) {
        if (auto* control = dynamic_cast<Control*>(weak.get())) {
            result.push_back(control);
        }
    }
    return result;
}

void View::registerWebViewControl(Control* control) {
    if (control == nullptr) {
        return;
    }
    const bool present = std::any_of(webViewControls.begin(), webViewControls.end(),
                                     [control](const Weak<Component>& weak) { return weak.get() == control; });
    if (present) {
        return;
    }
    webViewControls.push_back(control->getWeak<Component>());
    onWebViewControlRegistered(control);
}

void View::unregisterWebViewControl(Control* control) {
    auto it = std::find_if(webViewControls.begin(), webViewControls.end(),
                           [control](const Weak<Component>& weak) { return weak.get() == control; });
    if (control == nullptr || it == webViewControls.end()) {
        return;
    }
    webViewControls.erase(it);
    onWebViewControlUnregistered(control);
}

Control* View::getFocusedControl() const {
    return dynamic_cast<Control*>(focusedControl.get());
}

void View::setFocusedControl(Control* control) {
    if (control == nullptr) {
        return;
    }
    Control* current = getFocusedControl();
    if (current != nullptr && current != control) {
        current->releaseFocus();
    }
    focusedControl = control->getWeak<Component>();
}

void View::clearFocusedControl(Control* control) {
    if (control != nullptr && getFocusedControl() == control) {
        focusedControl = Weak<Component>();
    }
}

void View::collectFocusableControls(std::vector<Control*>& out, Control* focused) {
    Component* root = this;
    if (focused != nullptr) {
        root = focused->getRoot() != nullptr ? focused->getRoot() : this;
    } else if (modalWindow && !modalWindow->isClosing()) {
        root = modalWindow->getControl();
    } else if (ViewWindow* top = getTopWindow(); top != nullptr && !top->isClosing()) {
        root = top->getControl();
    }
    for (Control* candidate : getFocusCandidates()) {
        if (candidate == focused || (candidate->canTakeFocus() && candidate->getRoot() == root)) {
            out.push_back(candidate);
        }
    }
}

bool View::moveFocus(int step) {
    Control* focused = getFocusedControl();
    if (focused == nullptr || step == 0) {
        return false;
    }
    std::vector<Control*> candidates;
    collectFocusableControls(candidates, focused);
    if (candidates.size() < 2) {
        return false;
    }
    const auto readingOrderBefore = [](Control* a, Control* b) {
        Component* common = findCommonAncestor(a, b);
        Vector pa;
        Vector pb;
        if (dynamic_cast<Control*>(common) != nullptr) {
            Component* ca = a;
            while (ca->getParent() != nullptr && ca->getParent() != common) {
                ca = ca->getParent();
            }
            Component* cb = b;
            while (cb->getParent() != nullptr && cb->getParent() != common) {
                cb = cb->getParent();
            }
            ca->layoutAncestorsIfNeeded();
            cb->layoutAncestorsIfNeeded();
            pa = ca == common ? Vector() : ca->getPosition();
            pb = cb == common ? Vector() : cb->getPosition();
        } else {
            a->layoutAncestorsIfNeeded();
            b->layoutAncestorsIfNeeded();
            a->getAbsolutePosition(pa, nullptr);
            b->getAbsolutePosition(pb, nullptr);
        }
        if (pa.y != pb.y) {
            return pa.y < pb.y;
        }
        return pa.x < pb.x;
    };
    std::stable_sort(candidates.begin(), candidates.end(), readingOrderBefore);
    auto place = std::find(candidates.begin(), candidates.end(), focused);
    if (place == candidates.end()) {
        return false;
    }
    const int count = static_cast<int>(candidates.size());
    const int index = static_cast<int>(place - candidates.begin());
    const int next = ((count + index + step) % count + count) % count;
    return candidates[static_cast<size_t>(next)]->requestFocus();
}

}  // namespace brelo
