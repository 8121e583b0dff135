#include "veskpaint/shell/VeskPaintEngine.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <new>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/runtime/BreloWaitIndicatorScope.h"
#include "brelo/io/File.h"
#include "brelo/runtime/EngineView.h"
#include "brelo/ui/view/View.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/thread/DelayedDeleteTask.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/DigitalStylusControllerAdapter.h"
#include "veskpaint/brush/BuiltInBrushTable.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/online/OnlineResourceManager.h"
#include "veskpaint/service/EventManager.h"
#include "veskpaint/service/InitialConfiguration.h"
#include "veskpaint/app/StylusSettings.h"
#include "veskpaint/app/StylusTool.h"
#include "veskpaint/shell/BlankScreenView.h"
#include "veskpaint/shell/ConfigurationStylusSettings.h"
#include "veskpaint/shell/InitialViewFactory.h"
#include "veskpaint/shell/LaunchNotificationAlertManager.h"
#include "veskpaint/shell/RegisterDeviceTokenRequest.h"
#include "veskpaint/shell/TapLogger.h"
#include "veskpaint/shell/VeskPaintBreloApplication.h"
#include "veskpaint/texture/UiTextureLoader.h"

namespace veskpaint {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kGreetingEngagementDays = 30.0;

brelo::String logTimeText() {
    return brelo::String::formatDouble(brelo::SystemClock::getCurrentTime(), "%lf");
}

// Milliseconds of the monotonic clock; never 0, which marks "not resumed".
int64_t monotonicMillis() {
    const int64_t millis = static_cast<int64_t>(brelo::SystemClock::getEventTime() * 1000.0);
    return millis != 0 ? millis : 1;
}

}  // namespace

using brelo::String;
using brelo::StringUtil;

namespace {

std::atomic<InitialViewFactory*> initialViewFactory{nullptr};

brelo::Exception damagedState(const char32_t* what) {
    return brelo::Exception(VeskPaintEngine::kErrorDamagedState, String(U"Damaged engine state: ") + what);
}

}  // namespace

VeskPaintEngine::VeskPaintEngine() {
    if (ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk()) {
        selectionDigitalStylusType = configuration->getSelectionDigitalStylusType();
    }
    launchNotificationAlertManager = std::make_unique<LaunchNotificationAlertManager>(this);
    tapLogger = std::make_unique<TapLogger>(this);
    // The pen settings read the one configuration record: one reader serves every engine.
    static ConfigurationStylusSettings configurationStylusSettings;
    if (StylusSettings::get() == nullptr) {
        StylusSettings::install(&configurationStylusSettings);
    }
}

VeskPaintEngine::~VeskPaintEngine() {
    setDestroyed<VeskPaintEngine>();
    if (digitalStylusController != nullptr) {
        if (digitalStylusController->getEventListener() == this) {
            digitalStylusController->setEventListener(nullptr);
        }
        if (digitalStylusController->getEngine() == this) {
            digitalStylusController->setEngine(nullptr);
        }
    }
    // Taken out first: the cancel notification of its destructor then finds no request here.
    std::unique_ptr<RegisterDeviceTokenRequest> request = std::move(registerDeviceTokenRequest);
    request.reset();
    retiredRegisterDeviceTokenRequest.reset();
}

void VeskPaintEngine::installInitialViewFactory(InitialViewFactory* factory) {
    initialViewFactory.store(factory);
}

void VeskPaintEngine::initialize(brelo::DataInputStream* savedState) {
    if (isInitialized()) {
        return;
    }
    ++initializeCount;
    BreloEngine::initialize(savedState);
    log("VeskPaintEngine::initialize", U"BreloEngine::initialize ok");
    selectDefaultDigitalStylus();
    log("VeskPaintEngine::initialize", U"set selectionDigitalStylusType ok");
    stylusTool = std::make_unique<StylusTool>(this);
    applySelectionDigitalStylusType(selectionDigitalStylusType);
    if (EventManager* events = EventManager::getInstance()) {
        events->logEvent(String(U"app_start"), {{String(U"log_time"), logTimeText()}});
    }
    if (OnlineResourceManager* resources = OnlineResourceManager::getInstance()) {
        resources->startInitialization();
        log("VeskPaintEngine::initialize", U"OnlineResourceManager::startInitialization ok");
    }
}

