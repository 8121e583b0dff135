#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/runtime/BreloEngine.h"
#include "veskpaint/app/DigitalStylusEventListener.h"
#include "veskpaint/app/PhotoImagePickerEventListener.h"
#include "veskpaint/app/StylusToolListener.h"
#include "veskpaint/shell/RegisterDeviceTokenRequestListener.h"

namespace brelo {
class BreloWaitIndicatorScope;
class File;
}

namespace veskpaint {

class BuiltInBrushTable;
class InitialViewFactory;
class LaunchNotificationAlertManager;
class ConfigurationChunk;
class DigitalStylus;
class DigitalStylusControllerAdapter;
class RegisterDeviceTokenRequest;
class StylusTool;
class TapLogger;

// The application's engine: which screen comes first and how screens are named for
// saving and restoring, the theme from the settings, the stylus type chosen on the first
// start, the application's part of the saved engine state and the text of the error
// alert and the tap logger; it also registers the installation's push tokens with the online
// service. It is the stylus adapter's listener and relays the pen to the screens, puts pen
// pressure, the touch offset and palm rejection in front of the framework's pointer
// handling, owns the stylus tool and relays photo picks to the screen that asked.
class VeskPaintEngine : public brelo::BreloEngine,
                        public RegisterDeviceTokenRequestListener,
                        public DigitalStylusEventListener,
                        public StylusToolListener,
                        public PhotoImagePickerEventListener {
public:
    static constexpr int kTaskApplyStylusType = 200;
    static constexpr int32_t kStylusPositionMarkId = 200;
    static constexpr uint32_t kFlagStylusPositionMarkHidden = 0x08000000;
    static constexpr uint32_t kFlagReverseScroll = 0x8000;

    // The mark shown at a hovering pen; the canvas overlays draw it.
    struct StylusPositionMark {
        int32_t id = kStylusPositionMarkId;
        brelo::Rectangle frame;
        int32_t borderWidth = 0;
        bool visible = false;
        bool cross = false;
    };

    static constexpr int32_t kDefaultDigitalStylusType = 16;
    static constexpr uint64_t kErrorDamagedState = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorOutOfMemory = 0x0001000300000000ULL;
    static constexpr uint64_t kErrorOutOfResources = 0x0001000400000000ULL;
    static constexpr uint64_t kErrorMemoryLimit = 0x0001000500000000ULL;
    static constexpr char32_t kTitleViewIdentifier[] = U"Title";

    // A device token waiting to be registered with the push service.
    struct DeviceToken {
        std::vector<uint8_t> bytes;
        bool operator==(const DeviceToken& other) const { return bytes == other.bytes; }
    };

    VeskPaintEngine();
    ~VeskPaintEngine() override;

    // Where the first screen comes from; null shows a blank screen. Main thread, before
    // the engine initialises.
    static void installInitialViewFactory(InitialViewFactory* factory);

    void initialize(brelo::DataInputStream* savedState) override;
    // The event log follows the foreground: a return logs and starts its threads and asks
    // for an upload and a fetch of the initial configuration; a pause logs and stops them.
    // A return also sends a waiting device registration; the finish cancels a running one.
    void resumeExecution() override;
    void pauseExecution() override;
    void finalize() override;
    void loadTheme() override;
    void loadTexture() override;
    void unloadTexture() override;
    std::unique_ptr<brelo::EngineView> createFirstView() override;
    brelo::String getViewIdentifier(brelo::EngineView* view) override;
    std::unique_ptr<brelo::EngineView> createView(const brelo::String& identifier) override;
    bool openScreen(int kind, brelo::Object* parameter, bool hasView) override;
    brelo::String getExceptionMessage(const brelo::Exception& exception, brelo::String* title) override;
    void saveApplicationState(brelo::DataOutputStream* out) override;
    void restoreApplicationState(brelo::DataInputStream* in) override;

    // Push registration, main thread. The given values (null: none) wait until a request
    // can be sent: one at a time, only while the engine is initialised and active. Missing
    // values are the pending ones, else those the configuration last registered.
    void startRegisterDeviceTokenRequest(const DeviceToken* token, const brelo::String* fcmToken, bool force);
    void registerDeviceToken(bool force);
    // The resume step: sends what is pending or forced.
    void startRegisterDeviceTokenRequestIfNeeded();
    void onRegisterDeviceTokenRequestSuccess(RegisterDeviceTokenRequest* request) override;
    void onRegisterDeviceTokenRequestFail(RegisterDeviceTokenRequest* request, const brelo::String& message) override;
    void onRegisterDeviceTokenRequestCancel(RegisterDeviceTokenRequest* request) override;
    // Whether newer data than the request carried waits to be sent.
    bool isDeviceTokenRegistrationOutdated(RegisterDeviceTokenRequest* request) const;
    // Lets go of the request; it is deleted on the main thread once its notification returned.
    void releaseRegisterDeviceTokenRequest();
    RegisterDeviceTokenRequest* getRegisterDeviceTokenRequest() const { return registerDeviceTokenRequest.get(); }
    bool isDeviceTokenRegistrationForced() const { return deviceTokenRegistrationForced; }

    // Whether files may be dropped now: no platform screen, share or photo pick, input
    // accepted, and the current screen without an open window or web view.
    bool canAcceptFiles();
    // The dropped files taken: one unsuitable file (unavailable, missing, a folder, of an
    // unknown kind) refuses them all; a settings file among several is left out.
    static std::vector<brelo::File> filterDroppedFiles(const std::vector<brelo::File>& files);
    // Hands the paths to the main window as a second start would.
    void onDropFiles(const std::vector<brelo::File>& files) override;

    // The context key of the error alert's message (see getExceptionMessage).
    brelo::String getErrorContextKey() const;

    int32_t getSelectionDigitalStylusType() const { return selectionDigitalStylusType; }
    bool isCanvasShown() const { return canvasShown; }
    void setCanvasShown(bool shown) { canvasShown = shown; }
    bool isPhotoImagePickerActive() const { return photoImagePickerActive; }
    void setPhotoImagePickerActive(bool active) { photoImagePickerActive = active; }
    const DeviceToken* getPendingDeviceToken() const { return pendingDeviceToken.get(); }
    void setPendingDeviceToken(std::unique_ptr<DeviceToken> token) { pendingDeviceToken = std::move(token); }
    const brelo::String* getPendingFcmToken() const { return pendingFcmToken.get(); }
    void setPendingFcmToken(std::unique_ptr<brelo::String> token) { pendingFcmToken = std::move(token); }
    bool hasPhotoImagePickerWaitScope() const { return photoImagePickerWaitScope != nullptr; }
    int getInitializeCount() const { return initializeCount; }
    LaunchNotificationAlertManager* getLaunchNotificationAlertManager() const {
        return launchNotificationAlertManager.get();
    }
    TapLogger* getTapLogger() const { return tapLogger.get(); }

    int64_t getResumeTimeMillis() const { return resumeTimeMillis; }

    // ---- Pen input ----
    void beginPointers(const brelo::PointerInformation& pointers, double time) override;
    void movePointers(const brelo::PointerInformation& pointers, double time) override;
    void updatePointers(const brelo::PointerInformation& pointers, double time) override;
    void scrollPointers(const brelo::PointerInformation& pointers, const brelo::Vector& amount, double time) override;
    void endPointers(const brelo::PointerInformation& pointers, double time) override;
    void cancelPointers(const brelo::PointerInformation& pointers, double time) override;
    void addHeldPointers(const brelo::PointerInformation& pointers) override;
    void updateHeldPointers(const brelo::PointerInformation& pointers) override;
    void removeHeldPointers(const brelo::PointerInformation& pointers) override;
    void collectDeliverablePointers(const brelo::PointerInformation& pointers, brelo::PointerInformation* out) override;
    void cancelCurrentEvents() override;
    void resumeCurrentEvents() override;
    void resetInputState() override;
    void resetPointerState() override;
    void drawComponents() override;
    void runTask(int what, void* parameter) override;

    // Pen pressure rescaled to the attached stylus's range; other pointers copied.
    void normalizeStylusPointers(const brelo::PointerInformation& in, brelo::PointerInformation* out) const;
    bool isDigitalStylusPressureEnabled(bool isPenPointer) const;

    // ---- The stylus hub ----
    void onDigitalStylusControllerChanged(DigitalStylusControllerAdapter* adapter) override;
    void onDigitalStylusTypeChanged(int32_t oldType, int32_t newType) override;
    void onDigitalStylusConnected(int32_t type, const brelo::String& name) override;
    void onDigitalStylusDisconnected(int32_t type, const brelo::String& name) override;
    void onDigitalStylusActivated(int32_t type, const brelo::String& name) override;
    void onDigitalStylusDeactivated(int32_t type, const brelo::String& name) override;
    void onDigitalStylusAttached(DigitalStylus* stylus) override;
    void onDigitalStylusChanged(DigitalStylus* stylus) override;
    void onDigitalStylusDetached(DigitalStylus* stylus) override;
    void onDigitalStylusButtonDown(int32_t button) override;
    void onDigitalStylusButtonUp(int32_t button) override;
    void onDigitalStylusButtonCancel(int32_t button) override;
    void onDigitalStylusNotification(int32_t first, int32_t second) override;
    void onDigitalStylusWaitBegin() override;
    void onDigitalStylusWaitEnd() override;

    // Screens register here, never with the adapter; a new listener hears the current state.
    void addDigitalStylusEventListener(DigitalStylusEventListener* listener);
    void removeDigitalStylusEventListener(DigitalStylusEventListener* listener);
    DigitalStylusControllerAdapter* getDigitalStylusController() const { return digitalStylusController; }
    DigitalStylus* getCurrentDigitalStylus() const { return currentDigitalStylus; }
    int32_t getCurrentDigitalStylusType() const;
    bool hasCurrentDigitalStylus() const { return currentDigitalStylus != nullptr; }
    void setSelectionDigitalStylusType(int32_t type);
    void applySelectionDigitalStylusType(int32_t type);
    void updatePalmRejection();
    void updateDigitalStylusPositionMark();
    void moveDigitalStylusPositionMark(const brelo::PointerInformation& pointers);
    void setDigitalStylusPositionMarkColor(uint32_t color);
    uint32_t getDigitalStylusPositionMarkColor() const { return stylusPositionMarkColor; }
    const StylusPositionMark* getDigitalStylusPositionMark() const { return stylusPositionMark.get(); }
    // The process-wide reverse scroll from the configuration's flags.
    static void applyConfigurationFlags(const ConfigurationChunk* configuration);
    static bool isReverseScrollEnabled();
    int32_t getActivatedStylusType() const { return activatedStylusType; }
    const brelo::String& getActivatedStylusName() const { return activatedStylusName; }
    int32_t getStylusPointerCount() const { return stylusPointerCount; }
    const std::vector<bool>& getStylusButtonStates() const { return stylusButtonStates; }
    bool isHoverPalmRejectionActive() const { return hoverPalmRejectionActive; }
    bool hasStylusWaitScope() const { return stylusWaitScope != nullptr; }
    // The last arrival or departure message shown in the message tip.
    const brelo::String& getLastStylusMessage() const { return lastStylusMessage; }
    StylusTool* getStylusTool() const { return stylusTool.get(); }
    void setCurrentViewIsCanvas(bool canvas) { currentViewIsCanvas = canvas; }

    // ---- StylusToolListener; the editing screen answers for the ruler and stabilisation ----
    StylusRulerQuery* getRulerTool(StylusTool* tool) override;
    StylusStabilizationQuery* getStabilizationTool(StylusTool* tool) override;
    bool isStylusPressureEnabled(StylusTool* tool, bool isPenPointer) override;
    int32_t getPressureCurveKind(StylusTool* tool, bool isPenPointer, bool hasTouchPressure) override;
    // Where the editing screen's ruler and stabilisation are asked; null until it sets them.
    void setStylusCanvasTools(StylusRulerQuery* ruler, StylusStabilizationQuery* stabilization);

    // ---- Photo picks ----
    void startPhotoImagePicker(const brelo::Weak<PhotoImagePickerEventListener>& requester,
                               const brelo::Rectangle& anchor, int32_t maximumCount, bool flag);
    void cancelPhotoImagePicker(const brelo::Weak<PhotoImagePickerEventListener>& requester);
    void clearPhotoImagePicker();
    bool canDeliverPhotoImagePickerResult();
    void onPhotoImagePickerStateChange() override;
    void onPhotoImagePickerImagePicked(const uint8_t* pixels, int32_t width, int32_t height, int16_t value) override;
    void onPhotoImagePickerCancel() override;
    void onPhotoImagePickerEnd() override;
    void onPhotoImagePickerFail() override;
    void onPhotoImagePickerLoadingBegin() override;
    void onPhotoImagePickerLoadingEnd() override;
    // A pick restored with the engine state goes to the restored screen when it takes picks.
    void onViewRestored(brelo::EngineView* view) override;
    bool hasPhotoImagePickerRequester() const { return photoImagePickerRequester.get() != nullptr; }

private:
    template <typename Call>
    void relayStylus(Call call, bool guarded);
    template <typename Call>
    void relayPhotoPick(Call call);
    void endPhotoImagePicker();
    void showStylusMessage(const char32_t* key, const brelo::String& name);
    bool acceptStylusInput();

    void selectDefaultDigitalStylus();
    bool canRegisterDeviceToken();
    void onRegisterDeviceTokenRequestEnded(RegisterDeviceTokenRequest* request);
    void retireRegisterDeviceTokenRequest(std::unique_ptr<RegisterDeviceTokenRequest> request);
    void logResumeEvents();

    bool currentViewIsCanvas = false;
    bool photoImagePickerActive = false;
    int32_t selectionDigitalStylusType = 0;
    // Held while the sprite table may ask it for brush tip sizes.
    std::shared_ptr<const BuiltInBrushTable> brushTable;
    std::unique_ptr<RegisterDeviceTokenRequest> registerDeviceTokenRequest;
    // A request let go of while no main-thread queue existed: never deleted inside its own
    // notification, so it waits here.
    std::unique_ptr<RegisterDeviceTokenRequest> retiredRegisterDeviceTokenRequest;
    std::unique_ptr<DeviceToken> pendingDeviceToken;
    std::unique_ptr<brelo::String> pendingFcmToken;
    bool deviceTokenRegistrationForced = false;
    std::unique_ptr<LaunchNotificationAlertManager> launchNotificationAlertManager;
    bool canvasShown = false;
    std::unique_ptr<brelo::BreloWaitIndicatorScope> photoImagePickerWaitScope;
    int initializeCount = 0;
    // Monotonic milliseconds at the last return to the foreground; 0 when paused since.
    int64_t resumeTimeMillis = 0;
    // The day of the last greeting engagement event of this process; -1 before any.
    int64_t lastGreetingEngagementDay = -1;
    std::unique_ptr<TapLogger> tapLogger;

    DigitalStylusControllerAdapter* digitalStylusController = nullptr;
    int32_t activatedStylusType = 0;
    brelo::String activatedStylusName;
    DigitalStylus* currentDigitalStylus = nullptr;
    std::vector<DigitalStylusEventListener*> digitalStylusListeners;
    std::unique_ptr<StylusPositionMark> stylusPositionMark;
    uint32_t stylusPositionMarkColor = 0xFF000000;
    int32_t stylusPointerCount = 0;
    std::vector<bool> stylusButtonStates;
    bool hoverPalmRejectionActive = false;
    std::unique_ptr<brelo::BreloWaitIndicatorScope> stylusWaitScope;
    brelo::String lastStylusMessage;
    // Fingers a pen on the surface made the engine drop; they reach no screen until they end.
    std::unordered_set<int> ignoredPointerIds;
    std::unique_ptr<StylusTool> stylusTool;
    StylusRulerQuery* canvasRuler = nullptr;
    StylusStabilizationQuery* canvasStabilization = nullptr;
    brelo::Weak<PhotoImagePickerEventListener> photoImagePickerRequester;
};

}  // namespace veskpaint
