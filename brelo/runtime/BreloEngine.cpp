#include "brelo/runtime/BreloEngine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <atomic>
#include <cstdlib>
#include <new>

#include "brelo/component/AnimationManager.h"
#include "brelo/component/Component.h"
#include "brelo/engine/DisabledTint.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/image/Color.h"
#include "brelo/io/FileSystem.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/net/CookieManager.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/net/NetworkManager.h"
#include "brelo/permission/PermissionManager.h"
#include "brelo/platform/win32/FrameView.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/runtime/BreloApplication.h"
#include "brelo/runtime/BreloWaitIndicator.h"
#include "brelo/runtime/BreloWaitIndicatorScope.h"
#include "brelo/runtime/ClipboardManager.h"
#include "brelo/runtime/MediaManager.h"
#include "brelo/runtime/EngineMessageTipControl.h"
#include "brelo/runtime/EngineMessageTipFactory.h"
#include "brelo/runtime/EngineView.h"
#include "brelo/runtime/Transition.h"
#include "brelo/sprite/FrameRateCounter.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Message.h"
#include "compat/win32/Power.h"
#include "compat/win32/Shell.h"
#include "compat/win32/Window.h"

namespace brelo {

namespace {

constexpr char kInitializeSignature[] = "virtual void brelo::BreloEngine::initialize(brelo::DataInputStream*)";
constexpr char kStartExecutionSignature[] = "virtual void brelo::BreloEngine::startExecution()";
constexpr char kStartDrawSignature[] = "virtual void brelo::BreloEngine::startDraw()";
constexpr char kResumeExecutionSignature[] = "virtual void brelo::BreloEngine::resumeExecution()";
constexpr char kDrawSignature[] = "virtual bool brelo::BreloEngine::draw()";
constexpr char kOpenExternalSignature[] =
    "virtual bool brelo::BreloEngine::openExternal(const brelo::String&, const brelo::String&, const brelo::String&)";

// Blend preset of the user interface.
constexpr int kInterfaceBlendType = 1;
constexpr int kTriangleStrip = 5;
// Saved view bytes are read in pieces, so that a damaged length cannot make the reader
// allocate more than the stream really holds.
constexpr int32_t kViewDataChunk = 64 * 1024;
constexpr uint32_t kResizableStyleBits = 0x70000;

// Modifier bits written into pointer flags, with the key codes of each group.
struct ModifierGroup {
    int bit;
    int keys[3];
    int keyCount;
};
constexpr ModifierGroup kModifierGroups[] = {
    {0x20, {6, 150, 151}, 3}, {0x40, {7, 152, 153}, 3}, {0x80, {8, 158, 159}, 3},
    {0x100, {9, 154, 155}, 3}, {0x200, {32, 0, 0}, 1},
};

Exception wrapBadAlloc(const std::bad_alloc& error) { return Exception(error); }

std::atomic<EngineMessageTipFactory*> messageTipFactory{nullptr};

Rectangle makeValidRectangle(const Vector& position, const Vector& size) {
    float x = position.x;
    float y = position.y;
    float width = size.x;
    float height = size.y;
    if (width < 0.0f) {
        x += width;
        width = -width;
    }
    if (height < 0.0f) {
        y += height;
        height = -height;
    }
    return Rectangle(x, y, width, height);
}

bool hasPrefix(const std::string& text, const char* prefix) {
    const size_t length = std::char_traits<char>::length(prefix);
    if (text.size() < length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

// An address of a kind the system may open, with something after its scheme and no
// control characters that a handler could misread.
bool isOpenableAddress(const std::string& target) {
    const char* schemes[] = {"http://", "https://", "mailto:"};
    for (const char* scheme : schemes) {
        if (hasPrefix(target, scheme) && target.size() > std::char_traits<char>::length(scheme)) {
            return std::none_of(target.begin(), target.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
        }
    }
    return false;
}

// The real location of a path, empty when it does not exist.
std::string resolvePath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return std::string();
    }
    std::string result(resolved);
    std::free(resolved);
    return result;
}

bool isInsideFolder(const std::string& path, const String& folder) {
    if (folder.empty()) {
        return false;
    }
    std::string root = resolvePath(folder.toUtf8());
    if (root.empty()) {
        return false;
    }
    if (root.back() != '/') {
        root += '/';
    }
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0;
}

// Files the application wrote itself: an existing regular file (not a link to one) in one
// of the application's own folders, owned by this process's user and not marked
// executable, so that opening it can neither start a program nor show another's files.
bool isOwnDocument(const std::string& target) {
    if (target.empty() || target[0] != '/') {
        return false;
    }
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    if (status.st_uid != geteuid() || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) {
        return false;
    }
    if (target.size() >= 8 && target.compare(target.size() - 8, 8, ".desktop") == 0) {
        return false;
    }
    const std::string location = resolvePath(target);
    return isInsideFolder(location, FileSystem::getApplicationDataDirectoryPath(0)) ||
           isInsideFolder(location, FileSystem::getRoamingDataDirectoryPath(0)) ||
           isInsideFolder(location, FileSystem::getTemporaryDirectoryPath(0)) ||
           isInsideFolder(location, FileSystem::getDocumentsDirectoryPath());
}

}  // namespace

BreloEngine::ViewInformation::~ViewInformation() = default;

void BreloEngine::setMessageTipFactory(EngineMessageTipFactory* factory) { messageTipFactory.store(factory); }

BreloEngine::BreloEngine()
    : animationManager(std::make_unique<AnimationManager>()),
      frameRateCounter(std::make_unique<FrameRateCounter>()),
      waitIndicator(std::make_unique<BreloWaitIndicator>(this)),
      clipboardManager(std::make_unique<ClipboardManager>()),
      mediaManager(std::make_unique<MediaManager>()),
      permissionManager(std::make_unique<PermissionManager>()) {}

BreloEngine::~BreloEngine() {
    if (errorAlert) {
        errorAlert->setEventListener(Weak<AlertBoxEventListener>());
        errorAlert->close();
        errorAlert.reset();
    }
    if (ThreadManager::isInitialized()) {
        ThreadManager::getInstance()->cancelAllMainThreadTasks(this);
    }
    // A transition still running must not finish its change now: that would ask the
    // application's part of this object, which is already gone, to name the views.
    if (transition != nullptr) {
        transition->setListener(nullptr);
        transition = nullptr;
    }
    animationManager->stopAllAnimations();
    removeAllViews();
    viewsToDelete.clear();
    ownedTransition.reset();
    // The media manager lets go of the permission manager, which must still exist.
    clipboardManager.reset();
    mediaManager.reset();
    permissionManager.reset();
    if (messageTip) {
        messageTip->setAnimationManager(nullptr);
    }
    animationManager.reset();
    waitIndicator.reset();
    screenInformation.reset();
    errorAlert.reset();
    messageTip.reset();
}

// ---- Frame ----

bool BreloEngine::executeAnimation() { return animationManager->executeAnimations(SystemClock::getCurrentTime()); }

void BreloEngine::clearBackground(GlState* gl, EngineView* view) {
    Color color;
    view->getBackgroundColor(&color);
    gl->setClearColor(color);
    gl->clear(GlState::kClearColor);
}

bool BreloEngine::drawView(GlState* gl, EngineView* view, bool clearFirst) {
    if (!view->isDrawStarted()) {
        if (clearFirst) {
            clearBackground(gl, view);
            return true;
        }
        return false;
    }
    if (!view->beginDraw()) {
        return false;
    }
    try {
        auto endDraw = makeFinallyScope([view] { view->endDraw(); });
        if (clearFirst) {
            clearBackground(gl, view);
        }
        view->getComponent()->drawWithCache();
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
    return true;
}

void BreloEngine::fillViewBackground(EngineView* view) {
    if (view == nullptr) {
        return;
    }
    Component* component = view->getComponent();
    const Vector position = component->getPosition();
    const Vector size = component->getSize();
    const Vector corners[4] = {
        Vector(position.x, position.y + size.y), Vector(position.x + size.x, position.y + size.y),
        Vector(position.x, position.y), Vector(position.x + size.x, position.y)};
    Color color;
    view->getBackgroundColor(&color);
    const float alpha = std::clamp(component->getAlpha(), 0.0f, 1.0f);
    color.a = static_cast<uint8_t>(static_cast<float>(color.a) * alpha);
    BlendScope blendScope(BlendConfiguration::createForType(kInterfaceBlendType));
    GlState::getInstance()->drawVerticesWithColor(kTriangleStrip, corners, 4, color);
}

void BreloEngine::drawComponents() {
    if (messageTip && messageTip->getComponent()->isVisible()) {
        messageTip->getComponent()->drawWithCache();
    }
}

void BreloEngine::drawFrameRateCounter() {
    if (frameRateCounter) {
        frameRateCounter->countFrame();
        frameRateCounter->draw();
    }
}

// ---- Set-up ----

void BreloEngine::loadTheme() { updateThemeValues(nullptr); }


void BreloEngine::updateLayout() {
    if (!initialized || (viewSize.x == 0.0f && viewSize.y == 0.0f)) {
        return;
    }
    Vector contentSize = viewSize;
    Rectangle area;
    if (currentView != nullptr) {
        getContentInsets(&area);
        contentSize = Vector(viewSize.x - area.x, viewSize.y - area.y);
    } else {
        area = makeValidRectangle(viewPosition, viewSize);
    }
    const Vector contentOrigin =
        currentView != nullptr ? Vector(viewPosition.x + area.x, viewPosition.y + area.y) : Vector(area.x, area.y);
    if (frameRateCounter) {
        frameRateCounter->setPosition(contentOrigin);
    }
    if (!messageTip) {
        return;
    }
    if (area.state == Rectangle::kStateNormal) {
        area = makeValidRectangle(Vector(area.x, area.y), Vector(area.width, area.height));
    }
    messageTip->setContentArea(contentSize, area);
    if (messageTip->getComponent()->isVisible()) {
        messageTip->layout();
    }
}

void BreloEngine::getContentInsets(Rectangle* out) {
    if (currentView != nullptr) {
        currentView->getContentInsets(out);
    }
}

void BreloEngine::updateLayoutIfCurrent(EngineView* view) {
    if (view != nullptr && view == currentView) {
        updateLayout();
    }
}

// ---- Lifecycle ----

void BreloEngine::initialize(DataInputStream* savedState) {
    if (initialized) {
        return;
    }
    initializationMode = true;
    waitIndicator->startInitializationMode();
    GlState::getInstance()->getRenderer()->setCallback(this);
    ThreadManager::initialize(this);
    ThreadManager::setMainThread();
    onInitializeStart();
    log(kInitializeSignature, U"start.");
    loadTheme();
    log(kInitializeSignature, U"loadTheme() ok.");
    loadTexture();
    log(kInitializeSignature, U"loadTexture() ok.");
    if (!messageTip) {
        if (EngineMessageTipFactory* factory = messageTipFactory.load()) {
            messageTip = factory->createMessageTip();
            if (messageTip) {
                messageTip->getComponent()->setTag(kMessageTipTag);
                messageTip->setAnimationManager(animationManager.get());
            }
        }
    }
    log(kInitializeSignature, U"onInitializePlatform() ok.");
    mediaManager->setPermissionManager(permissionManager.get());
    initialized = true;
    restoreState(savedState);
    log(kInitializeSignature, U"restoreState() ok.");
    permissionManager->dispatchPendingResults();
    if (viewStack.empty()) {
        std::unique_ptr<EngineView> first = createFirstView();
        if (first) {
            pushView(std::move(first), kTransitionNone, false);
        }
    }
    log(kInitializeSignature, U"pushView() ok.");
    waitIndicator->updateCurrentState();
    log(kInitializeSignature, U"BreloWaitIndicator::updateCurrentState() ok.");
}

void BreloEngine::finalize() {
    if (!initialized) {
        return;
    }
    removeAllViews();
    mediaManager->setPermissionManager(nullptr);
    if (messageTip) {
        messageTip->closeWithoutAnimation();
        messageTip->setAnimationManager(nullptr);
        messageTip.reset();
    }
    if (displayOnCounter > 0) {
        applyDisplayState(false);
    }
    if (ThreadManager::isInitialized()) {
        ThreadManager::getInstance()->executeMainThreadTasks();
    }
    unloadTexture();
    releaseThemeValues();
    ThreadManager::terminate();
    GlState::getInstance()->getRenderer()->setCallback(nullptr);
    GlState::destroyInstance();
    initialized = false;
}

HWND BreloEngine::getFrameWindow() const {
    HWND window = platformView != nullptr ? platformView->getWindow() : nullptr;
    while (window != nullptr && GetParent(window) != nullptr) {
        window = GetParent(window);
    }
    return window;
}

void BreloEngine::terminate() {
    if (HWND frame = getFrameWindow()) {
        PostMessageW(frame, WM_CLOSE, 0, 0);
        return;
    }
    std::exit(0);
}

void BreloEngine::startExecution() {
    log(kStartExecutionSignature, U"called.");
    if (executionState >= kStateStarted) {
        log(kStartExecutionSignature, U"return.");
        return;
    }
    executionState = kStateStarted;
    try {
        if (NetworkManager* network = NetworkManager::getInstance()) {
            network->startNotification();
        }
        log(kStartExecutionSignature, U"onStartExecutionPlatform() ok.");
        if (currentView != nullptr && currentView->getForegroundState() == EngineView::kBackground) {
            currentView->onEnteringForeground();
            log(kStartExecutionSignature, U"currentView->onEnteringForeground() ok.");
        }
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

void BreloEngine::startDraw() {
    log(kStartDrawSignature, U"called.");
    if (drawStarted) {
        log(kStartDrawSignature, U"return.");
        return;
    }
    drawStarted = true;
    try {
        log(kStartDrawSignature, U"onStartDrawPlatform() ok.");
        if (currentView != nullptr && !currentView->isDrawStarted()) {
            currentView->onDrawStart();
            log(kStartDrawSignature, U"currentView->onDrawStart() ok.");
        }
        updateLayout();
        log(kStartDrawSignature, U"updateLayout() ok.");
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

void BreloEngine::resumeExecution() {
    log(kResumeExecutionSignature, U"called.");
    if (executionState == kStateResumed) {
        log(kResumeExecutionSignature, U"return (already executing).");
        return;
    }
    executionState = kStateResumed;
    log(kResumeExecutionSignature, U"onResumeExecutionPlatform ok.");
    if (currentView == nullptr) {
        return;
    }
    try {
        if (currentView->getForegroundState() == EngineView::kEnteringForeground) {
            log(kResumeExecutionSignature, U"currentView is paused.");
            currentView->onEnteredForeground();
            log(kResumeExecutionSignature, U"onEnteredForeground ok.");
        }
    } catch (const Exception& e) {
        log(kResumeExecutionSignature, U"Exception.");
        handleException(e);
    } catch (const std::bad_alloc& e) {
        log(kResumeExecutionSignature, U"bad_alloc.");
        handleException(wrapBadAlloc(e));
    }
}

void BreloEngine::settleGestureTransition() {
    if (transition != nullptr) {
        if (transition->getIsInteractive()) {
            onPopGestureEnd(Vector(), true, SystemClock::getCurrentTime());
        } else {
            finishTransition();
        }
    } else if (viewSwipePossible) {
        onPopGestureEnd(Vector(), true, SystemClock::getCurrentTime());
        viewSwipePossible = false;
    }
}

void BreloEngine::pauseExecution() {
    if (executionState != kStateResumed) {
        return;
    }
    settleGestureTransition();
    executionState = kStateStarted;
    try {
        if (currentView != nullptr && currentView->getForegroundState() == EngineView::kForeground) {
            currentView->onEnteringBackground();
        }
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

void BreloEngine::stopExecution() {
    if (executionState <= kStateStopped) {
        return;
    }
    settleGestureTransition();
    cancelCurrentEvents();
    resetInputState();
    executionState = kStateStopped;
    try {
        if (NetworkManager* network = NetworkManager::getInstance()) {
            network->stopNotification();
        }
        if (currentView != nullptr && currentView->getForegroundState() == EngineView::kEnteringForeground) {
            currentView->onEnteredBackground();
        }
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

void BreloEngine::stopDraw() {
    if (!drawStarted) {
        return;
    }
    drawStarted = false;
    try {
        if (currentView != nullptr && currentView->isDrawStarted()) {
            currentView->onDrawEnd();
        }
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

bool BreloEngine::draw() {
    log(kDrawSignature, U"called.");
    if (!initialized) {
        log(kDrawSignature, U"bindFramebuffer() ok.");
        return false;
    }
    executeAnimation();
    log(kDrawSignature, U"executeAnimation() ok.");
    if (!drawStarted) {
        log(kDrawSignature, U"return. (not drawing)");
        return false;
    }
    GlState* gl = GlState::getInstance();
    gl->setFrameNumber(frameNumber);
    ++frameNumber;
    bool drawn = false;
    {
        MatrixStackScope matrixScope;
        const float scale = gl->getScreenScale();
        gl->getMatrixStack()->scale(scale, scale);
        if (transition != nullptr) {
            EngineView* lower = transition->getFromView();
            EngineView* upper = transition->getToView();
            clearBackground(gl, lower);
            transition->onBeforeDraw();
            if (!transition->getIsForward()) {
                std::swap(lower, upper);
            }
            // The moving view is drawn last, over the filled background of its rectangle.
            drawView(gl, lower, false);
            fillViewBackground(upper);
            drawView(gl, upper, false);
            if (transition != nullptr) {
                transition->onAfterDraw();
            }
            log(kDrawSignature, U"drawView() ok.");
            drawn = true;
        } else {
            if (currentView != nullptr && !errorShown) {
                drawn = drawView(gl, currentView, true);
            }
            log(kDrawSignature, U"drawView() ok.");
        }
        if (drawn) {
            drawComponents();
            log(kDrawSignature, U"drawComponents() ok.");
        }
    }
    if (initializationMode) {
        waitIndicator->endInitializationMode();
        log(kDrawSignature, U"waitIndicator->endInitializationMode() ok.");
        initializationMode = false;
        onInitializationModeEnd();
    }
    return drawn;
}

void BreloEngine::onPreDraw() {
    if (transition != nullptr) {
        EngineView* first = transition->getIsForward() ? transition->getFromView() : transition->getToView();
        EngineView* second = transition->getIsForward() ? transition->getToView() : transition->getFromView();
        first->onPreDraw();
        second->onPreDraw();
    } else if (currentView != nullptr && !errorShown) {
        currentView->onPreDraw();
    }
}

void BreloEngine::onPostDraw() {
    if (transition != nullptr) {
        EngineView* first = transition->getIsForward() ? transition->getFromView() : transition->getToView();
        EngineView* second = transition->getIsForward() ? transition->getToView() : transition->getFromView();
        first->onPostDraw();
        second->onPostDraw();
    } else if (currentView != nullptr && !errorShown) {
        currentView->onPostDraw();
    }
}

void BreloEngine::broadcastToViews() {
    for (auto it = viewStack.rbegin(); it != viewStack.rend(); ++it) {
        EngineView* view = (*it)->view.get();
        if (view == nullptr || (view == currentView && errorShown)) {
            continue;
        }
        try {
            view->onBroadcast();
        } catch (const Exception& e) {
            if (view == currentView) {
                handleException(e);
            }
        }
    }
}

}  // namespace brelo

namespace brelo {

// ---- View stack ----

const BreloEngine::ViewInformation* BreloEngine::getViewInformation(int index) const {
    if (index < 0 || index >= static_cast<int>(viewStack.size())) {
        return nullptr;
    }
    return viewStack[static_cast<size_t>(index)].get();
}

EngineView* BreloEngine::getTopView() const { return viewStack.empty() ? nullptr : viewStack.back()->view.get(); }

int BreloEngine::getViewIndex(const EngineView* view) const {
    if (view == nullptr) {
        return -1;
    }
    for (size_t i = 0; i < viewStack.size(); ++i) {
        if (viewStack[i]->view.get() == view) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

Rectangle BreloEngine::getViewRectangle() const { return makeValidRectangle(viewPosition, viewSize); }

std::unique_ptr<Transition> BreloEngine::makeTransition(int type) const {
    std::unique_ptr<Transition> made = Transition::create(type);
    if (made) {
        made->setDuration(kTransitionDuration);
    }
    return made;
}

void BreloEngine::configureTransition(Transition* made, EngineView* from, EngineView* to, bool forward) {
    made->setFromView(from);
    made->setToView(to);
    made->setIsForward(forward);
    made->setId(kTransitionAnimationId);
    made->setListener(this);
    made->setRect(getViewRectangle());
}

std::unique_ptr<EngineView> BreloEngine::takeView(EngineView* view) {
    for (auto it = detachedViews.begin(); it != detachedViews.end(); ++it) {
        if (it->get() == view) {
            std::unique_ptr<EngineView> taken = std::move(*it);
            detachedViews.erase(it);
            return taken;
        }
    }
    for (auto& entry : viewStack) {
        if (entry->view.get() == view) {
            return std::move(entry->view);
        }
    }
    return nullptr;
}

void BreloEngine::deleteView(std::unique_ptr<EngineView> view, bool later) {
    if (!view) {
        return;
    }
    if (!later || !ThreadManager::isInitialized()) {
        view.reset();
        return;
    }
    viewsToDelete.push_back(std::move(view));
    ThreadManager::getInstance()->dispatchMainThreadTask(this, kTaskDeletePendingViews, nullptr, false, false);
}

void BreloEngine::prepareView(EngineView* view) {
    view->setEngine(this);
    Component* component = view->getComponent();
    component->setPosition(viewPosition, false);
    component->setSize(viewSize, false);
    view->setSafeAreaInsets(safeAreaInsets[0], safeAreaInsets[1], safeAreaInsets[2], safeAreaInsets[3]);
    view->setRightToLeft(isRightToLeft());
    view->setViewFlag(viewFlag);
    updateThemeValues(view);
}

void BreloEngine::closeErrorAlert() {
    if (errorAlert) {
        errorAlert->setEventListener(Weak<AlertBoxEventListener>());
        errorAlert->close();
        errorAlert.reset();
    }
}

void BreloEngine::setCurrentView(EngineView* view) {
    if (view == currentView) {
        return;
    }
    EngineView* old = currentView;
    if (old != nullptr && errorShown) {
        closeErrorAlert();
    }
    currentView = view;
    errorShown = false;
    onCurrentViewChanged(old, view);
}

void BreloEngine::pushView(std::unique_ptr<EngineView> view, int transitionType, bool noAnimation) {
    if (!view) {
        return;
    }
    pushView(std::move(view), makeTransition(transitionType), noAnimation);
}

void BreloEngine::pushView(std::unique_ptr<EngineView> view, std::unique_ptr<Transition> made, bool noAnimation) {
    if (!view) {
        return;
    }
    EngineView* pushed = view.get();
    prepareView(pushed);
    auto entry = std::make_unique<ViewInformation>();
    entry->view = std::move(view);
    entry->transitionType = made ? made->getTransitionType() : kTransitionNone;
    viewStack.push_back(std::move(entry));
    onViewPushed(pushed);
    pushed->initializeState(nullptr, false);
    EngineView* previous = currentView;
    if (previous != nullptr) {
        previous->cancelCurrentPointers();
        if (previous->isShown()) {
            previous->onDisappear();
        }
        if (previous->getForegroundState() == EngineView::kForeground) {
            previous->onEnteringBackground();
        }
    }
    setCurrentView(pushed);
    pushed->onAppear();
    if (executionState > kStateStopped && pushed->getForegroundState() == EngineView::kBackground) {
        pushed->onEnteringForeground();
    }
    if (drawStarted && !pushed->isDrawStarted()) {
        pushed->onDrawStart();
    }
    if (made) {
        if (previous != nullptr && executionState > kStateStopped && !noAnimation) {
            startTransition(std::move(made), previous, pushed, true);
            updateLayout();
            return;
        }
        made.reset();
    }
    finishViewChange(previous, pushed, true, true);
    updateLayout();
}

void BreloEngine::popView() { popView(nullptr, -1, 0, false); }

void BreloEngine::popView(std::unique_ptr<Transition> made, int argument, int secondArgument, bool noAnimation) {
    popViewInternal(false, std::move(made), argument, secondArgument, noAnimation);
}

void BreloEngine::popViewInternal(bool interactive, std::unique_ptr<Transition> made, int argument,
                                  int secondArgument, bool noAnimation) {
    if (viewStack.empty()) {
        return;
    }
    ViewInformation* top = viewStack.back().get();
    EngineView* popped = top->view.get();
    const int topType = top->transitionType;
    bool failed = false;
    if (popped != nullptr) {
        try {
            if (!(popped == currentView && errorShown)) {
                popped->cancelCurrentPointers();
            }
            if (!interactive && popped->isShown()) {
                popped->onDisappear();
            }
            if (popped->getForegroundState() > EngineView::kEnteringForeground) {
                popped->onEnteringBackground();
            }
        } catch (const Exception& e) {
            failed = true;
            if (popped == currentView) {
                errorShown = true;
            }
            if (!interactive) {
                handleException(e);
            }
        } catch (const std::bad_alloc& e) {
            failed = true;
            if (popped == currentView) {
                errorShown = true;
            }
            if (!interactive) {
                handleException(wrapBadAlloc(e));
            }
        }
    }
    if (popped != nullptr && popped == currentView && errorShown) {
        failed = true;
    }
    ViewInformation* below = nullptr;
    if (!interactive) {
        if (top->view) {
            detachedViews.push_back(std::move(top->view));
        }
        viewStack.pop_back();
        below = viewStack.empty() ? nullptr : viewStack.back().get();
        if (popped != nullptr) {
            onViewRemoved(popped, argument, secondArgument);
        }
    } else {
        below = viewStack.size() >= 2 ? viewStack[viewStack.size() - 2].get() : nullptr;
    }
    if (below != nullptr && !below->view) {
        restoreView(below, true);
    }
    EngineView* revealed = below != nullptr ? below->view.get() : nullptr;
    if (!interactive) {
        setCurrentView(revealed);
    }
    if (revealed != nullptr) {
        try {
            if (!interactive) {
                if (!revealed->isShown()) {
                    revealed->onAppear();
                }
                revealed->onPoppedAbove(popped, argument, secondArgument);
            }
            if (executionState > kStateStopped && revealed->getForegroundState() == EngineView::kBackground) {
                revealed->onEnteringForeground();
            }
            if (drawStarted && !revealed->isDrawStarted()) {
                revealed->onDrawStart();
            }
        } catch (const Exception& e) {
            failed = true;
            if (revealed == currentView) {
                handleException(e);
            }
        } catch (const std::bad_alloc& e) {
            failed = true;
            if (revealed == currentView) {
                handleException(wrapBadAlloc(e));
            }
        }
    }
    if (!failed) {
        if (!made && topType != kTransitionNone && topType != kTransitionNoneFixed && !noAnimation) {
            made = makeTransition(topType);
        }
        if (made && popped != nullptr && revealed != nullptr && executionState > kStateStopped && !noAnimation) {
            if (!interactive) {
                startTransition(std::move(made), popped, revealed, false);
            } else {
                configureTransition(made.get(), popped, revealed, false);
                made->setIsInteractive(true);
                ownedTransition = std::move(made);
                transition = ownedTransition.get();
            }
            updateLayout();
            return;
        }
    }
    made.reset();
    if (!interactive) {
        finishViewChange(popped, revealed, false, true);
    } else {
        finishViewChange(revealed, popped, true, false);
    }
    updateLayout();
}

void BreloEngine::finishViewChange(EngineView* oldView, EngineView* newView, bool keepOld, bool deleteLater) {
    if (oldView != nullptr) {
        try {
            if (oldView->isDrawStarted()) {
                oldView->onDrawEnd();
            }
            if (oldView->getForegroundState() == EngineView::kEnteringForeground) {
                oldView->onEnteredBackground();
            }
        } catch (const Exception&) {
        } catch (const std::bad_alloc&) {
        }
        if (keepOld) {
            const int index = getViewIndex(oldView);
            try {
                oldView->prepareStateSave();
                if (index >= 0) {
                    saveView(viewStack[static_cast<size_t>(index)].get());
                }
                oldView->closeWindows();
            } catch (const Exception&) {
            } catch (const std::bad_alloc&) {
            }
            if (screenInformation && screenInformation->view == oldView) {
                screenInformation->view = nullptr;
            }
            deleteView(takeView(oldView), deleteLater);
        } else {
            if (newView != nullptr) {
                try {
                    newView->onRemovedBefore(oldView);
                } catch (const Exception& e) {
                    handleException(e);
                } catch (const std::bad_alloc& e) {
                    handleException(wrapBadAlloc(e));
                }
            }
            try {
                oldView->closeWindows();
            } catch (const Exception&) {
            } catch (const std::bad_alloc&) {
            }
            if (screenInformation && screenInformation->view == oldView) {
                screenInformation.reset();
            }
            deleteView(takeView(oldView), deleteLater);
        }
    }
    if (executionState == kStateResumed && newView != nullptr &&
        newView->getForegroundState() == EngineView::kEnteringForeground) {
        try {
            newView->onEnteredForeground();
        } catch (const Exception& e) {
            handleException(e);
        } catch (const std::bad_alloc& e) {
            handleException(wrapBadAlloc(e));
        }
    }
    if (!inputEnabled && isInputEnabled()) {
        inputEnabled = true;
        onInputEnabled();
    }
}

void BreloEngine::deletePendingViews() {
    std::vector<std::unique_ptr<EngineView>> pending = std::move(viewsToDelete);
    viewsToDelete.clear();
    pending.clear();
}

void BreloEngine::startTransition(std::unique_ptr<Transition> made, EngineView* from, EngineView* to, bool forward) {
    if (!made || executionState == kStateStopped) {
        return;
    }
    settleGestureTransition();
    configureTransition(made.get(), from, to, forward);
    transition = made.get();
    if (inputEnabled) {
        inputEnabled = false;
        onInputDisabled();
    }
    animationManager->startAnimation(std::unique_ptr<Animation>(made.release()));
}

void BreloEngine::finishTransition() {
    if (transition == nullptr) {
        return;
    }
    Transition* finishing = transition;
    EngineView* from = finishing->getFromView();
    EngineView* to = finishing->getToView();
    const bool forward = finishing->getIsForward();
    if (finishing->isRunning()) {
        finishing->setListener(nullptr);
        finishing->stop();
    }
    transition = nullptr;
    // One that was never handed to the manager (a finger-driven pop) is ours to delete.
    ownedTransition.reset();
    finishViewChange(from, to, forward, false);
}

void BreloEngine::onAnimationEnded(Animation* animation) {
    if (animation->getId() == kTransitionAnimationId && transition != nullptr && !transition->getIsInteractive()) {
        finishTransition();
    }
}

void BreloEngine::removeAllViews() {
    settleGestureTransition();
    deletePendingViews();
    for (auto it = viewStack.rbegin(); it != viewStack.rend(); ++it) {
        ViewInformation* entry = it->get();
        EngineView* view = entry->view.get();
        if (view == nullptr) {
            continue;
        }
        try {
            onViewRemoved(view, -1, 0);
            if (view == currentView) {
                if (view->isShown()) {
                    view->onDisappear();
                }
                setCurrentView(nullptr);
                if (view->getForegroundState() == EngineView::kForeground) {
                    view->onEnteringBackground();
                }
                if (view->isDrawStarted()) {
                    view->onDrawEnd();
                }
                if (view->getForegroundState() == EngineView::kEnteringForeground) {
                    view->onEnteredBackground();
                }
            }
            view->closeWindows();
        } catch (const Exception&) {
        } catch (const std::bad_alloc&) {
        }
        if (screenInformation && screenInformation->view == view) {
            screenInformation->view = nullptr;
        }
        entry->view.reset();
    }
    viewStack.clear();
    detachedViews.clear();
    if (currentView != nullptr) {
        setCurrentView(nullptr);
    }
    updateLayout();
}

void BreloEngine::saveView(ViewInformation* entry) {
    if (!entry->view) {
        return;
    }
    entry->data.clear();
    entry->identifier = getViewIdentifier(entry->view.get());
    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    entry->view->saveState(&out);
    const uint8_t* written = bytes.getBuffer();
    entry->data.assign(written, written + bytes.getLength());
}

void BreloEngine::restoreView(ViewInformation* entry, bool freeData) {
    if (entry->data.empty()) {
        throw Exception(kViewRestoreFailed, U"The state of the view was not saved: " + entry->identifier);
    }
    std::unique_ptr<EngineView> created = createView(entry->identifier);
    if (!created) {
        entry->data.clear();
        entry->data.shrink_to_fit();
        throw Exception(kViewRestoreFailed, U"Failed to restore the view instance: " + entry->identifier);
    }
    EngineView* view = created.get();
    entry->view = std::move(created);
    if (screenInformation && screenInformation->identifier == entry->identifier) {
        screenInformation->view = view;
    }
    prepareView(view);
    onViewRestored(view);
    {
        ByteArrayInputStream bytes(entry->data.data(), static_cast<int32_t>(entry->data.size()));
        DataInputStream in(&bytes, false);
        view->initializeState(&in, true);
        view->restoreState(&in);
    }
    prepareView(view);
    if (freeData) {
        entry->data.clear();
        entry->data.shrink_to_fit();
    }
}

void BreloEngine::setViewPosition(const Vector& position) {
    if (position == viewPosition) {
        return;
    }
    viewPosition = position;
    for (auto it = viewStack.rbegin(); it != viewStack.rend(); ++it) {
        EngineView* view = (*it)->view.get();
        if (view == nullptr || (view == currentView && errorShown)) {
            continue;
        }
        try {
            view->getComponent()->setPosition(position, false);
        } catch (const Exception& e) {
            if (view == currentView) {
                handleException(e);
            }
        }
    }
    if (transition != nullptr) {
        transition->setRect(getViewRectangle());
    }
    updateLayout();
}

void BreloEngine::setViewSize(const Vector& size) {
    if (size == viewSize) {
        return;
    }
    viewSize = size;
    for (auto it = viewStack.rbegin(); it != viewStack.rend(); ++it) {
        EngineView* view = (*it)->view.get();
        if (view == nullptr) {
            continue;
        }
        if (view != currentView) {
            view->getComponent()->setSize(size, false);
            continue;
        }
        if (errorShown) {
            continue;
        }
        try {
            if (activeHeldPointers > 0) {
                view->cancelCurrentPointers();
                resetPointerState();
            }
            if (viewSwipePossible) {
                endViewBackSwipe(Vector(), true);
                viewSwipePossible = false;
            }
            view->getComponent()->setSize(size, false);
            updateThemeValues(view);
            view->layoutSubComponents();
            view->refreshLayout();
        } catch (const Exception& e) {
            handleException(e);
        } catch (const std::bad_alloc& e) {
            handleException(wrapBadAlloc(e));
        }
    }
    if (transition != nullptr) {
        transition->setRect(getViewRectangle());
    }
    updateLayout();
}

void BreloEngine::setSafeAreaInsets(float a, float b, float c, float d) {
    if (safeAreaInsets[0] == a && safeAreaInsets[1] == b && safeAreaInsets[2] == c && safeAreaInsets[3] == d) {
        return;
    }
    safeAreaInsets[0] = a;
    safeAreaInsets[1] = b;
    safeAreaInsets[2] = c;
    safeAreaInsets[3] = d;
    for (auto it = viewStack.rbegin(); it != viewStack.rend(); ++it) {
        EngineView* view = (*it)->view.get();
        if (view == nullptr || (view == currentView && errorShown)) {
            continue;
        }
        view->setSafeAreaInsets(a, b, c, d);
    }
    if (transition != nullptr) {
        transition->onRectChanged(getViewRectangle());
    }
    updateLayout();
}

// ---- Outer screens ----

void BreloEngine::showScreen(EngineView* view, int kind, Object* parameter) {
    if (screenInformation) {
        return;
    }
    if (view != nullptr) {
        screenInformation = std::make_unique<ScreenInformation>();
        screenInformation->kind = kind;
        screenInformation->view = view;
        screenInformation->identifier = getViewIdentifier(view);
    }
    if (!openScreen(kind, parameter, view != nullptr)) {
        if (view != nullptr) {
            try {
                view->onScreenResult(kind, -1, 0);
            } catch (const Exception& e) {
                if (view == currentView) {
                    handleException(e);
                }
            }
        }
        screenInformation.reset();
        return;
    }
    if (inputEnabled && !isInputEnabled()) {
        inputEnabled = false;
        onInputDisabled();
    }
}

void BreloEngine::showBrowserScreen(EngineView* view, const String& text, int64_t value) {
    BrowserScreenParameter parameter;
    parameter.text = text;
    parameter.value = value;
    onBrowserScreenOpening();
    showScreen(view, kBrowserScreenKind, &parameter);
}

void BreloEngine::onScreenClosed(int kind, int result, int64_t extra) {
    if (!isScreenShown(kind)) {
        return;
    }
    if (kind == kBrowserScreenKind) {
        onBrowserScreenClosed();
    }
    std::unique_ptr<ScreenInformation> closed = std::move(screenInformation);
    EngineView* view = closed->view;
    if (view != nullptr && !(view == currentView && errorShown)) {
        try {
            view->onScreenResult(kind, result, extra);
        } catch (const Exception& e) {
            if (view == currentView) {
                handleException(e);
            }
        }
    }
    refreshInputFlag();
}

void BreloEngine::onScreenWindowClosed(int kind, int result, void* resultObject) {
    onScreenClosed(kind, result, static_cast<int64_t>(reinterpret_cast<intptr_t>(resultObject)));
}

bool BreloEngine::isScreenShown(int kind) const { return screenInformation && screenInformation->kind == kind; }

bool BreloEngine::canReceiveScreenResult() const {
    return initialized && executionState == kStateResumed && screenInformation && screenInformation->view != nullptr &&
           screenInformation->view->isReadyForShareResult();
}

}  // namespace brelo

namespace brelo {

// ---- Input entry ----

bool BreloEngine::isInputEnabled() {
    if (!isUserInteractionAllowed()) {
        return false;
    }
    if (screenInformation && screenInformation->view != nullptr) {
        return false;
    }
    if (transition != nullptr && !transition->getIsInteractive()) {
        return false;
    }
    return !waitIndicator->isInitializationMode() && !waitIndicator->isWaiting();
}

void BreloEngine::refreshInputFlag() {
    const bool enabled = isInputEnabled();
    if (enabled && !inputEnabled) {
        inputEnabled = true;
        onInputEnabled();
    } else if (!enabled && inputEnabled) {
        inputEnabled = false;
        onInputDisabled();
    }
}

void BreloEngine::updateInputState() {
    if (ThreadManager::hasMainThread() && !ThreadManager::isMainThread()) {
        return;
    }
    refreshInputFlag();
}

void BreloEngine::onInputEnabled() {
    if (platformView != nullptr) {
        platformView->onInputEnabled();
    }
    if (currentView != nullptr && !errorShown) {
        try {
            currentView->onInputEnabled();
        } catch (const Exception& e) {
            handleException(e);
        }
    }
    resumeCurrentEvents();
}

void BreloEngine::onInputDisabled() {
    cancelCurrentEvents();
    if (platformView != nullptr) {
        platformView->onInputDisabled();
    }
    if (currentView != nullptr && !errorShown) {
        try {
            currentView->onInputDisabled();
        } catch (const Exception& e) {
            handleException(e);
        } catch (const std::bad_alloc& e) {
            handleException(wrapBadAlloc(e));
        }
    }
}

void BreloEngine::beginPointers(const PointerInformation& pointers, double time) {
    refreshInputFlag();
    addHeldPointers(pointers);
    countActiveHeldPointers();
    beginPointersMain(pointers, time);
}

void BreloEngine::movePointers(const PointerInformation& pointers, double time) {
    refreshInputFlag();
    updateHeldPointers(pointers);
    countActiveHeldPointers();
    movePointersMain(pointers, time);
}

void BreloEngine::updatePointers(const PointerInformation& pointers, double time) {
    refreshInputFlag();
    updateHeldPointers(pointers);
    countActiveHeldPointers();
    updatePointersMain(pointers, time);
}

void BreloEngine::scrollPointers(const PointerInformation& pointers, const Vector& amount, double time) {
    refreshInputFlag();
    updateHeldPointers(pointers);
    countActiveHeldPointers();
    scrollPointersMain(pointers, amount, time);
}

void BreloEngine::endPointers(const PointerInformation& pointers, double time) {
    refreshInputFlag();
    auto release = makeFinallyScope([this, &pointers] {
        removeHeldPointers(pointers);
        countActiveHeldPointers();
    });
    endPointersMain(pointers, time);
}

void BreloEngine::cancelPointers(const PointerInformation& pointers, double time) {
    refreshInputFlag();
    auto release = makeFinallyScope([this, &pointers] {
        removeHeldPointers(pointers);
        countActiveHeldPointers();
    });
    cancelPointersMain(pointers, time);
}

void BreloEngine::addHeldPointers(const PointerInformation& pointers) {
    for (const PointerPosition& pointer : pointers.getPositions()) {
        heldPointers.emplace(pointer.pointerId, pointer);
    }
}

void BreloEngine::updateHeldPointers(const PointerInformation& pointers) {
    for (const PointerPosition& pointer : pointers.getPositions()) {
        auto found = heldPointers.find(pointer.pointerId);
        if (found != heldPointers.end()) {
            found->second = pointer;
        }
    }
}

void BreloEngine::removeHeldPointers(const PointerInformation& pointers) {
    for (const PointerPosition& pointer : pointers.getPositions()) {
        heldPointers.erase(pointer.pointerId);
    }
}

void BreloEngine::countActiveHeldPointers() { activeHeldPointers = static_cast<int>(heldPointers.size()); }

void BreloEngine::collectDeliverablePointers(const PointerInformation& pointers, PointerInformation* out) {
    for (const PointerPosition& pointer : pointers.getPositions()) {
        if (heldPointers.count(pointer.pointerId) != 0) {
            PointerPosition copy = pointer;
            applyModifierFlags(&copy);
            out->add(copy);
        }
    }
}

void BreloEngine::applyModifierFlags(PointerPosition* pointer) { pointer->flags = getModifierFlags(pointer->flags); }

int BreloEngine::getModifierFlags(int flags) {
    for (const ModifierGroup& group : kModifierGroups) {
        bool held = false;
        for (int i = 0; i < group.keyCount && !held; ++i) {
            auto found = keysDown.find(group.keys[i]);
            held = found != keysDown.end() && !found->second.swallowed;
        }
        flags = held ? (flags | group.bit) : (flags & ~group.bit);
    }
    return flags;
}

void BreloEngine::buildHeldPointerList(PointerInformation* out) {
    for (const auto& held : heldPointers) {
        PointerPosition copy = held.second;
        copy.flags &= ~kPlatformFlagMask;
        applyModifierFlags(&copy);
        out->add(copy);
    }
}

void BreloEngine::sendHeldPointersUpdate(double time) {
    if (currentView == nullptr || errorShown) {
        return;
    }
    PointerInformation list;
    for (const auto& held : heldPointers) {
        PointerPosition copy = held.second;
        copy.previousPosition = copy.position;
        applyModifierFlags(&copy);
        list.add(copy);
    }
    if (list.getCount() == 0) {
        return;
    }
    try {
        currentView->updatePointers(list, time);
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

// The six delivery operations differ only in the gesture handler and the view operation.
template <typename GestureCall, typename ViewCall>
void BreloEngine::deliverPointers(const PointerInformation& pointers, GestureCall offerToGesture, ViewCall deliver) {
    if (!isInputEnabled() || offerToGesture()) {
        return;
    }
    pointerEventBusy = true;
    auto busy = makeFinallyScope([this] {
        pointerEventBusy = false;
        flushDeferredEvents(false);
    });
    try {
        if (currentView != nullptr && !errorShown) {
            PointerInformation deliverable;
            collectDeliverablePointers(pointers, &deliverable);
            if (deliverable.getCount() > 0) {
                deliver(deliverable);
            }
        }
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

void BreloEngine::beginPointersMain(const PointerInformation& pointers, double time) {
    deliverPointers(
        pointers, [&] { return handlePopViewGestureBegan(pointers, time); },
        [&](const PointerInformation& deliverable) { currentView->beginPointers(deliverable, time); });
}

void BreloEngine::movePointersMain(const PointerInformation& pointers, double time) {
    deliverPointers(
        pointers, [&] { return handlePopViewGestureMoved(pointers, time); },
        [&](const PointerInformation& deliverable) { currentView->movePointers(deliverable, time); });
}

void BreloEngine::updatePointersMain(const PointerInformation& pointers, double time) {
    deliverPointers(
        pointers, [&] { return handlePopViewGestureUpdated(pointers, time); },
        [&](const PointerInformation& deliverable) { currentView->updatePointers(deliverable, time); });
}

void BreloEngine::scrollPointersMain(const PointerInformation& pointers, const Vector& amount, double time) {
    deliverPointers(
        pointers, [&] { return handlePopViewGestureScrolled(pointers, amount, time); },
        [&](const PointerInformation& deliverable) { currentView->scrollPointers(deliverable, amount, time); });
}

void BreloEngine::endPointersMain(const PointerInformation& pointers, double time) {
    deliverPointers(
        pointers, [&] { return handlePopViewGestureEnded(pointers, time, false); },
        [&](const PointerInformation& deliverable) { currentView->endPointers(deliverable, time); });
}

void BreloEngine::cancelPointersMain(const PointerInformation& pointers, double time) {
    deliverPointers(
        pointers, [&] { return handlePopViewGestureEnded(pointers, time, true); },
        [&](const PointerInformation& deliverable) { currentView->cancelPointers(deliverable, time); });
}

void BreloEngine::notifyKeyDown(KeyCodeType key, double time) {
    refreshInputFlag();
    keysDown[static_cast<int>(key)] = KeyRecord{};
    if (!isInputEnabled()) {
        return;
    }
    const int modifiersBefore = getModifierFlags(0);
    auto outer = makeFinallyScope([this, modifiersBefore, time] {
        if (!flushDeferredEvents(false) && getModifierFlags(0) != modifiersBefore) {
            sendHeldPointersUpdate(time);
        }
    });
    try {
        keyEventBusy = true;
        auto inner = makeFinallyScope([this] { keyEventBusy = false; });
        if (currentView != nullptr && !errorShown) {
            currentView->onKeyDown(key, time);
        }
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

void BreloEngine::notifyKeyPress(KeyCodeType key, int value, double time) {
    refreshInputFlag();
    auto held = keysDown.find(static_cast<int>(key));
    if (held != keysDown.end()) {
        held->second.value = value;
        if (held->second.swallowed) {
            return;
        }
    }
    if (!isInputEnabled()) {
        if (held != keysDown.end()) {
            held->second.swallowed = true;
        }
        return;
    }
    auto outer = makeFinallyScope([this] { flushDeferredEvents(false); });
    try {
        bool consumed = false;
        {
            keyEventBusy = true;
            auto inner = makeFinallyScope([this] { keyEventBusy = false; });
            if (currentView != nullptr && !errorShown) {
                consumed = currentView->onKeyPress(key, value, time);
            }
        }
        if (!consumed && static_cast<int>(key) == kBackKeyCode && value == 0) {
            handleBackKey();
        }
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

void BreloEngine::notifyKeyUp(KeyCodeType key, int value, double time) {
    refreshInputFlag();
    auto held = keysDown.find(static_cast<int>(key));
    if (held != keysDown.end()) {
        const bool swallowed = held->second.swallowed;
        keysDown.erase(held);
        if (swallowed) {
            return;
        }
    }
    if (!isInputEnabled()) {
        return;
    }
    const int modifiersBefore = getModifierFlags(0);
    auto outer = makeFinallyScope([this, modifiersBefore, time] {
        if (!flushDeferredEvents(false) && getModifierFlags(0) != modifiersBefore) {
            sendHeldPointersUpdate(time);
        }
    });
    try {
        bool consumed = false;
        {
            keyEventBusy = true;
            auto inner = makeFinallyScope([this] { keyEventBusy = false; });
            if (currentView != nullptr && !errorShown) {
                consumed = currentView->onKeyUp(key, value, time);
            }
        }
        if (!consumed && static_cast<int>(key) == kBackKeyCode && value > 0) {
            handleBackKey();
        }
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

void BreloEngine::notifyKeyCancel(KeyCodeType key, int value, double time) {
    refreshInputFlag();
    auto held = keysDown.find(static_cast<int>(key));
    if (held != keysDown.end()) {
        const bool swallowed = held->second.swallowed;
        keysDown.erase(held);
        if (swallowed) {
            return;
        }
    }
    if (!isInputEnabled()) {
        return;
    }
    const int modifiersBefore = getModifierFlags(0);
    auto outer = makeFinallyScope([this, modifiersBefore, time] {
        if (!flushDeferredEvents(false) && getModifierFlags(0) != modifiersBefore) {
            sendHeldPointersUpdate(time);
        }
    });
    try {
        keyEventBusy = true;
        auto inner = makeFinallyScope([this] { keyEventBusy = false; });
        if (currentView != nullptr && !errorShown) {
            currentView->onKeyCancel(key, value, time);
        }
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

void BreloEngine::handleBackKey() {
    if (viewStack.size() < 2) {
        terminate();
        return;
    }
    popView();
}

void BreloEngine::cancelCurrentEvents() {
    cancelCurrentPointerEvents();
    cancelCurrentKeyEvents();
}

void BreloEngine::cancelCurrentPointerEvents() {
    if (pointerCancelTime != 0.0 || popGestureBusy || pointerEventBusy) {
        pointerCancelTime = nextDeferralStamp();
        return;
    }
    const double now = SystemClock::getCurrentTime();
    if (gestureRecordCount > 0 || gesturePointerTotal > 0) {
        const double eventTime = SystemClock::getEventTime();
        PointerInformation list;
        for (int i = 0; i < gestureRecordCount; ++i) {
            PointerPosition record = gestureRecords[i];
            record.time = eventTime;
            list.add(record);
        }
        for (int i = gestureRecordCount; i < gesturePointerTotal; ++i) {
            PointerPosition extra;
            extra.time = eventTime;
            list.add(extra);
        }
        if (list.getCount() > 0) {
            handlePopViewGestureEnded(list, now, true);
        }
    }
    if (activeHeldPointers >= 1 && currentView != nullptr && !errorShown) {
        try {
            PointerInformation list;
            buildHeldPointerList(&list);
            if (list.getCount() > 0) {
                currentView->cancelPointers(list, now);
            }
            currentView->cancelCurrentPointers();
        } catch (const Exception& e) {
            handleException(e);
        } catch (const std::bad_alloc& e) {
            handleException(wrapBadAlloc(e));
        }
    }
}

void BreloEngine::cancelCurrentKeyEvents() {
    if (pointerCancelTime != 0.0 || keyEventBusy) {
        pointerCancelTime = nextDeferralStamp();
        return;
    }
    const double now = SystemClock::getCurrentTime();
    bool any = false;
    const std::unordered_map<int, KeyRecord> keys = keysDown;
    for (const auto& key : keys) {
        if (key.second.swallowed) {
            continue;
        }
        any = true;
        if (currentView != nullptr && !errorShown) {
            try {
                currentView->onKeyCancel(static_cast<KeyCodeType>(key.first), key.second.value, now);
            } catch (const Exception& e) {
                handleException(e);
            } catch (const std::bad_alloc& e) {
                handleException(wrapBadAlloc(e));
            }
        }
    }
    if (any) {
        sendHeldPointersUpdate(now);
    }
}

void BreloEngine::resumeCurrentEvents() {
    resumeCurrentPointerEvents();
    resumeCurrentKeyEvents();
}

void BreloEngine::resumeCurrentPointerEvents() {
    if (pointerCancelTime != 0.0 || pointerResumeTime != 0.0 || pointerEventBusy || popGestureBusy) {
        pointerResumeTime = nextDeferralStamp();
        return;
    }
    if (activeHeldPointers <= 0) {
        return;
    }
    double latest = 0.0;
    for (const auto& held : heldPointers) {
        latest = std::max(latest, held.second.time);
    }
    PointerInformation list;
    for (const auto& held : heldPointers) {
        PointerPosition copy = held.second;
        copy.flags &= ~kPlatformFlagMask;
        copy.time = latest;
        applyModifierFlags(&copy);
        list.add(copy);
    }
    const double now = SystemClock::getCurrentTime();
    try {
        if (list.getCount() == 0 || handlePopViewGestureBegan(list, now)) {
            return;
        }
        pointerEventBusy = true;
        auto busy = makeFinallyScope([this] {
            pointerEventBusy = false;
            flushDeferredEvents(false);
        });
        if (currentView != nullptr && !errorShown) {
            currentView->beginPointers(list, now);
        }
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

void BreloEngine::resumeCurrentKeyEvents() {
    if (pointerCancelTime != 0.0 || pointerResumeTime != 0.0 || keyEventBusy) {
        pointerResumeTime = nextDeferralStamp();
        return;
    }
    const double now = SystemClock::getCurrentTime();
    bool any = false;
    const std::unordered_map<int, KeyRecord> keys = keysDown;
    for (const auto& key : keys) {
        if (key.second.swallowed) {
            continue;
        }
        any = true;
        if (currentView != nullptr && !errorShown) {
            try {
                currentView->onKeyDown(static_cast<KeyCodeType>(key.first), now);
            } catch (const Exception& e) {
                handleException(e);
            } catch (const std::bad_alloc& e) {
                handleException(wrapBadAlloc(e));
            }
        }
    }
    if (any) {
        sendHeldPointersUpdate(now);
    }
}

// The event clock ticks in milliseconds, so a cancel and the resume that follows it within
// one delivery would carry the same time and the resume would be lost; the stamps are
// made strictly increasing instead.
double BreloEngine::nextDeferralStamp() {
    double stamp = SystemClock::getEventTime();
    if (stamp <= lastDeferralStamp) {
        stamp = std::nextafter(lastDeferralStamp, std::numeric_limits<double>::infinity());
    }
    lastDeferralStamp = stamp;
    return stamp;
}

bool BreloEngine::flushDeferredEvents(bool fromGesture) {
    if (pointerCancelTime == 0.0) {
        pointerCancelTime = 0.0;
        pointerResumeTime = 0.0;
        return false;
    }
    const bool resumeAfter = pointerResumeTime != 0.0 && pointerResumeTime > pointerCancelTime;
    pointerCancelTime = 0.0;
    pointerResumeTime = 0.0;
    if (fromGesture) {
        popGestureBusy = false;
    } else {
        cancelCurrentEvents();
    }
    if (resumeAfter) {
        resumeCurrentEvents();
    }
    return true;
}

void BreloEngine::resetPointerState() {
    activeHeldPointers = 0;
    heldPointers.clear();
    clearPlatformPointerState();
    popGestureState = 0;
    gestureRecordCount = 0;
    gesturePressCounter = 0;
    gesturePointerTotal = 0;
    gestureStartPoint = Vector();
    gestureTrackedIndex = -1;
    gestureStartTime = 0.0;
    popGestureBusy = false;
    viewSwipePossible = false;
}

void BreloEngine::resetInputState() {
    resetPointerState();
    keysDown.clear();
}

}  // namespace brelo

namespace brelo {

// ---- Back swipe ----

bool BreloEngine::isGestureRecordPressed(int index) const { return (gestureRecords[index].flags & kPointerPressed) != 0; }

int BreloEngine::matchGestureRecords(const PointerInformation& pointers, int* matches) const {
    int matched = 0;
    for (int i = 0; i < gestureRecordCount; ++i) {
        matches[i] = -1;
        for (int j = 0; j < pointers.getCount(); ++j) {
            if (pointers.getPositions()[static_cast<size_t>(j)].pointerId == gestureRecords[i].pointerId) {
                matches[i] = j;
                ++matched;
                break;
            }
        }
    }
    return matched;
}

bool BreloEngine::canBeginPopViewGesture(const Vector& location) {
    if (viewStack.size() < 2 || currentView == nullptr || errorShown) {
        return false;
    }
    if (!currentView->canStartBackSwipe(location)) {
        return false;
    }
    const int type = viewStack.back()->transitionType;
    return type != kTransitionNone && type != kTransitionNoneFixed;
}

bool BreloEngine::handlePopViewGestureBegan(const PointerInformation& pointers, double time) {
    popGestureBusy = true;
    auto busy = makeFinallyScope([this] { popGestureBusy = false; });
    bool result = false;
    for (const PointerPosition& pointer : pointers.getPositions()) {
        if (pointerCancelTime != 0.0) {
            break;
        }
        if (pointer.pointerId == -1) {
            continue;
        }
        ++gesturePointerTotal;
        if (gestureRecordCount >= kGestureRecords) {
            result = result || popGestureState == 1 || popGestureState == 2;
            continue;
        }
        const int index = gestureRecordCount;
        gestureRecords[index] = pointer;
        if ((pointer.flags & kPointerPressed) != 0) {
            result = beginPopGesturePointer(index, pointer, time) || result;
        }
        ++gestureRecordCount;
    }
    flushDeferredEvents(true);
    return result;
}

bool BreloEngine::beginPopGesturePointer(int index, const PointerPosition& pointer, double time) {
    if (popGestureState == 1 && gesturePressCounter > 0) {
        popGestureState = 3;
        ++gesturePressCounter;
        for (int i = 0; i < gestureRecordCount; ++i) {
            sendPointerBegin(gestureRecords[i], time);
        }
        return false;
    }
    if (popGestureState == 2) {
        ++gesturePressCounter;
        return true;
    }
    if (popGestureState == 3) {
        ++gesturePressCounter;
        return false;
    }
    const Vector& location = pointer.position;
    const bool qualifies = canBeginPopViewGesture(location) && pointer.penEnd == PointerPosition::kPenEndNone &&
                           location.x <= kGestureEdgeWidth && location.y > viewPosition.y &&
                           location.y < viewPosition.y + viewSize.y;
    if (!qualifies) {
        popGestureState = 3;
        gestureTrackedIndex = index;
        return false;
    }
    for (int i = 0; i < gestureRecordCount; ++i) {
        sendPointerCancel(i == index ? pointer : gestureRecords[i], time);
    }
    popGestureState = 1;
    gestureTrackedIndex = index;
    gestureStartPoint = location;
    gestureStartTime = SystemClock::getCurrentTime();
    ++gesturePressCounter;
    viewSwipePossible = currentView->handlesBackSwipe();
    return true;
}

bool BreloEngine::handlePopViewGestureMoved(const PointerInformation& pointers, double time) {
    int matches[kGestureRecords];
    bool result = popGestureState == 1 || popGestureState == 2;
    if (matchGestureRecords(pointers, matches) == 0) {
        return result;
    }
    popGestureBusy = true;
    auto busy = makeFinallyScope([this] { popGestureBusy = false; });
    for (int i = 0; i < gestureRecordCount; ++i) {
        if (matches[i] < 0) {
            continue;
        }
        if (pointerCancelTime != 0.0) {
            break;
        }
        const PointerPosition& pointer = pointers.getPositions()[static_cast<size_t>(matches[i])];
        const bool wasPressed = isGestureRecordPressed(i);
        const bool isPressed = (pointer.flags & kPointerPressed) != 0;
        if (wasPressed && !isPressed) {
            result = endPopGesturePointer(i, pointer, time, false, false) || result;
        } else if (!wasPressed && isPressed) {
            result = beginPopGesturePointer(i, pointer, time) || result;
        } else if (i == gestureTrackedIndex) {
            const Vector& location = pointer.position;
            if (popGestureState == 1) {
                const float dx = location.x - gestureStartPoint.x;
                const float dy = location.y - gestureStartPoint.y;
                if (dx >= kGestureRecognitionDistance) {
                    popGestureState = 2;
                    if (currentView != nullptr && !errorShown) {
                        onPopGestureStart(location);
                    }
                    result = true;
                } else if (dx <= -kGestureRecognitionDistance || std::abs(dy) >= kGestureRecognitionDistance) {
                    popGestureState = 3;
                    if (isInputEnabled()) {
                        releaseGesturePointers(pointer, time);
                    }
                    result = false;
                }
            } else if (popGestureState == 2) {
                if (currentView != nullptr && !errorShown) {
                    onPopGestureMove(location);
                }
                result = true;
            }
        }
        gestureRecords[i] = pointer;
    }
    flushDeferredEvents(true);
    return result;
}

bool BreloEngine::handlePopViewGestureUpdated(const PointerInformation& pointers, double time) {
    int matches[kGestureRecords];
    bool result = popGestureState == 1 || popGestureState == 2;
    if (matchGestureRecords(pointers, matches) == 0) {
        return result;
    }
    popGestureBusy = true;
    auto busy = makeFinallyScope([this] { popGestureBusy = false; });
    for (int i = 0; i < gestureRecordCount; ++i) {
        if (matches[i] < 0) {
            continue;
        }
        if (pointerCancelTime != 0.0) {
            break;
        }
        const PointerPosition& pointer = pointers.getPositions()[static_cast<size_t>(matches[i])];
        const bool wasPressed = isGestureRecordPressed(i);
        const bool isPressed = (pointer.flags & kPointerPressed) != 0;
        if (wasPressed && !isPressed) {
            result = endPopGesturePointer(i, pointer, time, false, false) || result;
        } else if (!wasPressed && isPressed) {
            result = beginPopGesturePointer(i, pointer, time) || result;
        }
        gestureRecords[i] = pointer;
    }
    flushDeferredEvents(true);
    return result;
}

bool BreloEngine::handlePopViewGestureScrolled(const PointerInformation& pointers, const Vector& amount,
                                               double time) {
    return handlePopViewGestureUpdated(pointers, time);
}

bool BreloEngine::handlePopViewGestureEnded(const PointerInformation& pointers, double time, bool cancelled) {
    gesturePointerTotal = std::max(0, gesturePointerTotal - pointers.getCount());
    int matches[kGestureRecords];
    bool result = popGestureState == 1 || popGestureState == 2;
    if (matchGestureRecords(pointers, matches) > 0) {
        popGestureBusy = true;
        auto busy = makeFinallyScope([this] { popGestureBusy = false; });
        result = false;
        bool remove[kGestureRecords] = {};
        for (int i = 0; i < gestureRecordCount; ++i) {
            if (matches[i] < 0) {
                continue;
            }
            if (pointerCancelTime != 0.0) {
                break;
            }
            const PointerPosition& pointer = pointers.getPositions()[static_cast<size_t>(matches[i])];
            if (isGestureRecordPressed(i)) {
                result = endPopGesturePointer(i, pointer, time, !cancelled, cancelled) || result;
            } else {
                result = result || popGestureState == 2;
            }
            remove[i] = true;
        }
        int kept = 0;
        for (int i = 0; i < gestureRecordCount; ++i) {
            if (!remove[i]) {
                if (i == gestureTrackedIndex) {
                    gestureTrackedIndex = kept;
                }
                gestureRecords[kept++] = gestureRecords[i];
            }
        }
        gestureRecordCount = std::max(0, kept);
        flushDeferredEvents(true);
    }
    gesturePointerTotal = std::max(gesturePointerTotal, gestureRecordCount);
    if (gesturePointerTotal == 0) {
        popGestureState = 0;
    }
    return result;
}

bool BreloEngine::endPopGesturePointer(int index, const PointerPosition& pointer, double time, bool ended,
                                       bool cancelled) {
    const bool othersDown = gesturePressCounter >= 2;
    const int nextCounter = othersDown ? gesturePressCounter - 1 : 0;
    if (index == gestureTrackedIndex && popGestureState == 2) {
        if (currentView != nullptr && !errorShown) {
            if (transition != nullptr && transition->getIsInteractive()) {
                onPopGestureEnd(pointer.position, cancelled, time);
                refreshInputFlag();
            } else if (viewSwipePossible) {
                onPopGestureEnd(pointer.position, cancelled, time);
                viewSwipePossible = false;
                cancelCurrentEvents();
            }
        }
        if (!othersDown) {
            popGestureState = 0;
            if (!ended && !cancelled && isInputEnabled()) {
                releaseGesturePointers(pointer, time);
            }
        }
        gesturePressCounter = nextCounter;
        return true;
    }
    if (index == gestureTrackedIndex && popGestureState == 1) {
        if (othersDown) {
            popGestureState = 3;
        } else {
            popGestureState = 0;
            viewSwipePossible = false;
        }
        if (!ended && !cancelled && isInputEnabled()) {
            releaseGesturePointers(pointer, time);
        }
    } else if (index == gestureTrackedIndex && popGestureState == 3 && !othersDown) {
        popGestureState = 0;
        viewSwipePossible = false;
    }
    gesturePressCounter = nextCounter;
    return false;
}

void BreloEngine::releaseGesturePointers(const PointerPosition& pointer, double time) {
    for (int i = 0; i < gestureRecordCount; ++i) {
        sendPointerBegin(i == gestureTrackedIndex ? pointer : gestureRecords[i], time);
    }
}

void BreloEngine::sendPointerBegin(const PointerPosition& pointer, double time) {
    PointerPosition copy = pointer;
    applyModifierFlags(&copy);
    PointerInformation list;
    list.add(copy);
    if (currentView == nullptr || errorShown) {
        return;
    }
    try {
        currentView->beginPointers(list, time);
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

void BreloEngine::sendPointerCancel(const PointerPosition& pointer, double time) {
    PointerPosition copy = pointer;
    copy.flags &= ~kPlatformFlagMask;
    applyModifierFlags(&copy);
    PointerInformation list;
    list.add(copy);
    if (currentView == nullptr || errorShown) {
        return;
    }
    try {
        currentView->cancelPointers(list, time);
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
}

void BreloEngine::onPopGestureStart(const Vector& location) {
    if (viewSwipePossible) {
        beginViewBackSwipe(location);
    } else {
        beginInteractivePop(location);
    }
}

void BreloEngine::onPopGestureMove(const Vector& location) {
    if (viewSwipePossible) {
        updateViewBackSwipe(location);
    } else {
        updateInteractivePop(location);
    }
}

void BreloEngine::onPopGestureEnd(const Vector& location, bool cancel, double time) {
    if (viewSwipePossible) {
        endViewBackSwipe(location, cancel);
    } else {
        endInteractivePop(location, cancel);
    }
}

float BreloEngine::getPopGestureProgress(const Vector& location) {
    const float width = viewPosition.x + viewSize.x;
    if (width <= 0.0f) {
        return 0.0f;
    }
    return std::clamp(location.x / width, 0.0f, 1.0f);
}

bool BreloEngine::shouldCancelPopGesture(const Vector& location) {
    if (location.x > viewSize.x * 0.5f + viewPosition.x) {
        return false;
    }
    const float distance = location.x > 0.0f ? (location - gestureStartPoint).getLength() : 0.0f;
    const double elapsed = SystemClock::getCurrentTime() - gestureStartTime;
    return distance < kGestureCompletionDistance || elapsed > kGestureCompletionTime;
}

void BreloEngine::beginInteractivePop(const Vector& location) {
    popViewInternal(true, nullptr, -1, 0, false);
    updateInteractivePop(location);
}

void BreloEngine::updateInteractivePop(const Vector& location) {
    if (transition != nullptr) {
        transition->setProgress(getPopGestureProgress(location));
    }
}

void BreloEngine::endInteractivePop(const Vector& location, bool cancel) {
    if (transition == nullptr) {
        return;
    }
    const float distance = location.x > 0.0f ? (location - gestureStartPoint).getLength() : 0.0f;
    bool byDistance = false;
    if (!cancel) {
        cancel = shouldCancelPopGesture(location);
        byDistance = cancel;
    }
    const float progress = getPopGestureProgress(location);
    if (!cancel) {
        std::unique_ptr<Transition> finishing = std::move(ownedTransition);
        transition = nullptr;
        FloatRange range = finishing->getProgressRange();
        range.min = std::min(progress, range.max);
        finishing->setProgressRange(range);
        finishing->setDuration((1.0 - progress) * kTransitionDuration);
        finishing->setIsInteractive(false);
        popViewInternal(false, std::move(finishing), -1, 0, false);
    } else if (byDistance && distance > 0.0f) {
        std::unique_ptr<Transition> springing = std::move(ownedTransition);
        EngineView* from = springing->getFromView();
        springing->setFromView(springing->getToView());
        springing->setToView(from);
        FloatRange range = springing->getProgressRange();
        range.min = 1.0f - progress;
        springing->setProgressRange(range);
        springing->setDuration(progress * kTransitionDuration);
        springing->setIsForward(true);
        springing->setIsInteractive(false);
        transition = springing.get();
        animationManager->startAnimation(std::unique_ptr<Animation>(springing.release()));
    } else {
        std::unique_ptr<Transition> dropped = std::move(ownedTransition);
        EngineView* below = dropped->getToView();
        EngineView* top = dropped->getFromView();
        transition = nullptr;
        dropped.reset();
        if (currentView != nullptr) {
            try {
                currentView->getComponent()->setSize(viewSize, false);
                currentView->getComponent()->setPosition(viewPosition, false);
            } catch (const Exception& e) {
                handleException(e);
            }
        }
        finishViewChange(below, top, true, false);
    }
    updateLayout();
}

void BreloEngine::beginViewBackSwipe(const Vector& location) {
    if (currentView != nullptr) {
        currentView->onBackSwipeBegin(location);
    }
    updateViewBackSwipe(location);
}

void BreloEngine::updateViewBackSwipe(const Vector& location) {
    if (currentView != nullptr) {
        currentView->onBackSwipeProgress(getPopGestureProgress(location));
    }
}

void BreloEngine::endViewBackSwipe(const Vector& location, bool cancel) {
    if (currentView != nullptr) {
        currentView->onBackSwipeEnd(getPopGestureProgress(location), cancel || shouldCancelPopGesture(location));
    }
}

}  // namespace brelo

namespace brelo {

// ---- Errors and tasks ----

void BreloEngine::handleException(const Exception& exception) {
    if (ThreadManager::hasMainThread() && !ThreadManager::isMainThread()) {
        if (ThreadManager::isInitialized()) {
            auto copy = std::make_unique<Exception>(exception);
            if (ThreadManager::getInstance()->dispatchMainThreadTask(this, kTaskShowException, copy.get(), false,
                                                                     false)) {
                copy.release();
            }
        }
        return;
    }
    if (errorShown) {
        return;
    }
    errorShown = true;
    if (currentView != nullptr) {
        try {
            currentView->onException(exception);
        } catch (const Exception&) {
        }
    }
    closeErrorAlert();
    String title = StringUtil::localize(U"Error");
    String message = getExceptionMessage(exception, &title);
    errorAlert = std::make_unique<AlertBox>(kErrorAlertTag, title, message, false);
    errorAlert->addButton(StringUtil::localize(U"OK"));
    errorAlert->setEventListener(getWeak<AlertBoxEventListener>());
    errorAlert->cancelButtonIndex = 0;
    errorAlert->preferredButtonIndex = 0;
    errorAlert->show();
}

void BreloEngine::showErrorMessage(const String& text) {
    if (ThreadManager::hasMainThread() && !ThreadManager::isMainThread()) {
        if (ThreadManager::isInitialized()) {
            auto copy = std::make_unique<String>(text);
            if (ThreadManager::getInstance()->dispatchMainThreadTask(this, kTaskShowMessage, copy.get(), false,
                                                                     false)) {
                copy.release();
            }
        }
        return;
    }
    closeErrorAlert();
    errorAlert = std::make_unique<AlertBox>(kMessageAlertTag, StringUtil::localize(U"Error"), text, false);
    errorAlert->addButton(StringUtil::localize(U"OK"));
    errorAlert->setEventListener(getWeak<AlertBoxEventListener>());
    errorAlert->show();
}

void BreloEngine::onAlertBoxButtonTapped(AlertBox* alertBox, int buttonIndex) {
    if (alertBox == nullptr || alertBox->getTag() != kErrorAlertTag) {
        return;
    }
    if (currentView != nullptr && viewStack.size() >= 2) {
        currentView->requestClose(-1);
    } else {
        terminate();
    }
}

void BreloEngine::runTask(int what, void* parameter) {
    switch (what) {
        case kTaskDeletePendingViews:
            deletePendingViews();
            break;
        case kTaskShowException: {
            std::unique_ptr<Exception> exception(static_cast<Exception*>(parameter));
            handleException(*exception);
            break;
        }
        case kTaskShowMessage: {
            std::unique_ptr<String> text(static_cast<String*>(parameter));
            showErrorMessage(*text);
            break;
        }
        default:
            break;
    }
}

void BreloEngine::requestRender(int32_t count) {
    if (platformView != nullptr) {
        platformView->requestRendering(count);
    }
}

double BreloEngine::getRenderValue() { return platformView != nullptr ? platformView->getRenderingInterval() : 0.0; }

void BreloEngine::setRenderValue(double value) {
    if (platformView != nullptr) {
        platformView->setRenderingInterval(value);
    }
}

void BreloEngine::requestMainThreadWork() {
    if (platformView != nullptr) {
        platformView->wakeUp();
    }
}

void BreloEngine::onException(const Exception& exception) { handleException(exception); }

void BreloEngine::onThreadException(const Exception& exception, ThreadObject* threadObject, int threadId) {
    handleException(exception);
}

void BreloEngine::onTaskException(const Exception& exception, TaskObject* taskObject, int what) {
    handleException(exception);
}

// ---- Counted requests ----

bool BreloEngine::isUserInteractionAllowed() const {
    return interactionDisableCounters[0] == 0 && interactionDisableCounters[1] == 0;
}

void BreloEngine::setUserInteractionEnabled(bool enable, bool firstKind) {
    int& counter = interactionDisableCounters[firstKind ? 0 : 1];
    const bool wasAllowed = isUserInteractionAllowed();
    const bool onMainThread = !ThreadManager::hasMainThread() || ThreadManager::isMainThread();
    if (enable) {
        counter = std::max(0, counter - 1);
        if (!wasAllowed && isUserInteractionAllowed()) {
            if (platformView != nullptr && platformView->getWindow() != nullptr) {
                EnableWindow(platformView->getWindow(), TRUE);
            }
            if (onMainThread && !inputEnabled && isInputEnabled()) {
                inputEnabled = true;
                onInputEnabled();
            }
        }
    } else {
        ++counter;
        if (wasAllowed && !isUserInteractionAllowed()) {
            if (onMainThread && inputEnabled && !isInputEnabled()) {
                inputEnabled = false;
                onInputDisabled();
            }
            if (platformView != nullptr && platformView->getWindow() != nullptr) {
                EnableWindow(platformView->getWindow(), FALSE);
            }
        }
    }
}

void BreloEngine::applyDisplayState(bool on) {
    SetThreadExecutionState(on ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED) : ES_CONTINUOUS);
}

void BreloEngine::setKeepDisplayOn(bool on) {
    if (on) {
        if (++displayOnCounter == 1) {
            applyDisplayState(true);
        }
    } else if (displayOnCounter > 0) {
        if (--displayOnCounter == 0) {
            applyDisplayState(false);
        }
    }
}

void BreloEngine::setWindowResizable(bool on) {
    HWND window = getFrameWindow();
    auto applyStyle = [window](bool add) {
        if (window == nullptr) {
            return;
        }
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
        SetWindowLongPtrW(window, GWL_STYLE, add ? (style | kResizableStyleBits) : (style & ~kResizableStyleBits));
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    };
    if (on) {
        if (++windowResizableCounter == 1) {
            applyStyle(true);
        }
    } else if (windowResizableCounter > 0) {
        if (--windowResizableCounter == 0) {
            applyStyle(false);
        }
    }
}

// ---- Settings ----

void BreloEngine::setThemeVariant(int variant) {
    if (variant == themeVariant) {
        return;
    }
    themeVariant = variant;
    updateThemeValues(currentView);
}

void BreloEngine::setViewFlag(bool on) {
    if (on == viewFlag) {
        return;
    }
    viewFlag = on;
    if (currentView != nullptr && !errorShown) {
        currentView->setViewFlag(on);
    }
}

bool BreloEngine::isRightToLeft() const {
    HWND frame = getFrameWindow();
    return frame != nullptr && (GetWindowLongPtrW(frame, GWL_EXSTYLE) & WS_EX_RTLREADING) != 0;
}

bool BreloEngine::canClose() {
    if (waitIndicator->isInitializationMode() || waitIndicator->isWaiting()) {
        return false;
    }
    if (currentView != nullptr && !errorShown) {
        try {
            return currentView->canClose();
        } catch (const Exception&) {
            return true;
        }
    }
    return true;
}

// ---- Platform services ----

void BreloEngine::setPlatformView(FrameView* view) {
    if (view == platformView) {
        return;
    }
    if (platformView != nullptr) {
        clipboardManager->setWindow(nullptr);
        if (AlertBox::getAlertBoxAdapter() == platformView->getAlertBoxService()) {
            AlertBox::setAlertBoxAdapter(nullptr);
        }
        mediaManager->setWindow(nullptr);
    }
    platformView = view;
    if (platformView != nullptr) {
        clipboardManager->setWindow(platformView->getWindow());
        // Every alert of the program goes through the native dialogs of the view drawn into.
        if (AlertBoxService* dialogs = platformView->getAlertBoxService()) {
            AlertBox::setAlertBoxAdapter(dialogs);
        }
        mediaManager->setWindow(Win32Window::fromHandle(platformView->getWindow()));
    }
}

void BreloEngine::setWaitIndicatorVisible(bool visible, double delaySeconds) {
    if (platformView != nullptr) {
        platformView->setWaitIndicatorVisible(visible, delaySeconds);
    }
}

void BreloEngine::setWaitIndicatorMessageVisible(bool visible) {
    if (platformView != nullptr) {
        platformView->setWaitIndicatorMessageVisible(visible);
    }
}

void BreloEngine::setWaitIndicatorMessage(const String& text) {
    if (platformView != nullptr) {
        platformView->setWaitIndicatorMessage(text);
    }
}

void BreloEngine::setWaitIndicatorProgressBarVisible(bool visible) {
    if (platformView != nullptr) {
        platformView->setWaitIndicatorProgressBarVisible(visible);
    }
}

void BreloEngine::setWaitIndicatorProgressValue(float value) {
    if (platformView != nullptr) {
        platformView->setWaitIndicatorProgressValue(value);
    }
}

void BreloEngine::clearPlatformPointerState() {
    if (platformView != nullptr) {
        platformView->clearActivePointers();
    }
}

void BreloEngine::requestFrames(int count) {
    if (platformView != nullptr) {
        platformView->raiseRenderingCount(count);
    }
}

bool BreloEngine::openExternal(const String& target, const String& second, const String& third) {
    if (target.empty()) {
        return false;
    }
    const std::string text = target.toUtf8();
    if (!isOpenableAddress(text) && !isOwnDocument(text)) {
        log(kOpenExternalSignature, U"refused.");
        std::fprintf(stderr, "openExternal: refused a target that is neither a web or mail address nor a document "
                             "of this application\n");
        return false;
    }
    const std::u16string wide = target.toUtf16();
    void* result = ShellExecuteW(nullptr, u"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<uintptr_t>(result) > 32;
}

// ---- Saved state ----

void BreloEngine::prepareStateSave() { mediaManager->cancelAllRequests(); }

void BreloEngine::writeViewInformation(ViewInformation* entry, DataOutputStream* out) {
    if (entry->view) {
        saveView(entry);
    } else if (entry->data.empty()) {
        entry->identifier = String();
    }
    out->writeUTF(entry->identifier);
    out->writeByte(entry->transitionType);
    out->writeInt(static_cast<int32_t>(entry->data.size()));
    if (!entry->data.empty()) {
        out->write(entry->data.data(), 0, static_cast<int32_t>(entry->data.size()));
    }
}

void BreloEngine::readViewInformation(DataInputStream* in, ViewInformation* entry) {
    entry->identifier = in->readUTF();
    entry->transitionType = in->readByte() & 0xFF;
    const int32_t length = in->readInt();
    entry->data.clear();
    int32_t remaining = length;
    while (remaining > 0) {
        const int32_t piece = std::min(remaining, kViewDataChunk);
        const size_t offset = entry->data.size();
        entry->data.resize(offset + static_cast<size_t>(piece));
        in->readFully(entry->data.data(), static_cast<int32_t>(offset), piece);
        remaining -= piece;
    }
}

int32_t BreloEngine::stateVersion() {
    BreloApplication* application = BreloApplication::getInstance();
    return application != nullptr ? application->getVersionCode() : 0;
}

void BreloEngine::writeStateRecord(DataOutputStream* out) {
    out->writeInt(stateVersion());
    out->writeBoolean(initialized);
    out->writeInt(executionState);
    out->writeBoolean(drawStarted);
    out->writeFloat(viewPosition.x);
    out->writeFloat(viewPosition.y);
    out->writeFloat(viewSize.x);
    out->writeFloat(viewSize.y);
    for (float inset : safeAreaInsets) {
        out->writeFloat(inset);
    }
    out->writeInt(interactionDisableCounters[0]);
    out->writeInt(displayOnCounter);
    out->writeBoolean(viewFlag);
    waitIndicator->writeState(out);
    out->writeBoolean(screenInformation != nullptr);
    if (screenInformation) {
        out->writeInt(screenInformation->kind);
        out->writeUTF(screenInformation->identifier);
    }
    out->writeBoolean(shareDialogShown);
    permissionManager->saveState(out);
    mediaManager->saveState(out);
    out->writeInt(static_cast<int32_t>(viewStack.size()));
    for (auto& entry : viewStack) {
        writeViewInformation(entry.get(), out);
    }
    out->writeInt(getViewIndex(currentView));
    if (WeakLock<CookieManager> lock = HttpRequest::getSharedCookieManager().lock()) {
        lock->writeCookies(out);
    }
    saveApplicationState(out);
}

void BreloEngine::saveState(DataOutputStream* out) {
    if (out == nullptr || executionState != kStateStopped) {
        return;
    }
    prepareStateSave();
    for (auto& entry : viewStack) {
        if (entry->view) {
            entry->view->prepareStateSave();
        }
    }
    // The record is assembled apart and handed over whole, so that a failure half-way
    // leaves nothing in the caller's stream that the next start would misread.
    ByteArrayOutputStream record;
    try {
        DataOutputStream recordOut(&record, false);
        writeStateRecord(&recordOut);
    } catch (const std::bad_alloc& e) {
        throw wrapBadAlloc(e);
    }
    out->write(record.getBuffer(), 0, record.getLength());
}

void BreloEngine::restoreState(DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    int32_t savedIndex = -1;
    ExecutionStateType savedState = kStateStopped;
    bool savedDrawStarted = false;
    try {
        if (in->readInt() != stateVersion()) {
            return;
        }
        if (!in->readBoolean()) {
            return;
        }
        savedState = static_cast<ExecutionStateType>(std::clamp<int32_t>(in->readInt(), kStateStopped, kStateResumed));
        savedDrawStarted = in->readBoolean();
        executionState = savedState;
        drawStarted = savedDrawStarted;
        float values[4];
        for (float& value : values) {
            value = in->readFloat();
        }
        if (viewPosition.x == 0.0f && viewPosition.y == 0.0f) {
            viewPosition = Vector(values[0], values[1]);
        }
        if (viewSize.x == 0.0f && viewSize.y == 0.0f) {
            viewSize = Vector(values[2], values[3]);
        }
        for (float& inset : safeAreaInsets) {
            const float saved = in->readFloat();
            if (inset == 0.0f) {
                inset = saved;
            }
        }
        interactionDisableCounters[0] = std::max(0, in->readInt());
        if (interactionDisableCounters[0] > 0 && platformView != nullptr && platformView->getWindow() != nullptr) {
            EnableWindow(platformView->getWindow(), FALSE);
        }
        displayOnCounter = std::max(0, in->readInt());
        if (displayOnCounter > 0) {
            applyDisplayState(true);
        }
        viewFlag = in->readBoolean();
        waitIndicator->readState(in);
        if (in->readBoolean()) {
            auto screen = std::make_unique<ScreenInformation>();
            screen->kind = in->readInt();
            screen->identifier = in->readUTF();
            screenInformation = std::move(screen);
        }
        shareDialogShown = in->readBoolean();
        permissionManager->restoreState(in);
        mediaManager->restoreState(in);
        const int32_t count = in->readInt();
        for (int32_t i = 0; i < count; ++i) {
            auto entry = std::make_unique<ViewInformation>();
            readViewInformation(in, entry.get());
            viewStack.push_back(std::move(entry));
        }
        savedIndex = in->readInt();
        if (WeakLock<CookieManager> lock = HttpRequest::getSharedCookieManager().lock()) {
            lock->readCookies(in);
        }
    } catch (const Exception&) {
        removeAllViews();
        return;
    } catch (const std::bad_alloc&) {
        removeAllViews();
        return;
    }
    restoreCurrentEntry(savedIndex, savedState, savedDrawStarted, in);
}

void BreloEngine::restoreCurrentEntry(int savedIndex, ExecutionStateType savedState, bool savedDrawStarted,
                                      DataInputStream* in) {
    EngineView* restored = nullptr;
    while (!viewStack.empty() && restored == nullptr) {
        size_t index = viewStack.size() - 1;
        if (savedIndex >= 0 && savedIndex < static_cast<int>(viewStack.size())) {
            index = static_cast<size_t>(savedIndex);
        }
        ViewInformation* entry = viewStack[index].get();
        try {
            restoreView(entry, true);
            restored = entry->view.get();
        } catch (const Exception&) {
            viewStack.erase(viewStack.begin() + static_cast<std::ptrdiff_t>(index));
        } catch (const std::bad_alloc&) {
            viewStack.erase(viewStack.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }
    if (restored == nullptr) {
        setCurrentView(nullptr);
        return;
    }
    restoreApplicationState(in);
    setCurrentView(restored);
    try {
        updateThemeValues(restored);
        restored->onAppear();
        if (savedState > kStateStopped && restored->getForegroundState() == EngineView::kBackground) {
            restored->onEnteringForeground();
        }
        if (savedDrawStarted && !restored->isDrawStarted()) {
            restored->onDrawStart();
        }
        if (savedState > kStateStarted && restored->getForegroundState() == EngineView::kEnteringForeground) {
            restored->onEnteredForeground();
        }
        restored->layoutSubComponents();
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
    updateLayout();
    if (shareDialogShown) {
        // The screen that asked for the share hears its outcome again after a restart.
        auto* listener = dynamic_cast<FileShareDialogEventListener*>(currentView);
        if (!errorShown && listener != nullptr) {
            shareListener = listener;
        } else {
            shareDialogShown = false;
        }
    }
}

// ---- Sharing a file through the platform window ----

namespace {

// The engine's wait indicator as the frame window holds it while it prepares a share.
class EngineWaitScope : public FrameWaitScope {
public:
    explicit EngineWaitScope(WaitIndicatorHost* engine) : scope(engine, false, 0.0) {}

private:
    BreloWaitIndicatorScope scope;
};

}  // namespace

std::unique_ptr<FrameWaitScope> BreloEngine::createWaitScope() {
    return std::make_unique<EngineWaitScope>(this);
}

void BreloEngine::showShareDialog(int kind, const String& filePath, const String& auxiliaryText,
                                  std::shared_ptr<void> data, FileShareDialogEventListener* listener,
                                  const Rectangle&) {
    if (filePath.empty() || auxiliaryText.empty() || listener == nullptr || shareDialogShown) {
        return;
    }
    shareDialogShown = true;
    shareListener = listener;
    if (platformView != nullptr) {
        platformView->showShareDialog(kind, filePath, auxiliaryText, std::move(data));
    }
}

void BreloEngine::closeShareDialog() {
    if (shareDialogShown && platformView != nullptr) {
        platformView->closeShareDialog();
    }
    shareDialogShown = false;
    shareListener = nullptr;
}

bool BreloEngine::updateShareAnchorRectangle(const Rectangle&) {
    return shareDialogShown;
}

bool BreloEngine::onGestureTouch(int gesture) {
    if (!isInputEnabled() || currentView == nullptr || errorShown) {
        return false;
    }
    auto* screen = dynamic_cast<GestureTouchEventListener*>(currentView);
    if (screen == nullptr) {
        return false;
    }
    try {
        return screen->onGestureTouch(gesture);
    } catch (const Exception& e) {
        handleException(e);
    } catch (const std::bad_alloc& e) {
        handleException(wrapBadAlloc(e));
    }
    return false;
}

bool BreloEngine::hasTouchDevice() const {
    return platformView != nullptr && platformView->hasTouchDevice();
}

bool BreloEngine::canReceiveShareResult() {
    return initialized && executionState == kStateResumed && shareListener != nullptr && currentView != nullptr &&
           currentView->isReadyForShareResult();
}

void BreloEngine::onFileShareDialogCancelled(int requestId, const String& filePath) {
    shareDialogShown = false;
    FileShareDialogEventListener* listener = std::exchange(shareListener, nullptr);
    if (listener == nullptr || errorShown) {
        return;
    }
    try {
        listener->onFileShareDialogCancelled(requestId, filePath);
    } catch (const Exception& e) {
        handleException(e);
    }
}

void BreloEngine::onFileShareDialogCompleted(int requestId, const String& filePath, const String& targetName,
                                             void* result) {
    shareDialogShown = false;
    FileShareDialogEventListener* listener = std::exchange(shareListener, nullptr);
    if (listener == nullptr || errorShown) {
        return;
    }
    try {
        listener->onFileShareDialogCompleted(requestId, filePath, targetName, result);
    } catch (const Exception& e) {
        handleException(e);
    }
}

void BreloEngine::onFileShareDialogFailed(int requestId, const String& filePath, const String& message) {
    shareDialogShown = false;
    FileShareDialogEventListener* listener = std::exchange(shareListener, nullptr);
    if (listener == nullptr || errorShown) {
        return;
    }
    try {
        listener->onFileShareDialogFailed(requestId, filePath, message);
    } catch (const Exception& e) {
        handleException(e);
    }
}

void BreloEngine::updateThemeValues(EngineView* view) {
    ThemeValueTable* table = ThemeValueTable::getInstance();
    table->fill(themeVariant, view);
    Color tint;
    DisabledTint::set(table->getColor(tint, DisabledTint::kThemeColorKey));
}

void BreloEngine::releaseThemeValues() { ThemeValueTable::destroyInstance(); }

}  // namespace brelo