void VeskPaintEngine::resumeExecution() {
    log("VeskPaintEngine::resumeExecution", U"called.");
    BreloEngine::resumeExecution();
    log("VeskPaintEngine::resumeExecution", U"resumeExecution ok.");
    startRegisterDeviceTokenRequestIfNeeded();
    log("VeskPaintEngine::resumeExecution", U"startRegisterDeviceTokenRequestIfNeeded ok.");
    logResumeEvents();
    resumeTimeMillis = monotonicMillis();
    if (EventManager* events = EventManager::getInstance()) {
        events->startThreads();
        events->requestUpload();
    }
    if (InitialConfiguration* configuration = InitialConfiguration::getInstance()) {
        configuration->fetch();
    }
}

void VeskPaintEngine::logResumeEvents() {
    EventManager* events = EventManager::getInstance();
    if (events == nullptr) {
        return;
    }
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    events->logEvent(String(U"app_resume"),
                     {{String(U"log_time"), logTimeText()},
                      {String(U"is_agree"), String::fromBool(configuration->getProvideAnalyticsData())},
                      {String(U"is_cloud_synchronize"), String::fromBool(configuration->getCloudStorageFlag(1))}});
    const double elapsed = brelo::SystemClock::getCurrentTime() - configuration->getFirstBootDate();
    if (!std::isfinite(elapsed)) {
        return;
    }
    const double days = std::trunc(elapsed / kSecondsPerDay);
    if (days >= 0.0 && days <= kGreetingEngagementDays && days > static_cast<double>(lastGreetingEngagementDay)) {
        const int64_t day = static_cast<int64_t>(days);
        events->logEvent(String(U"greeting_engagement"),
                         {{String(U"variant"), String(U"v") + String::fromInt(configuration->getGreetingVariant())},
                          {String(U"days"), String::fromInt64(day)}});
        events->requestUpload();
        lastGreetingEngagementDay = day;
    }
}

void VeskPaintEngine::pauseExecution() {
    EventManager* events = EventManager::getInstance();
    if (resumeTimeMillis != 0) {
        if (events != nullptr) {
            events->logEvent(String(U"app_pause"),
                             {{String(U"time"), String::fromInt64(monotonicMillis() - resumeTimeMillis)},
                              {String(U"log_time"), logTimeText()}});
        }
        resumeTimeMillis = 0;
    }
    ConfigurationChunk::getConfigurationChunk()->backupConfigurationFile();
    if (events != nullptr) {
        events->stopThreads();
    }
    BreloEngine::pauseExecution();
}

void VeskPaintEngine::finalize() {
    if (!isInitialized()) {
        return;
    }
    if (registerDeviceTokenRequest && registerDeviceTokenRequest->isRequesting()) {
        // Taken out first, so that its cancel notification starts no retry.
        std::unique_ptr<RegisterDeviceTokenRequest> request = std::move(registerDeviceTokenRequest);
        request->cancel();
        request.reset();
    }
    if (EventManager* events = EventManager::getInstance()) {
        events->stopThreads();
    }
    if (OnlineResourceManager* resources = OnlineResourceManager::getInstance()) {
        resources->cancelInitialization();
    }
    BreloEngine::finalize();
}

void VeskPaintEngine::selectDefaultDigitalStylus() {
    if (selectionDigitalStylusType != 0) {
        return;
    }
    selectionDigitalStylusType = kDefaultDigitalStylusType;
    if (ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk()) {
        configuration->setSelectionDigitalStylusType(kDefaultDigitalStylusType);
        configuration->saveWithoutThrowing(true);
    }
}

bool VeskPaintEngine::canRegisterDeviceToken() {
    return isInitialized() && getExecutionState() > brelo::Running;
}

