#pragma once

#include <cstdint>
#include <deque>
#include <vector>
#include <memory>
#include <unordered_map>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/thread/Lock.h"
#include "brelo/image/Color.h"
#include "brelo/runtime/AlertBoxEventListener.h"
#include "brelo/ui/view/View.h"
#include "veskpaint/app/DigitalStylusEventListener.h"
#include "veskpaint/canvas/CanvasPaintTool.h"
#include "veskpaint/shortcut/KeyboardShortcutManagerListener.h"

namespace brelo {
class AlertBox;
class Exception;
class Slider;
class SliderListener;
class ViewCommandSelector;
}  // namespace brelo

namespace veskpaint {

class Canvas;
class CanvasEditRecorder;
class CanvasLayerPicker;
class CanvasPaintTool;
class CanvasPaintToolFactory;
class CanvasBars;
class CanvasScaledWindows;
class CanvasScreenWindows;
class CanvasViewCommand;
class Layer;
class LayerManager;

// The screen on which one artwork is open, in one of five modes: editing, or a replay that
// plays, uploads, restores or exports the drawing. It owns the canvas control, switches the
// paint tools and draws each frame under the layer manager's lock. Main thread only.
// Whether the user may turn cloud storage on: logged in to the selected upload service and
// agreed to its terms; otherwise the message to show.
class CanvasCloudAccountCheck {
public:
    virtual ~CanvasCloudAccountCheck() = default;
    virtual bool canTurnOnCloudStorage(brelo::String* message) = 0;
};

class CanvasView : public brelo::View, public CanvasPaintToolEventListener, public KeyboardShortcutManagerListener,
                   public brelo::AlertBoxEventListener,
                   public DigitalStylusEventListener {
public:
    enum Mode : int32_t { Edit = 0, Play = 1, Upload = 2, Restore = 3, Movie = 4 };
    // CurrentToolType numbers, stored in drawing files.
    static constexpr int32_t kToolBrush = 0;
    static constexpr int32_t kToolEraser = 1;
    static constexpr int32_t kToolSpuit = 2;
    static constexpr int32_t kToolFloodFill = 3;
    static constexpr int32_t kToolSpecial = 11;
    static constexpr int32_t kToolTypeCount = 13;
    // The edit code with which a tool change finishes the drawing in progress.
    static constexpr int32_t kFinishForToolChange = 0x8000064;
    // The edit code with which going to the background finishes the drawing in progress.
    static constexpr int32_t kFinishForBackground = 0x0a00006b;
    static constexpr char32_t kLayerManagerLockName[] = U"LayerManagerLock";

    explicit CanvasView(int32_t mode);
    ~CanvasView() override;

    int32_t getViewMode() const { return viewMode; }
    bool isReplayMode() const { return viewMode != Edit; }
    // "Canvas" followed by the mode digit.
    brelo::String getSavedViewName() const;
    static int32_t getModeFromSavedViewName(const brelo::String& name);

    // The artwork: its layer manager (owned), the canvas control made for its size, and the
    // quarter turns of a canvas stored upright.
    void setLayerManager(std::unique_ptr<LayerManager> manager);
    LayerManager* getLayerManager() const { return layerManager.get(); }
    // The canvas control for an upright artwork of that size, fitted into the canvas area with
    // the artwork's direction (quarter turns) as the view's turn.
    Canvas* createCanvas(float artworkWidth, float artworkHeight, int32_t artDirection = 0);
    int32_t getArtDirection() const { return artDirection; }
    // The one-time set-up for an artwork of that size: an artwork wider than tall is kept
    // upright, turned by three quarters, unless it is new or replayed as stored.
    void initializeScreen(const brelo::Vector& viewSize, const brelo::Vector& canvasSize, bool isNewArt);
    bool isInitialized() const { return initialized; }
    bool isCanvasRotated() const { return canvasRotated; }
    int32_t getCanvasRotation() const { return canvasRotation; }
    // The art type of the open artwork (0 illustration, 1 animation, 2 to 5 brush patterns),
    // -1 while unknown; asking the kind before it is known throws.
    void setArtType(int32_t value) { artType = value; }
    bool isAnimationArt() const;
    bool isBrushPatternArt() const;
    static constexpr uint64_t kArtTypeUnknown = 0x0001000200000000ULL;
    Canvas* getCanvas() const { return canvas; }
    int32_t getStoredCanvasQuarterTurns() const { return storedCanvasQuarterTurns; }
    void setStoredCanvasQuarterTurns(int32_t value) { storedCanvasQuarterTurns = value & 3; }
    // The part of the screen the canvas is fitted into.
    virtual brelo::Rectangle getCanvasArea() const;
    brelo::Lock* getLayerManagerLock() { return &layerManagerLock; }

    // Seams of the subsystems the screen reaches.
    void setEditRecorder(CanvasEditRecorder* value) { editRecorder = value; }
    CanvasEditRecorder* getEditRecorder() const { return editRecorder; }
    void setPaintToolFactory(CanvasPaintToolFactory* value) { paintToolFactory = value; }
    CanvasPaintToolFactory* getPaintToolFactory() const { return paintToolFactory; }
    void setLayerPicker(CanvasLayerPicker* value) { layerPicker = value; }
    CanvasLayerPicker* getLayerPicker() const { return layerPicker; }
    void setBrushSizeSlider(brelo::Slider* slider, brelo::SliderListener* listener);
    brelo::Slider* getBrushSizeSlider() const { return brushSizeSlider; }
    brelo::SliderListener* getBrushSliderListener() const { return brushSliderListener; }

    // Key commands, toolbar buttons and tap gestures.
    static constexpr int32_t kCommandUndo = 0;
    static constexpr int32_t kCommandRedo = 1;
    // "Back": the file menu, registered only while editing.
    static constexpr int32_t kCommandFileMenu = 5;
    static constexpr int32_t kButtonToolSelection = 784;
    static constexpr int32_t kButtonTool = 785;
    static constexpr int32_t kButtonColor = 786;
    static constexpr int32_t kButtonToolbarPosition = 787;
    static constexpr int32_t kButtonLayer = 788;
    static constexpr int32_t kButtonFileMenu = 791;
    static constexpr int32_t kButtonEraserToggle = 792;
    // Configuration flags that turn the two- and three-finger taps off.
    static constexpr uint32_t kFlagNoTwoFingerUndo = 128;
    static constexpr uint32_t kFlagNoThreeFingerRedo = 256;
    // The edit code with which opening the settings finishes the drawing in progress.
    static constexpr int32_t kFinishForSettings = 0x8000068;
    void setScreenWindows(CanvasScreenWindows* value) { screenWindows = value; }
    CanvasScreenWindows* getScreenWindows() const { return screenWindows; }
    void setBrushOpacitySlider(brelo::Slider* slider) { brushOpacitySlider = slider; }
    brelo::Slider* getBrushOpacitySlider() const { return brushOpacitySlider; }
    // A modal window or an engine-wide modal state keeps the screen's commands from running.
    virtual bool isScreenBlocked() const;
    bool getIsBrushPatternMode() const { return artType >= 2 && artType <= 5; }
    CanvasViewCommand* getViewCommand();
    void setUpCommands() override;
    std::unique_ptr<brelo::ViewCommandSelector> createCommandSelector() override;
    // Contexts 0 (the canvas) to 3 of the screen's command conditions.
    virtual bool isCommandContextActive(int32_t context) const;
    void onKeyboardShortcutChanged() override;
    void onToolbarButtonTap(int32_t buttonId);
    bool onGestureTouch(int gesture) override;
    void onCommand(brelo::CommandManager* manager, int commandId, int condition, int trigger) override;
    brelo::CommandState getCommandState(brelo::CommandManager* manager, int commandId, int condition,
                                        int trigger) override;
    using brelo::View::getCommandState;
    void closeFloatingWindows(int32_t reason, bool animated);
    // Stylus barrel buttons run their configured shortcut when released after a press.
    static constexpr int32_t kStylusActionNothing = 10;
    void onDigitalStylusAttached(DigitalStylus* stylus) override;
    void onDigitalStylusChanged(DigitalStylus* stylus) override;
    void onDigitalStylusDetached(DigitalStylus* stylus) override;
    void onDigitalStylusButtonDown(int32_t button) override;
    void onDigitalStylusButtonUp(int32_t button) override;
    void onDigitalStylusButtonCancel(int32_t button) override;
    DigitalStylus* getCurrentStylus() const { return currentStylus; }
    void runStylusButtonAction(int32_t action);
    // Palm rejection on the canvas: a finger is ignored while the pen draws.
    bool shouldRejectTouch(int32_t pointerType, int32_t phase) const;
    // A change of screen scale builds every open window again at the new scale, each with
    // the state of the one it replaces; the canvas keeps its place.
    void setScaledWindows(CanvasScaledWindows* value) { scaledWindows = value; }
    void onChangeScreenScale() override;
    // The screen's one alert: a new one dismisses the shown one. Critical alerts report a
    // failure of the open drawing or of the device; answering one closes the screen.
    static constexpr int32_t kCanvasAlertTag = 100;
    static constexpr int32_t kAlertReplayError = 1872;
    static constexpr int32_t kAlertCloseEdit = 2048;
    static constexpr int32_t kAlertRestoreError = 2385;
    static constexpr int32_t kAlertOpenOtherArt = 2392;
    static constexpr int32_t kAlertBackWithWaitingOpen = 2402;
    static bool isCriticalAlertTag(int32_t tag);
    // On the selection layer the colour is a selection strength: the drawer colour window
    // stays closed and this alert says why.
    static constexpr int32_t kAlertColorOnSelectionLayer = 2390;
    void openColorWindow();
    void showAlert(std::unique_ptr<brelo::AlertBox> alert);
    brelo::AlertBox* getAlertBox() const { return alertBox.get(); }
    // Closes the canvas's alert and the screen's. Silenced, a critical alert (or any, when the
    // canvas's own was critical) delivers no answer; otherwise the screen hears the answer of
    // its cancel button. True when an alert was closed.
    bool dismissAlerts(bool silenceCritical, bool* wasCritical = nullptr);
    void onAlertBoxButtonTapped(brelo::AlertBox* alert, int buttonIndex) override;
    void onAlertAnswer(int32_t tag, int32_t answer);
    // Hiding the interface shows the canvas whole; tool popups and the upper menu cover the
    // bars for a while.
    void setBars(CanvasBars* value) { bars = value; }
    CanvasBars* getBars() const { return bars; }
    bool isUiHidden() const { return uiHidden; }
    void setIsUiHidden(bool hidden, bool animated);
    void onToolPopupChanged(bool barsMayShow, bool animated);
    void onUpperMenuShown(bool shown);
    bool isUpperMenuShown() const { return upperMenuShown; }
    void toggleToolbarLayout();
    void swapBrushAndEraser();
    // A command's message in the screen's message tip, unless blocked or the settings are open.
    void showCommandMessage(const brelo::String& text);
    const brelo::String& getLastCommandMessage() const { return lastCommandMessage; }

    // Paint tools.
    CanvasPaintTool* getCurrentPaintTool() const { return currentPaintTool.get(); }
    int32_t getCurrentToolType() const;
    int32_t getToolTypeBeforeSwitch() const { return toolTypeBeforeSwitch; }
    void setCurrentPaintTool(std::unique_ptr<CanvasPaintTool> tool, std::unique_ptr<CanvasPaintTool>* previousTool);
    void changeCurrentTool(int32_t type, bool isShowWindow);
    void changeCurrentToolIfDifferent(int32_t type);
    void pushCurrentToolType();
    void popPreviousTool();
    // The tool type the meta information stores.
    int32_t getStoredToolType() const { return storedToolType; }
    void setStoredToolType(int32_t value) { storedToolType = value; }
    void cancelCanvasInput();

    // What the paint tools report: the stroke in progress, the hover circle under a brush,
    // the colours used and the colour picker giving way to the tool it came from.
    void onPaintToolTouchBegan(CanvasPaintTool* tool, const brelo::PointerPosition& event) override;
    void onPaintToolTouchMoved(CanvasPaintTool* tool, const brelo::Vector& position,
                               const brelo::Vector& second) override;
    void onPaintToolTouchEnded(CanvasPaintTool* tool, const brelo::PointerPosition& event) override;
    void onPaintToolTouchCancelled(CanvasPaintTool* tool) override;
    bool isStrokeInProgress() const { return strokeInProgress; }
    bool isHoverCircleShown() const { return hoverCircleShown; }
    float getHoverCircleDiameter() const { return hoverCircleDiameter; }
    const brelo::Vector& getHoverCirclePosition() const { return hoverCirclePosition; }
    void moveHoverCircle(const brelo::Vector& screenPosition) { hoverCirclePosition = screenPosition; }
    const brelo::Color& getCurrentColor() const { return currentColor; }
    void setCurrentColor(const brelo::Color& value) { currentColor = value; }
    const std::vector<brelo::Color>& getColorHistory() const { return colorHistory; }
    size_t getRetiredToolCount() const { return retiredTools.size(); }

    // A page of the web view window asks to turn cloud storage on. Only a page of the
    // service's own hosts over https may; any other is ignored. Answers the mode the settings
    // window opens in: 3 turned on, 2 refused by the account check, 0 ignored.
    int32_t onCloudStorageTurnOnRequested(const brelo::String& pageUrl, CanvasCloudAccountCheck* check);
    int32_t getIgnoredCloudRequestCount() const { return ignoredCloudRequests; }
    const brelo::String& getLastAlertMessage() const { return lastAlertMessage; }

    // What the canvas reports.
    virtual void onCanvasZoomChanged(float zoom) { zoomLabelShown = true; }
    virtual void fadeZoomLabel() { zoomLabelShown = false; }
    bool isZoomLabelShown() const { return zoomLabelShown; }
    virtual void onCanvasReady();
    bool isCanvasReady() const { return canvasReady; }
    virtual void showToolUnavailableMessage(const brelo::String& message, bool warning);
    virtual void showLayerRefusal(Layer* layer, int32_t reason, bool warning);
    int32_t getLastLayerRefusal() const { return lastLayerRefusal; }
    // The rotation notice (alert 101) and the newer-file error (alert 100) of the canvas.
    virtual void showCanvasRotationNotice() { ++rotationNoticeCount; }
    int32_t getRotationNoticeCount() const { return rotationNoticeCount; }
    virtual void showNewerFileAlert(int32_t version);
    int32_t getShownAlertTag() const { return shownAlertTag; }
    const brelo::String& getShownAlertMessageKey() const { return shownAlertMessageKey; }
    // The version of the application that wrote the open drawing file (meta information).
    int32_t getArtFileVersion() const { return artFileVersion; }
    void setArtFileVersion(int32_t value) { artFileVersion = value; }
    static constexpr int32_t kNewestReadableFileVersion = 1400;
    const brelo::String& getLastToolMessage() const { return lastToolMessage; }
    bool wasLastToolMessageWarning() const { return lastToolMessageWarning; }
    int32_t getToolbarPosition() const { return toolbarPosition; }
    // A replayed layout change: the bars follow unless the interface is hidden.
    void setToolbarPosition(int32_t value);
    bool areToolbarsBuilt() const { return toolbarsBuilt; }
    void setToolbarsBuilt(bool value) { toolbarsBuilt = value; }
    // Failures that end editing: from then on leaving the artwork closes it without saving
    // further changes. An exception with custom code 2 also marks the file as failed.
    bool isEditingAborted() const { return editingAborted; }
    void abortEditing(const brelo::Exception& exception);
    bool hasFileErrorOnClose() const { return fileErrorOnClose; }
    // The IO worker failed a task of that kind (alert 2387), memory ran short (2388), the
    // storage cannot hold the save (2389); each alert's only answer closes the artwork.
    void onIOThreadError(int32_t taskKind, const brelo::Exception& exception);
    void showMemoryLackError();
    void showStorageFullError(int64_t requiredBytes);
    void onFatalAlertAnswered(int32_t tag);
    // The close request, also the engine's: type -1 leaves without saving; types 0, 2 and 3
    // save unless editing was aborted; then the screen closes as any screen does.
    void requestClose(int closeType) override;
    bool isCloseRequested() const { return closeRequested; }
    bool didSaveOnClose() const { return savedOnClose; }
    static constexpr int32_t kAlertIOThreadError = 2387;
    static constexpr int32_t kAlertMemoryLack = 2388;
    static constexpr int32_t kAlertStorageFull = 2389;
    int32_t getSkippedFrameCount() const { return skippedFrames; }

    // The frame is drawn under the layer manager's lock, or skipped while a worker holds it.
    bool beginDraw() override;
    void endDraw() override;
    void drawChildren() override;
    void onEnteredForeground() override;
    void onEnteredBackground() override;

    bool canSaveWindow(brelo::ViewWindow* window) override { return false; }
    brelo::String getWindowClassName(brelo::ViewWindow* window) override { return brelo::String(); }
    std::unique_ptr<brelo::ViewWindow> createWindow(const brelo::String& className) override { return nullptr; }
    std::unique_ptr<brelo::ViewData> createViewData(int type) override { return nullptr; }

private:
    void activate(CanvasPaintTool* tool);
    void deactivate(CanvasPaintTool* tool);

    int32_t viewMode;
    std::unique_ptr<LayerManager> layerManager;
    Canvas* canvas = nullptr;
    int32_t storedCanvasQuarterTurns = 0;
    brelo::Lock layerManagerLock;
    bool frameLocked = false;
    int32_t skippedFrames = 0;
    CanvasEditRecorder* editRecorder = nullptr;
    CanvasPaintToolFactory* paintToolFactory = nullptr;
    CanvasLayerPicker* layerPicker = nullptr;
    brelo::Slider* brushSizeSlider = nullptr;
    brelo::SliderListener* brushSliderListener = nullptr;
    std::unique_ptr<CanvasPaintTool> currentPaintTool;
    int32_t toolTypeBeforeSwitch = 0;
    std::deque<int32_t> pendingToolChanges;
    int32_t storedToolType = 0;
    bool zoomLabelShown = false;
    bool canvasReady = false;
    brelo::String lastToolMessage;
    bool lastToolMessageWarning = false;
    int32_t toolbarPosition = 0;
    bool toolbarsBuilt = true;
    bool editingAborted = false;
    bool fileErrorOnClose = false;
    bool closeRequested = false;
    bool savedOnClose = false;
    int32_t lastLayerRefusal = 0;
    int32_t rotationNoticeCount = 0;
    int32_t shownAlertTag = 0;
    brelo::String shownAlertMessageKey;
    int32_t artFileVersion = kNewestReadableFileVersion;
    bool initialized = false;
    bool canvasRotated = false;
    int32_t canvasRotation = 0;
    int32_t artType = -1;
    int32_t artDirection = 0;
    int32_t ignoredCloudRequests = 0;
    brelo::String lastAlertMessage;
    bool strokeInProgress = false;
    bool hoverCircleShown = false;
    float hoverCircleDiameter = 0.0f;
    brelo::Vector hoverCirclePosition;
    brelo::Color currentColor{0, 0, 0, 255};
    std::vector<brelo::Color> colorHistory;
    // Tools that replaced themselves while their own code still ran; deleted at the next frame.
    std::vector<std::unique_ptr<CanvasPaintTool>> retiredTools;
    CanvasScreenWindows* screenWindows = nullptr;
    CanvasBars* bars = nullptr;
    DigitalStylus* currentStylus = nullptr;
    std::unordered_map<int32_t, double> stylusButtonPressTimes;
    CanvasScaledWindows* scaledWindows = nullptr;
    std::unique_ptr<brelo::AlertBox> alertBox;
    // The alert answered last, kept until the next one: its own code still runs when it answers.
    std::unique_ptr<brelo::AlertBox> answeredAlert;
    bool uiHidden = false;
    bool upperMenuShown = false;
    brelo::Slider* brushOpacitySlider = nullptr;
    std::unique_ptr<CanvasViewCommand> viewCommand;
    brelo::String lastCommandMessage;
};

}  // namespace veskpaint
