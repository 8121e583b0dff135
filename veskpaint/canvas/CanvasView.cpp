#include "veskpaint/canvas/CanvasView.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/geometry/CompatibilityFlags.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/canvas/Canvas.h"
#include "veskpaint/canvas/CanvasEditRecorder.h"
#include "veskpaint/canvas/CanvasPaintTool.h"
#include "veskpaint/canvas/CanvasViewCommand.h"
#include "brelo/thread/LockScope.h"
#include "veskpaint/vectorfile/IOThread.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/layer/LayerManager.h"

namespace veskpaint {

CanvasView::CanvasView(int32_t mode) : viewMode(mode), layerManagerLock(kLayerManagerLockName) {}

CanvasView::~CanvasView() {
    alertBox.reset();
    answeredAlert.reset();
    viewCommand.reset();
    retiredTools.clear();
    // The tool may reach the canvas and the layers while it goes down.
    if (currentPaintTool) {
        deactivate(currentPaintTool.get());
        currentPaintTool.reset();
    }
    while (getChildCount() > 0) {
        removeChild(getChildCount() - 1);
    }
    canvas = nullptr;
}

brelo::String CanvasView::getSavedViewName() const {
    return brelo::String(U"Canvas") + brelo::String::fromInt(viewMode);
}

int32_t CanvasView::getModeFromSavedViewName(const brelo::String& name) {
    const std::u32string& text = name;
    const std::u32string prefix = U"Canvas";
    if (text.size() != prefix.size() + 1 || text.compare(0, prefix.size(), prefix) != 0) {
        return -1;
    }
    const char32_t digit = text.back();
    return digit >= U'0' && digit <= U'4' ? static_cast<int32_t>(digit - U'0') : -1;
}

void CanvasView::setLayerManager(std::unique_ptr<LayerManager> manager) { layerManager = std::move(manager); }

Canvas* CanvasView::createCanvas(float artworkWidth, float artworkHeight, int32_t direction) {
    // Content drawn from now on is this version's.
    brelo::CompatibilityFlags::getInstance().store(0);
    if (canvas != nullptr) {
        removeChild(canvas);
        canvas = nullptr;
    }
    artDirection = direction & 3;
    auto control = std::make_unique<Canvas>(Canvas::kControlId, artworkWidth, artworkHeight, this);
    canvas = control.get();
    insertChild(0, std::move(control));
    canvas->fitToViewRect(getCanvasArea(), canvas->getArtworkSize(), artDirection, false);
    canvas->resetTransform(artDirection, false);
    canvas->updateGestureBounds();
    return canvas;
}

void CanvasView::initializeScreen(const brelo::Vector& viewSize, const brelo::Vector& canvasSize, bool isNewArt) {
    setSize(viewSize, false);
    if (viewMode == Edit && !isNewArt && canvasSize.x > canvasSize.y) {
        canvasRotation = 3;
        canvasRotated = true;
    }
    // The canvas always holds the artwork upright; a landscape artwork is shown turned by
    // its direction, one quarter.
    const bool landscape = canvasSize.x > canvasSize.y;
    createCanvas(landscape ? canvasSize.y : canvasSize.x, landscape ? canvasSize.x : canvasSize.y, landscape ? 1 : 0);
    initialized = true;
}

bool CanvasView::isAnimationArt() const {
    if (artType < 0) {
        throw brelo::Exception(kArtTypeUnknown, U"Failed to get art type.");
    }
    return artType == 1;
}

bool CanvasView::isBrushPatternArt() const {
    if (artType < 0) {
        throw brelo::Exception(kArtTypeUnknown, U"Failed to get art type.");
    }
    return artType >= 2 && artType <= 5;
}

brelo::Rectangle CanvasView::getCanvasArea() const { return brelo::Rectangle(0.0f, 0.0f, getWidth(), getHeight()); }

void CanvasView::setBrushSizeSlider(brelo::Slider* slider, brelo::SliderListener* listener) {
    brushSizeSlider = slider;
    brushSliderListener = listener;
}

int32_t CanvasView::getCurrentToolType() const { return currentPaintTool ? currentPaintTool->getToolType() : 0; }

void CanvasView::activate(CanvasPaintTool* tool) {
    tool->setIsSelected(true);
    tool->onSelect();
    tool->setIsStarted(true);
    tool->onStart();
    tool->setIsActive(true);
    tool->onActivate();
}

void CanvasView::deactivate(CanvasPaintTool* tool) {
    tool->setIsActive(false);
    tool->onDeactivate();
    tool->setIsStarted(false);
    tool->onStop();
    tool->setIsSelected(false);
    tool->onDeselect();
}

void CanvasView::setCurrentPaintTool(std::unique_ptr<CanvasPaintTool> tool,
                                     std::unique_ptr<CanvasPaintTool>* previousTool) {
    if (tool != nullptr && tool.get() == currentPaintTool.get()) {
        (void)tool.release();
        return;
    }
    if (tool == nullptr && currentPaintTool == nullptr) {
        return;
    }
    if (currentPaintTool && tool) {
        toolTypeBeforeSwitch = currentPaintTool->getToolType();
    }
    if (editRecorder != nullptr) {
        editRecorder->finishCurrentDrawing(kFinishForToolChange);
    }
    std::unique_ptr<CanvasPaintTool> old = std::move(currentPaintTool);
    if (old) {
        deactivate(old.get());
    }
    if (previousTool != nullptr) {
        *previousTool = std::move(old);
    } else {
        old.reset();
    }
    currentPaintTool = std::move(tool);
    if (!currentPaintTool) {
        return;
    }
    currentPaintTool->setEventListener(this);
    activate(currentPaintTool.get());
    storedToolType = currentPaintTool->getToolType();
    if (editRecorder != nullptr && editRecorder->isDrawingFileOpen()) {
        editRecorder->saveMetaInfo();
    }
}

void CanvasView::changeCurrentTool(int32_t type, bool isShowWindow) {
    if (type < 0 || type >= kToolTypeCount || paintToolFactory == nullptr) {
        return;
    }
    if (currentPaintTool && currentPaintTool->getToolType() == type) {
        return;
    }
    std::unique_ptr<CanvasPaintTool> tool = paintToolFactory->createPaintTool(type);
    if (tool) {
        setCurrentPaintTool(std::move(tool), nullptr);
    }
}

void CanvasView::changeCurrentToolIfDifferent(int32_t type) {
    if (currentPaintTool && currentPaintTool->getToolType() == type) {
        return;
    }
    changeCurrentTool(type, true);
}

void CanvasView::pushCurrentToolType() { pendingToolChanges.push_back(getCurrentToolType()); }

void CanvasView::popPreviousTool() {
    if (pendingToolChanges.empty()) {
        return;
    }
    const int32_t type = pendingToolChanges.back();
    pendingToolChanges.pop_back();
    changeCurrentTool(type, true);
}

void CanvasView::cancelCanvasInput() {
    if (canvas != nullptr) {
        canvas->cancelAll(true);
    }
}

void CanvasView::onCanvasReady() { canvasReady = true; }

void CanvasView::showToolUnavailableMessage(const brelo::String& message, bool warning) {
    lastToolMessage = message;
    lastToolMessageWarning = warning;
}

void CanvasView::showLayerRefusal(Layer* layer, int32_t reason, bool warning) {
    lastLayerRefusal = reason;
    lastToolMessageWarning = warning;
}

void CanvasView::showNewerFileAlert(int32_t version) {
    shownAlertTag = 100;
    switch (viewMode) {
    case Play: shownAlertMessageKey = brelo::String(U"VectorPlayer_NewFileVersion"); break;
    case Restore: shownAlertMessageKey = brelo::String(U"Restorer_NewFileVersion"); break;
    default: shownAlertMessageKey = brelo::String(U"Uploading_NewFileVersion"); break;
    }
}

void CanvasView::onPaintToolTouchBegan(CanvasPaintTool* tool, const brelo::PointerPosition& event) {
    CanvasPaintTool* current = currentPaintTool.get();
    if (current == nullptr || !current->isBrushBaseTool() || viewMode != Edit) {
        return;
    }
    if (current->getBrushSize() >= 4.0f && canvas != nullptr) {
        hoverCircleDiameter = current->getBrushSize() * canvas->getZoom() / LinearTransform::getScreenScale();
        hoverCircleShown = current->isActive();
    } else {
        hoverCircleShown = false;
    }
    if (canvas != nullptr) {
        moveHoverCircle(canvas->canvasToView(event.position));
    }
    strokeInProgress = true;
}

void CanvasView::onPaintToolTouchMoved(CanvasPaintTool* tool, const brelo::Vector& position,
                                       const brelo::Vector& second) {
    CanvasPaintTool* current = currentPaintTool.get();
    if (current == nullptr || !current->isBrushBaseTool() || viewMode != Edit || canvas == nullptr) {
        return;
    }
    moveHoverCircle(canvas->canvasToView(current->isStabilizing() ? second : position));
}

void CanvasView::onPaintToolTouchEnded(CanvasPaintTool* tool, const brelo::PointerPosition& event) {
    const int32_t type = tool->getToolType();
    bool handled = false;
    if (type == kToolFloodFill && viewMode == Edit) {
        colorHistory.push_back(currentColor);
    }
    brelo::Color picked;
    brelo::Color toUse;
    if (type == kToolSpuit && tool->getPickedColors(false, &picked, &toUse)) {
        if (tool == currentPaintTool.get()) {
            // The picker gives way to the tool it came from; it is still running this call, so
            // it is kept until the next frame instead of being destroyed here.
            std::unique_ptr<CanvasPaintTool> self;
            if (paintToolFactory != nullptr) {
                std::unique_ptr<CanvasPaintTool> next = paintToolFactory->createPaintTool(tool->getReturnToolType());
                if (next) {
                    setCurrentPaintTool(std::move(next), &self);
                }
            }
            if (self) {
                retiredTools.push_back(std::move(self));
            }
            handled = true;
        }
        const uint8_t alpha = currentColor.a;
        currentColor = toUse;
        currentColor.a = alpha;
        (void)picked;
    }
    CanvasPaintTool* brush = currentPaintTool && currentPaintTool->isBrushBaseTool() ? currentPaintTool.get() : nullptr;
    if (type == kToolBrush && brush != nullptr && viewMode == Edit) {
        colorHistory.push_back(currentColor);
    }
    if (!handled && brush != nullptr) {
        hoverCircleShown = false;
        strokeInProgress = false;
    }
}

void CanvasView::onPaintToolTouchCancelled(CanvasPaintTool* tool) {
    CanvasPaintTool* current = currentPaintTool.get();
    if (current == nullptr || !current->isBrushBaseTool() || viewMode != Edit) {
        return;
    }
    hoverCircleShown = false;
    strokeInProgress = false;
}

int32_t CanvasView::onCloudStorageTurnOnRequested(const brelo::String& pageUrl, CanvasCloudAccountCheck* check) {
    const std::string url = pageUrl.toUtf8();
    const bool secure = url.rfind("https://", 0) == 0;
    if (!secure || !ApplicationUtil::isServiceUrl(url)) {
        // A page from anywhere else must not change the user's storage setting.
        ++ignoredCloudRequests;
        std::fprintf(stderr, "[CanvasView] cloud storage request from a page outside the service ignored: %s\n",
                     url.c_str());
        return 0;
    }
    brelo::String message;
    if (check == nullptr || !check->canTurnOnCloudStorage(&message)) {
        lastAlertMessage = message;
        return 2;
    }
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    configuration->setCloudStorageFlag(0x2u, true);
    configuration->saveWithoutThrowing(false);
    return 3;
}

void CanvasView::abortEditing(const brelo::Exception& exception) {
    editingAborted = true;
    if (exception.getCustomCode() == 2) {
        fileErrorOnClose = true;
    }
}

void CanvasView::onIOThreadError(int32_t taskKind, const brelo::Exception& exception) {
    abortEditing(exception);
    // One alert at a time: a confirmation that was open gives way to the error.
    shownAlertTag = kAlertIOThreadError;
    shownAlertMessageKey = brelo::String(U"Canvas_IOThread_Error");
    lastAlertMessage = brelo::String::fromInt(taskKind) + U" " + exception.getMessage();
}

void CanvasView::showMemoryLackError() {
    editingAborted = true;
    shownAlertTag = kAlertMemoryLack;
    shownAlertMessageKey = brelo::String(U"Canvas_Memory_Lack_Error");
}

void CanvasView::showStorageFullError(int64_t requiredBytes) {
    editingAborted = true;
    shownAlertTag = kAlertStorageFull;
    shownAlertMessageKey = brelo::String(U"Canvas_Save_Storage_Full_Error");
    lastAlertMessage = brelo::String::fromInt64(requiredBytes);
}

void CanvasView::onFatalAlertAnswered(int32_t tag) {
    if (tag == kAlertIOThreadError || tag == kAlertMemoryLack || tag == kAlertStorageFull) {
        shownAlertTag = 0;
        requestClose(-1);
    }
}

void CanvasView::requestClose(int closeType) {
    closeRequested = true;
    const bool saves = (closeType == 0 || closeType == 2 || closeType == 3) && !editingAborted;
    if (saves && editRecorder != nullptr) {
        editRecorder->finishCurrentDrawing(kFinishForBackground);
        if (editRecorder->isDrawingFileOpen()) {
            editRecorder->saveArtInformation();
        }
    }
    savedOnClose = saves;
    // Without this the screen stayed open: the engine's close request landed here and only saved.
    View::requestClose(closeType);
}

bool CanvasView::beginDraw() {
    retiredTools.clear();
    if (!layerManagerLock.tryLock()) {
        ++skippedFrames;
        return false;
    }
    frameLocked = true;
    return View::beginDraw();
}

void CanvasView::endDraw() {
    if (frameLocked) {
        frameLocked = false;
        layerManagerLock.unlock();
    }
    View::endDraw();
}

void CanvasView::drawChildren() {
    if (canvas == nullptr) {
        return;
    }
    if (!canvasReady) {
        // Until the layers are ready only the canvas is drawn.
        canvas->drawWithCache();
        return;
    }
    Control::drawChildren();
}

void CanvasView::onEnteredForeground() {
    View::onEnteredForeground();
    setInputReady(true);
    if (isFinishing() || hasFailed()) {
        return;
    }
    if (editRecorder != nullptr) {
        editRecorder->ensureIOThread();
        if (IOThread* io = editRecorder->getIOThread(); io != nullptr) {
            io->setPaused(false);
        }
    }
    if (canvas != nullptr && !canvas->isFirstDrawPending() && !canvas->isLayerInitializationStarted()) {
        canvas->startLayerInitialization();
    }
}

// Before the application is suspended the stroke in progress ends, the IO worker has written
// everything queued and stops, and the drawing file is made complete: a process killed in
// the background then loses nothing.
void CanvasView::onEnteredBackground() {
    setInputReady(false);
    View::onEnteredBackground();
    const bool drawing = canvas != nullptr && canvas->isLayerInitializationStarted();
    if (!drawing && viewMode != Edit) {
        return;
    }
    if (viewMode == Edit) {
        if (canvas != nullptr) {
            canvas->cancelAll(false);
        }
        if (drawing && editRecorder != nullptr) {
            editRecorder->finishCurrentDrawing(kFinishForBackground);
        }
    }
    if (editRecorder != nullptr) {
        if (IOThread* io = editRecorder->getIOThread(); io != nullptr) {
            io->waitForEmpty();
            io->setPaused(true);
        }
    }
    if (viewMode == Edit && editRecorder != nullptr && editRecorder->isDrawingFileOpen()) {
        brelo::LockScope locked(&layerManagerLock);
        editRecorder->saveArtInformation();
    }
}

}  // namespace veskpaint