void VeskPaintEngine::startRegisterDeviceTokenRequest(const DeviceToken* token, const String* fcmToken, bool force) {
    deviceTokenRegistrationForced = force;
    if (token != nullptr) {
        pendingDeviceToken = std::make_unique<DeviceToken>(*token);
    }
    if (fcmToken != nullptr) {
        pendingFcmToken = std::make_unique<String>(*fcmToken);
    }
    if ((registerDeviceTokenRequest && registerDeviceTokenRequest->isRequesting()) || !canRegisterDeviceToken()) {
        return;
    }
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    if (configuration == nullptr) {
        return;
    }
    std::vector<uint8_t> bytes;
    if (token != nullptr) {
        bytes = token->bytes;
    } else if (pendingDeviceToken) {
        bytes = pendingDeviceToken->bytes;
    } else {
        const HeldBytes stored = configuration->getPushDeviceToken();
        if (stored.data && stored.length > 0) {
            bytes.assign(stored.data.get(), stored.data.get() + stored.length);
        }
    }
    String messagingToken;
    if (fcmToken != nullptr) {
        messagingToken = *fcmToken;
    } else if (pendingFcmToken) {
        messagingToken = *pendingFcmToken;
    } else {
        messagingToken = configuration->getFCMToken();
    }

    auto request = std::make_unique<RegisterDeviceTokenRequest>(this);
    request->terminalId = configuration->getDeviceUuid();
    request->deviceToken = std::move(bytes);
    request->fcmToken = messagingToken;
    request->pushOnPublish = configuration->getNoticePublish();
    request->pushOnArtLike = configuration->getNoticeArtLike();
    request->pushOnComment = configuration->getNoticeComment();
    request->pushOnArtArtistComment = configuration->getNoticeArtArtistComment();
    request->pushOnSystemNews = configuration->getNoticeSystemNews();
    // A start refused at once reports before the request is ours, so that report is ignored.
    request->start();
    std::unique_ptr<RegisterDeviceTokenRequest> previous = std::move(registerDeviceTokenRequest);
    registerDeviceTokenRequest = std::move(request);
    // The previous request may be the one whose notification is on the stack.
    retireRegisterDeviceTokenRequest(std::move(previous));
}

void VeskPaintEngine::registerDeviceToken(bool force) {
    startRegisterDeviceTokenRequest(nullptr, nullptr, force);
}

void VeskPaintEngine::startRegisterDeviceTokenRequestIfNeeded() {
    if ((deviceTokenRegistrationForced || pendingDeviceToken || pendingFcmToken) && canRegisterDeviceToken()) {
        startRegisterDeviceTokenRequest(nullptr, nullptr, false);
    }
}

void VeskPaintEngine::onRegisterDeviceTokenRequestSuccess(RegisterDeviceTokenRequest* request) {
    if (request == nullptr || request != registerDeviceTokenRequest.get()) {
        return;
    }
    deviceTokenRegistrationForced = false;
    if (ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk()) {
        configuration->setPushDeviceToken(request->deviceToken.data(), static_cast<int32_t>(request->deviceToken.size()));
        configuration->setFCMToken(request->fcmToken);
        configuration->saveWithoutThrowing(false);
    }
    if (pendingDeviceToken && pendingDeviceToken->bytes == request->deviceToken) {
        pendingDeviceToken.reset();
    }
    if (pendingFcmToken && *pendingFcmToken == request->fcmToken) {
        pendingFcmToken.reset();
    }
    releaseRegisterDeviceTokenRequest();
    if ((deviceTokenRegistrationForced || pendingDeviceToken || pendingFcmToken) && canRegisterDeviceToken()) {
        startRegisterDeviceTokenRequest(nullptr, nullptr, false);
    }
}

void VeskPaintEngine::onRegisterDeviceTokenRequestFail(RegisterDeviceTokenRequest* request, const String& message) {
    onRegisterDeviceTokenRequestEnded(request);
}

void VeskPaintEngine::onRegisterDeviceTokenRequestCancel(RegisterDeviceTokenRequest* request) {
    onRegisterDeviceTokenRequestEnded(request);
}

