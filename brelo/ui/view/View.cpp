#include "brelo/ui/view/View.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "brelo/component/AnimationManager.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/engine/Timer.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/io/FileSystem.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/ui/toolbar/BarItem.h"
#include "brelo/ui/toolbar/Toolbar.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/ViewCommandSelector.h"
#include "brelo/ui/view/ViewData.h"
#include "brelo/ui/view/ViewTitleBar.h"
#include "brelo/ui/view/ViewKeyEventListener.h"
#include "brelo/ui/view/ViewWindow.h"

namespace brelo {

namespace {

// A saved state whose counts or values do not fit the bytes present.
constexpr uint64_t kDamagedState = 0x0001000200000000ULL;
// Each saved window starts with its class name, whose length alone takes two bytes.
constexpr int32_t kMinimumWindowBytes = 2;
// The device type groups whose title bar keeps its portrait height in landscape.
constexpr uint32_t kDeviceGroupLowByte = 0xFF;
constexpr float kLargeScreenMinimumWidth = 600.0f;
constexpr float kLargeScreenMinimumHeight = 490.0f;

[[noreturn]] void throwDamaged(const char32_t* what) {
    throw Exception(kDamagedState, String(U"Damaged screen state: ") + String(what));
}

}  // namespace

View::View() {
    slotOfOrder.fill(-1);
    animationManager = std::make_unique<AnimationManager>();
    longPressTimer = std::make_unique<Timer>(kLongPressTimerId);
    longPressTimer->listener = getWeak<TimerEventListener>();
    Component::setView(this);
    commandManager = std::make_unique<CommandManager>();
}

View::~View() {
    animationManager->cancelAllAnimations();
    destroying = true;
    deleteAllWindows();
    detachAllComponents();
    longPressTimer->listener = Weak<TimerEventListener>();
    longPressTimer.reset();
    Component::setView(nullptr);
    safeAreaInsets.reset();
    animationManager.reset();
    for (ViewKeyEventListener* listener : std::vector<ViewKeyEventListener*>(viewListeners)) {
        listener->onViewDestroyed(this);
    }
    for (ViewKeyEventListener* listener : viewListeners) {
        std::erase_if(listener->views, [this](const Weak<Component>& weak) {
            Component* view = weak.get();
            return view == nullptr || view == this;
        });
    }
    viewListeners.clear();
    outsideTapWindow = Weak<Component>();
    if (commandSelector) {
        commandSelector->setView(nullptr);
    }
    commandSelector.reset();
    commandManager.reset();
    waitIndicator.reset();
    waitingIndicators.clear();
    modalWindow.reset();
    resultData.reset();
    viewData.reset();
}

// Drawing and the frame.

bool View::executeAnimations() {
    return animationManager->executeAnimations(SystemClock::getCurrentTime());
}

void View::clearAnimations() {
    animationManager->stopAllAnimations();
}

void View::drawCore() {
    if (!isVisible()) {
        return;
    }
    if (isCullingOffscreen() && !intersectsClippingRectangle()) {
        return;
    }
    layoutIfNeeded();
    executeAnimations();
    Control::drawCore();
}

void View::drawAfterChildren() {
    Control::drawAfterChildren();
    MatrixStackScope windowsScope;
    const Vector origin = getContentOrigin();
    if (origin.x != 0.0f || origin.y != 0.0f) {
        GlState::getInstance()->getMatrixStack()->translate(origin.x, origin.y);
    }
    // Windows may close while others draw: each is looked up again before it draws.
    std::vector<ViewWindow*> order;
    for (const std::unique_ptr<ViewWindow>& window : floatingWindows) {
        order.push_back(window.get());
    }
    for (const std::unique_ptr<ViewWindow>& window : windowStack) {
        order.push_back(window.get());
    }
    for (ViewWindow* window : order) {
        if (isWindowAvailable(window)) {
            window->getControl()->drawWithCache();
        }
    }
    if (modalWindow) {
        modalWindow->getControl()->drawWithCache();
    }
    if (waitIndicator) {
        waitIndicator->getControl()->drawWithCache();
    }
}

bool View::beginDraw() {
    inDraw = true;
    lastDrawTime = SystemClock::getCurrentTime();
    return true;
}

void View::endDraw() {
    inDraw = false;
}

AnimationManager* View::getAnimationManager() const {
    return animationManager.get();
}

void View::getAbsolutePosition(Vector& out, float* outRotation) const {
    out = getPosition();
    if (outRotation != nullptr) {
        *outRotation = getRotation();
    }
}

void View::setAlpha(float value) {
    const bool changed = value != getAlpha();
    Control::setAlpha(value);
    if (!changed) {
        return;
    }
    forEachWindow([value](ViewWindow* window) { window->getControl()->setAlpha(value); });
}

void View::onThemeChanged(ThemeValueTable* table) {
    Control::onThemeChanged(table);
    for (const std::unique_ptr<ViewWindow>& window : windowStack) {
        window->getControl()->onThemeChanged(table);
    }
    if (modalWindow) {
        modalWindow->getControl()->onThemeChanged(table);
    }
    if (waitIndicator) {
        waitIndicator->getControl()->onThemeChanged(table);
    }
    for (const std::unique_ptr<ViewWaitIndicator>& waiting : waitingIndicators) {
        waiting->getControl()->onThemeChanged(table);
    }
}

void View::onLayoutDirectionChanged(int32_t direction) {
    Control::onLayoutDirectionChanged(direction);
    for (const std::unique_ptr<ViewWindow>& window : windowStack) {
        window->getControl()->onLayoutDirectionChanged(direction);
    }
    if (modalWindow) {
        modalWindow->getControl()->onLayoutDirectionChanged(direction);
    }
}

// Screen layout.

float View::getTitleBarHeight() {
    const bool landscape = getWidth() > getHeight();
    const bool keepsPortrait = (DeviceInformation::getDeviceTypeGroup() & kDeviceGroupLowByte) != 0;
    const int key = landscape && !keepsPortrait ? kThemeTitleBarHeightLandscape : kThemeTitleBarHeight;
    return ThemeValueTable::getInstance()->getFloat(key) + getSafeAreaInset(kSideTop);
}

void View::addToolbarGap(Toolbar* toolbar, int columns, int index, float itemSize, float gap) {
    if (toolbar == nullptr) {
        return;
    }
    auto item = std::make_unique<BarItem>(BarItemKind::FixedSpace);
    if (columns <= 0) {
        item->setSize(itemSize, gap, true);
    } else if ((static_cast<int64_t>(index) + 1) % columns != 0) {
        item->setSize(gap, itemSize, true);
    } else {
        // After a row's last item the gap runs across the whole row.
        const auto count = static_cast<float>(columns);
        item->setSize(count * itemSize + (count - 1.0f) * gap, gap, true);
    }
    toolbar->addBarItem(std::move(item));
}

void View::addToolbarFlexibleSpace(Toolbar* toolbar) {
    if (toolbar != nullptr) {
        toolbar->addBarItem(std::make_unique<BarItem>(BarItemKind::FlexibleSpace));
    }
}

Control* View::getContentControl() const {
    return dynamic_cast<Control*>(contentControl.get());
}

Control* View::getTitleBar() const {
    return dynamic_cast<Control*>(titleBar.get());
}

void View::setContentControl(std::unique_ptr<Control> control) {
    if (Control* old = getContentControl()) {
        if (Control* bar = getTitleBar(); bar != nullptr && bar->isDescendantOf(old)) {
            titleBar = Weak<Component>();
        }
        std::unique_ptr<Component> removed = removeChild(static_cast<Component*>(old));
        contentControl = Weak<Component>();
    }
    if (control) {
        contentControl = addChild(std::move(control));
    }
    setNeedsLayout(true);
}

void View::createTitleBar(std::unique_ptr<Component> item) {
    if (getTitleBar() != nullptr) {
        return;
    }
    std::unique_ptr<Control> bar = createTitleBarControl();
    if (!bar) {
        return;
    }
    bar->setPosition(0.0f, 0.0f, false);
    bar->setSize(getContentWidth(), getTitleBarHeight(), false);
    // The screen hears its own bar; screens override the listener's empty handlers.
    if (auto* seam = dynamic_cast<ViewTitleBar*>(bar.get())) {
        seam->setTitleBarEventListener(this);
    }
    titleBar = addChild(std::move(bar));
}

void View::removeTitleBar() {
    Control* bar = getTitleBar();
    if (bar == nullptr) {
        return;
    }
    titleBar = Weak<Component>();
    if (Component* parent = bar->getParent()) {
        std::unique_ptr<Component> removed = parent->removeChild(bar);
    }
}

void View::layoutSubComponents() {
    if (Control* content = getContentControl()) {
        content->setSize(getContentSize(), true);
        content->setPosition(0.0f, 0.0f, true);
    }
    if (Control* bar = getTitleBar()) {
        bar->setSize(getContentWidth(), getTitleBarHeight(), true);
        bar->setPosition(0.0f, 0.0f, true);
    }
    layoutWindows();
    Control::layoutSubComponents();
}

void View::setLayoutDirection(int direction) {
    if (direction == layoutDirection) {
        return;
    }
    layoutDirection = direction;
    onLayoutDirectionChanged(direction);
}

void View::setEngineFlag(bool value) {
    if (value == engineFlag) {
        return;
    }
    engineFlag = value;
    onEngineFlagChanged();
}

float View::getSafeAreaInset(int edge) const {
    if (!safeAreaInsets || edge < 0 || edge > kSideLeft) {
        return 0.0f;
    }
    return (*safeAreaInsets)[static_cast<size_t>(edge)];
}

void View::setSafeAreaInsets(float top, float right, float bottom, float left) {
    const std::array<float, 4> values{top, right, bottom, left};
    const std::array<float, 4> current = safeAreaInsets ? *safeAreaInsets : std::array<float, 4>{};
    if (values == current) {
        return;
    }
    safeAreaInsets = std::make_unique<std::array<float, 4>>(values);
    setNeedsLayout(true);
    onSafeAreaInsetsChanged();
}

void View::setSafeAreaInsets(float top, float horizontal, float bottom) {
    setSafeAreaInsets(top, horizontal, bottom, horizontal);
}

void View::setSafeAreaInsets(float vertical, float horizontal) {
    setSafeAreaInsets(vertical, horizontal, vertical, horizontal);
}

void View::setSafeAreaInsets(float all) {
    setSafeAreaInsets(all, all, all, all);
}

void View::setSafeAreaInset(int edge, float value) {
    if (edge < 0 || edge > kSideLeft || getSafeAreaInset(edge) == value) {
        return;
    }
    if (!safeAreaInsets) {
        safeAreaInsets = std::make_unique<std::array<float, 4>>();
    }
    (*safeAreaInsets)[static_cast<size_t>(edge)] = value;
    setNeedsLayout(true);
    onSafeAreaInsetsChanged();
}

float View::getSafeContentWidth() {
    return std::max(getContentWidth() - getSafeAreaInset(kSideLeft) - getSafeAreaInset(kSideRight), 0.0f);
}

float View::getSafeContentHeight() {
    return std::max(getContentHeight() - getSafeAreaInset(kSideTop) - getSafeAreaInset(kSideBottom), 0.0f);
}

Rectangle View::getSafeAreaRectangle() {
    return Rectangle(getSafeAreaInset(kSideLeft), getSafeAreaInset(kSideTop), getSafeContentWidth(),
                     getSafeContentHeight());
}

Rectangle View::getSafeContentRectangle() {
    return getSafeAreaRectangle();
}

bool View::isLargeScreenSize(const Vector& size) const {
    if (size.y >= size.x) {
        return size.x >= kLargeScreenMinimumWidth;
    }
    return size.y >= kLargeScreenMinimumHeight;
}

bool View::canStartPopViewGesture(const Vector& point) {
    if (isWaitIndicatorShown() || !windowStack.empty()) {
        return false;
    }
    if (point.y < getSafeAreaInset(kSideTop) || point.y > getHeight() - getSafeAreaInset(kSideBottom)) {
        return false;
    }
    Control* bar = getTitleBar();
    if (bar == nullptr) {
        return true;
    }
    Vector origin;
    bar->getAbsolutePosition(origin, nullptr);
    return !(point.y >= origin.y && point.y <= origin.y + bar->getHeight());
}

// Finishing and the screen's data.

void View::finish(int code, std::unique_ptr<ViewData> data) {
    if (finishing) {
        return;
    }
    releaseFocusOfDescendants();
    finishing = true;
    resultCode = code;
    resultData = std::move(data);
}

void View::setViewData(std::unique_ptr<ViewData> data) {
    if (data.get() == viewData.get()) {
        data.release();
        return;
    }
    viewData = std::move(data);
}

// Lifecycle.

void View::onAttached() {
    attached = true;
    if (!finishing && !failed) {
        forEachWindow([](ViewWindow* window) { window->onViewAttached(); });
    }
}

void View::onStarted() {
    lifecycleState = kStateStarted;
    if (!finishing && !failed) {
        FileSystem::clearCache();
        forEachWindow([](ViewWindow* window) { window->onViewStarted(); });
    }
}

void View::onDrawingStarted() {
    drawingEnabled = true;
    if (!finishing && !failed) {
        forEachWindow([](ViewWindow* window) { window->onViewDrawingStarted(); });
    }
}

void View::onEnteredForeground() {
    lifecycleState = kStateForeground;
    if (!finishing && !failed) {
        forEachWindow([](ViewWindow* window) { window->onViewEnteredForeground(); });
    }
}

// The engine's step from the foreground to started (the screen's own "entered background").
void View::onEnteringBackground() {
    lifecycleState = kStateStarted;
    FileSystem::clearCache();
    forEachWindow([](ViewWindow* window) { window->onViewEnteredBackground(); });
}

void View::onDrawingStopped() {
    drawingEnabled = false;
    forEachWindow([](ViewWindow* window) { window->onViewDrawingStopped(); });
}

// The engine's last step into the background stops the screen.
void View::onEnteredBackground() {
    onStopped();
}

void View::onStopped() {
    lifecycleState = kStateStopped;
    if (pointerCount > 0 || begunCount > 0) {
        cancelCurrentPointers();
    }
    clearPressedKeys();
    forEachWindow([](ViewWindow* window) { window->onViewStopped(); });
    clearAnimations();
}

void View::onDetached() {
    attached = false;
    forEachWindow([](ViewWindow* window) { window->onViewDetached(); });
}

// Saved state.

void View::prepareToSaveState() {
    forEachWindow([](ViewWindow* window) {
        if (!window->isClosing()) {
            window->onPrepareStateSave();
        }
    });
}

void View::onStateRestored(DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    forEachWindow([in](ViewWindow* window) { window->onStateRestored(in); });
}

void View::saveState(DataOutputStream* out) {
    out->writeBoolean(finishing);
    out->writeByte(lifecycleState);
    out->writeDouble(lastDrawTime);
    out->writeBoolean(drawingEnabled);
    out->writeFloat(getX());
    out->writeFloat(getY());
    out->writeFloat(getWidth());
    out->writeFloat(getHeight());
    out->writeBoolean(safeAreaInsets != nullptr);
    if (safeAreaInsets) {
        for (float inset : *safeAreaInsets) {
            out->writeFloat(inset);
        }
    }
    out->writeByte(layoutDirection);
    out->writeBoolean(engineFlag);
    out->writeBoolean(viewData != nullptr);
    if (viewData) {
        out->writeInt(viewData->getDataType());
        viewData->write(out);
    }
    out->writeInt(resultCode);
    out->writeBoolean(resultData != nullptr);
    if (resultData) {
        out->writeInt(resultData->getDataType());
        resultData->write(out);
    }
    const auto saved = [this](ViewWindow* window) { return !window->isClosing() && canSaveWindow(window); };
    const bool modalSaved = modalWindow && saved(modalWindow.get());
    out->writeBoolean(modalSaved);
    if (modalSaved) {
        out->writeUTF(getWindowClassName(modalWindow.get()));
        modalWindow->saveState(out);
    }
    for (std::vector<std::unique_ptr<ViewWindow>>* list : {&windowStack, &floatingWindows}) {
        std::vector<ViewWindow*> kept;
        for (const std::unique_ptr<ViewWindow>& window : *list) {
            if (saved(window.get())) {
                kept.push_back(window.get());
            }
        }
        out->writeInt(static_cast<int32_t>(kept.size()));
        for (ViewWindow* window : kept) {
            out->writeUTF(getWindowClassName(window));
            window->saveState(out);
        }
    }
}

void View::initializeState(DataInputStream* state, bool restoring) {
    // A restored screen reads its bytes in restoreState, which the engine calls next.
    if (!restoring) {
        restoreState(state);
    }
}

void View::restoreState(DataInputStream* in) {
    if (in != nullptr) {
        restoreFields(in);
    }
    setUpCommands();
    if (in != nullptr) {
        onStateRestored(in);
    }
}

void View::restoreFields(DataInputStream* in) {
    // Values read are kept aside and applied together, so that a damaged record leaves
    // the screen exactly as it was before the restore.
    struct Restored {
        bool finishing = false;
        int lifecycleState = 0;
        double lastDrawTime = 0.0;
        bool drawingEnabled = false;
        Vector position;
        Vector size;
        bool hasInsets = false;
        std::array<float, 4> insets{};
        int layoutDirection = 0;
        bool engineFlag = false;
        std::unique_ptr<ViewData> viewData;
        int resultCode = -1;
        std::unique_ptr<ViewData> resultData;
    } r;
    std::vector<ViewWindow*> restoredWindows;
    std::unique_ptr<ViewWindow> restoredModal;
    const auto readData = [this, in](std::unique_ptr<ViewData>& out) {
        const int type = in->readInt();
        out = createViewData(type);
        if (!out) {
            throwDamaged(U"unknown data type");
        }
        out->read(in);
    };
    const auto readWindow = [this, in]() {
        const String name = in->readUTF();
        std::unique_ptr<ViewWindow> window = createWindow(name);
        if (!window) {
            throwDamaged(U"unknown window class");
        }
        window->getControl()->setView(this);
        window->restoreState(in, false);
        return window;
    };
    const auto checkedCount = [in]() {
        const int32_t count = in->readInt();
        if (count < 0 || count > in->available() / kMinimumWindowBytes) {
            throwDamaged(U"window count beyond the data");
        }
        return count;
    };
    try {
        r.finishing = in->readBoolean();
        r.lifecycleState = in->readByte();
        if (r.lifecycleState < kStateStopped || r.lifecycleState > kStateForeground) {
            throwDamaged(U"lifecycle state");
        }
        r.lastDrawTime = in->readDouble();
        r.drawingEnabled = in->readBoolean();
        r.position.x = in->readFloat();
        r.position.y = in->readFloat();
        r.size.x = in->readFloat();
        r.size.y = in->readFloat();
        r.hasInsets = in->readBoolean();
        if (r.hasInsets) {
            for (float& inset : r.insets) {
                inset = in->readFloat();
            }
        }
        r.layoutDirection = in->readByte();
        if (r.layoutDirection != 0 && r.layoutDirection != 1) {
            throwDamaged(U"layout direction");
        }
        r.engineFlag = in->readBoolean();
        if (in->readBoolean()) {
            readData(r.viewData);
        }
        r.resultCode = in->readInt();
        if (in->readBoolean()) {
            readData(r.resultData);
        }
        if (in->readBoolean()) {
            restoredModal = readWindow();
        }
        const int32_t stackCount = checkedCount();
        for (int32_t i = 0; i < stackCount; ++i) {
            std::unique_ptr<ViewWindow> window = readWindow();
            if (window->isFloating()) {
                window->getControl()->setView(nullptr);
                throwDamaged(U"floating window in the stack");
            }
            restoredWindows.push_back(window.get());
            windowStack.push_back(std::move(window));
        }
        const int32_t floatingCount = checkedCount();
        for (int32_t i = 0; i < floatingCount; ++i) {
            std::unique_ptr<ViewWindow> window = readWindow();
            if (!window->isFloating()) {
                window->getControl()->setView(nullptr);
                throwDamaged(U"stack window among the floating ones");
            }
            restoredWindows.push_back(window.get());
            floatingWindows.push_back(std::move(window));
        }
    } catch (const Exception&) {
        // A damaged record restores nothing: the windows it brought leave again.
        for (ViewWindow* window : restoredWindows) {
            std::unique_ptr<ViewWindow> removed = removeWindow(window);
        }
        if (restoredModal) {
            restoredModal->getControl()->setView(nullptr);
        }
        updateTopWindowMarks();
        return;
    }
    finishing = r.finishing;
    lifecycleState = r.lifecycleState;
    lastDrawTime = r.lastDrawTime;
    drawingEnabled = r.drawingEnabled;
    if (getPosition() == Vector() && r.position != Vector()) {
        setPosition(r.position, true);
    }
    if (getSize() == Vector() && r.size != Vector()) {
        setSize(r.size, true);
    }
    if (r.hasInsets) {
        for (int edge = kSideTop; edge <= kSideLeft; ++edge) {
            const float stored = r.insets[static_cast<size_t>(edge)];
            if (getSafeAreaInset(edge) == 0.0f && stored != 0.0f) {
                setSafeAreaInset(edge, stored);
            }
        }
    }
    layoutDirection = r.layoutDirection;
    engineFlag = r.engineFlag;
    viewData = std::move(r.viewData);
    resultCode = r.resultCode;
    resultData = std::move(r.resultData);
    if (restoredModal) {
        ViewWindow* modal = restoredModal.get();
        modalWindow = std::move(restoredModal);
        onWindowRestored(modal);
    }
    for (ViewWindow* window : restoredWindows) {
        if (!window->isFloating()) {
            onWindowRestored(window);
        }
    }
    updateTopWindowMarks();
    for (ViewWindow* window : restoredWindows) {
        if (window->isFloating()) {
            onWindowRestored(window);
        }
    }
    onFloatingWindowsChanged();
}

}  // namespace brelo
