#include "veskpaint/shell/VeskPaintEngine.h"

#include <atomic>
#include <new>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/runtime/BreloWaitIndicatorScope.h"
#include "brelo/io/File.h"
#include "brelo/runtime/EngineView.h"
#include "brelo/ui/view/View.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/online/OnlineResourceManager.h"
#include "veskpaint/shell/BlankScreenView.h"
#include "veskpaint/shell/InitialViewFactory.h"
#include "veskpaint/shell/LaunchNotificationAlertManager.h"
#include "veskpaint/shell/TapLogger.h"
#include "veskpaint/shell/VeskPaintBreloApplication.h"
#include "veskpaint/texture/UiTextureLoader.h"

namespace veskpaint {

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
}

VeskPaintEngine::~VeskPaintEngine() {
    setDestroyed<VeskPaintEngine>();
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
    if (OnlineResourceManager* resources = OnlineResourceManager::getInstance()) {
        resources->startInitialization();
        log("VeskPaintEngine::initialize", U"OnlineResourceManager::startInitialization ok");
    }
}

void VeskPaintEngine::finalize() {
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