void VeskPaintEngine::onRegisterDeviceTokenRequestEnded(RegisterDeviceTokenRequest* request) {
    if (request == nullptr || request != registerDeviceTokenRequest.get()) {
        return;
    }
    const bool outdated = isDeviceTokenRegistrationOutdated(request);
    releaseRegisterDeviceTokenRequest();
    // Unchanged data that failed waits for the next resume or the next explicit call.
    if (outdated && canRegisterDeviceToken()) {
        startRegisterDeviceTokenRequest(nullptr, nullptr, false);
    }
}

bool VeskPaintEngine::isDeviceTokenRegistrationOutdated(RegisterDeviceTokenRequest* request) const {
    if (request == nullptr) {
        return false;
    }
    if (deviceTokenRegistrationForced) {
        return true;
    }
    if (pendingDeviceToken && pendingDeviceToken->bytes != request->deviceToken) {
        return true;
    }
    return pendingFcmToken && *pendingFcmToken != request->fcmToken;
}

void VeskPaintEngine::releaseRegisterDeviceTokenRequest() {
    if (!registerDeviceTokenRequest || !brelo::ThreadManager::isInitialized()) {
        return;
    }
    retireRegisterDeviceTokenRequest(std::move(registerDeviceTokenRequest));
}

void VeskPaintEngine::retireRegisterDeviceTokenRequest(std::unique_ptr<RegisterDeviceTokenRequest> request) {
    if (!request) {
        return;
    }
    if (brelo::ThreadManager::isInitialized()) {
        brelo::ThreadManager::getInstance()->dispatchMainThreadTaskAndDelete(
            std::make_unique<brelo::DelayedDeleteTask<RegisterDeviceTokenRequest>>(std::move(request)), -1, false);
    } else {
        retiredRegisterDeviceTokenRequest = std::move(request);
    }
}

void VeskPaintEngine::loadTheme() {
    if (ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk()) {
        setThemeVariant(configuration->getColorTheme());
    }
    BreloEngine::loadTheme();
}

void VeskPaintEngine::loadTexture() {
    if (brelo::TextureManager* manager = brelo::GlState::getInstance()->getTextureManager()) {
        if (!manager->isTextureIdRangeReserved()) {
            manager->reserveTextureIds(UiTextureLoader::kTextureIdCount);
        }
    }
    UiTextureLoader* loader = UiTextureLoader::getInstance();
    // Brush tips take their sizes from the built-in pattern table without loading a picture.
    brushTable = std::dynamic_pointer_cast<const BuiltInBrushTable>(DefaultBrushTable::getInstalled());
    loader->setBrushTextureSizeSource(brushTable.get());
    loader->registerTextures(true, true);
    if (!loader->getSpritesRegistered()) {
        loader->registerSprites(true);
    }
}

void VeskPaintEngine::unloadTexture() {
    UiTextureLoader::destroyInstance();
}

std::unique_ptr<brelo::EngineView> VeskPaintEngine::createFirstView() {
    if (InitialViewFactory* factory = initialViewFactory.load()) {
        return factory->createInitialView();
    }
    return std::make_unique<BlankScreenView>();
}

String VeskPaintEngine::getViewIdentifier(brelo::EngineView* view) {
    return String(kTitleViewIdentifier);
}

std::unique_ptr<brelo::EngineView> VeskPaintEngine::createView(const String& identifier) {
    if (identifier == String(kTitleViewIdentifier)) {
        return createFirstView();
    }
    return nullptr;
}

bool VeskPaintEngine::openScreen(int kind, brelo::Object* parameter, bool hasView) {
    return false;
}

bool VeskPaintEngine::canAcceptFiles() {
    if (hasScreen() || !isInputEnabled() || isShareDialogShown() || photoImagePickerActive) {
        return false;
    }
    if (auto* view = dynamic_cast<brelo::View*>(getCurrentView())) {
        if (view->hasOpenWindow(nullptr) || view->getWebViewControlCount() > 0) {
            return false;
        }
    }
    return true;
}

