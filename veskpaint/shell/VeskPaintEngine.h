#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/runtime/BreloEngine.h"
#include "veskpaint/shell/RegisterDeviceTokenRequestListener.h"

namespace brelo {
class BreloWaitIndicatorScope;
class File;
}

namespace veskpaint {

class BuiltInBrushTable;
class InitialViewFactory;
class LaunchNotificationAlertManager;
class RegisterDeviceTokenRequest;
class TapLogger;

// The application's engine: which screen comes first and how screens are named for
// saving and restoring, the theme from the settings, the stylus type chosen on the first
// start, the application's part of the saved engine state and the text of the error
// alert and the tap logger; it also registers the installation's push tokens with the online
// service. Services of later parts of the application (accounts, stylus tool) have no slot
// until they exist.
class VeskPaintEngine : public brelo::BreloEngine, public RegisterDeviceTokenRequestListener {
public:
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

private:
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
};

}  // namespace veskpaint