std::vector<brelo::File> VeskPaintEngine::filterDroppedFiles(const std::vector<brelo::File>& files) {
    std::vector<brelo::File> taken;
    for (const brelo::File& file : files) {
        if (!file.isAvailable() || !file.exists() || file.isDirectory()) {
            return {};
        }
        const brelo::FileType kind = file.getFileTypeByExtension();
        if (kind == brelo::FileType::Unrecognized) {
            return {};
        }
        if (kind == brelo::FileType::Zcfg && files.size() >= 2) {
            continue;
        }
        taken.push_back(file);
    }
    return taken;
}

void VeskPaintEngine::onDropFiles(const std::vector<brelo::File>& files) {
    if (files.empty()) {
        return;
    }
    std::vector<String> paths;
    paths.reserve(files.size());
    for (const brelo::File& file : files) {
        paths.push_back(file.toString());
    }
    VeskPaintBreloApplication::activateRunningInstance(nullptr, &paths);
}

String VeskPaintEngine::getErrorContextKey() const {
    if (getCurrentView() != nullptr && getViewCount() >= 2) {
        return String(U"Error_BreloScreen_CanBack");
    }
    return String(U"Error_BreloScreen_CannotBack");
}

String VeskPaintEngine::getExceptionMessage(const brelo::Exception& exception, String* title) {
    if (title != nullptr) {
        *title = StringUtil::localize(String(U"Error"));
    }
    const String detail = brelo::ErrorUtil::getExceptionMessage(exception);
    return StringUtil::format(StringUtil::localize(getErrorContextKey()), detail.c_str());
}

void VeskPaintEngine::saveApplicationState(brelo::DataOutputStream* out) {
    if (out == nullptr) {
        return;
    }
    out->writeBoolean(canvasShown);
    out->writeBoolean(photoImagePickerActive);
    out->writeBoolean(pendingDeviceToken != nullptr);
    if (pendingDeviceToken) {
        const auto length = static_cast<int32_t>(pendingDeviceToken->bytes.size());
        out->writeInt(length);
        if (length > 0) {
            out->write(pendingDeviceToken->bytes.data(), 0, length);
        }
    }
    out->writeBoolean(pendingFcmToken != nullptr);
    if (pendingFcmToken) {
        out->writeUTF(*pendingFcmToken);
    }
    // The linked service accounts keep no state before the account services exist.
    launchNotificationAlertManager->saveState(*out);
    // The artwork waiting to be opened has no record before the editing screen exists.
    out->writeBoolean(false);
    out->writeBoolean(photoImagePickerWaitScope != nullptr);
    if (photoImagePickerWaitScope) {
        photoImagePickerWaitScope->writeState(out);
        photoImagePickerWaitScope.reset();
    }
}

void VeskPaintEngine::restoreApplicationState(brelo::DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    canvasShown = in->readBoolean();
    photoImagePickerActive = in->readBoolean();
    // A requester cannot be saved: the restored screen takes the pick when it can.
    photoImagePickerRequester = brelo::Weak<PhotoImagePickerEventListener>();
    pendingDeviceToken.reset();
    if (in->readBoolean()) {
        const int32_t length = in->readInt();
        // The length is checked against what the state holds before anything is allocated.
        if (length < 0 || length > in->available()) {
            throw damagedState(U"device token");
        }
        auto token = std::make_unique<DeviceToken>();
        if (length > 0) {
            token->bytes.assign(static_cast<size_t>(length), 0);
            in->readFully(token->bytes.data(), 0, length);
        }
        pendingDeviceToken = std::move(token);
    }
    pendingFcmToken.reset();
    if (in->readBoolean()) {
        pendingFcmToken = std::make_unique<String>(in->readUTF());
    }
    launchNotificationAlertManager->restoreState(*in);
    if (in->readBoolean()) {
        throw damagedState(U"artwork to open");
    }
    photoImagePickerWaitScope.reset();
    if (in->readBoolean()) {
        auto scope = std::make_unique<brelo::BreloWaitIndicatorScope>(this);
        scope->readState(in);
        photoImagePickerWaitScope = std::move(scope);
    }
}

}  // namespace veskpaint
