#include "veskpaint/shell/VeskPaintWindow.h"

#include <cstdio>
#include <string>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/platform/win32/ScreenWindow.h"
#include "brelo/platform/win32/Win32FileSaveDialog.h"
#include "brelo/runtime/MediaManager.h"
#include "brelo/runtime/BreloApplication.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Message.h"
#include "compat/win32/Module.h"
#include "compat/win32/Window.h"
#include "veskpaint/app/PhotoImagePickerEventListener.h"
#include "veskpaint/app/PhotoImagePickerOpener.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/shell/VeskPaintBreloApplication.h"
#include "veskpaint/shell/VeskPaintEngine.h"
#include "veskpaint/shell/VeskPaintView.h"

namespace veskpaint {

using brelo::String;
using brelo::StringUtil;

VeskPaintWindow::VeskPaintWindow(HINSTANCE module) : BreloWindow(module) {
    const float unbounded = std::numeric_limits<float>::infinity();
    setClientWidthLimit(brelo::Vector(static_cast<float>(kMinimumClientSize), unbounded));
    setClientHeightLimit(brelo::Vector(static_cast<float>(kMinimumClientSize), unbounded));
}

VeskPaintWindow::~VeskPaintWindow() {
    setDestroyed<VeskPaintWindow>();
}

std::vector<uint8_t> VeskPaintWindow::encodeArguments(const std::vector<String>& arguments) {
    brelo::ByteArrayOutputStream bytes;
    brelo::DataOutputStream out(&bytes, false);
    out.writeInt(static_cast<int32_t>(arguments.size()));
    for (const String& argument : arguments) {
        out.writeUTF(argument);
    }
    out.flush();
    const uint8_t* buffer = bytes.getBuffer();
    return buffer != nullptr ? std::vector<uint8_t>(buffer, buffer + bytes.getLength()) : std::vector<uint8_t>();
}

bool VeskPaintWindow::decodeArguments(const void* data, size_t size, std::vector<String>* arguments) {
    // Each text takes at least its two length bytes: a count beyond that cannot be real.
    constexpr size_t kCountBytes = 4;
    constexpr size_t kLengthBytes = 2;
    if (data == nullptr || arguments == nullptr || size < kCountBytes || size > INT32_MAX) {
        return false;
    }
    brelo::ByteArrayInputStream bytes(static_cast<const uint8_t*>(data), static_cast<int32_t>(size));
    brelo::DataInputStream in(&bytes, false);
    std::vector<String> list;
    try {
        const int32_t count = in.readInt();
        if (count < 0 || static_cast<size_t>(count) > (size - kCountBytes) / kLengthBytes) {
            return false;
        }
        list.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            list.push_back(in.readUTF());
        }
    } catch (const brelo::Exception&) {
        return false;
    }
    if (bytes.available() != 0) {
        return false;
    }
    *arguments = std::move(list);
    return true;
}

bool VeskPaintWindow::sendCommandLineArguments(HWND target, WPARAM sender, const std::vector<String>& arguments) {
    if (target == nullptr) {
        return false;
    }
    std::vector<uint8_t> payload;
    try {
        payload = encodeArguments(arguments);
    } catch (const brelo::Exception&) {
        return false;
    }
    return sendCopyData(target, sender, kArgumentsDataId, payload.data(), static_cast<DWORD>(payload.size()));
}

void VeskPaintWindow::initialize() {
    BreloWindow::initialize();
    if (auto* application = dynamic_cast<VeskPaintBreloApplication*>(brelo::BreloApplication::getInstance())) {
        application->addSdkInitializationListener(getWeak<SdkInitializationListener>());
        application->onMainWindowCreated();
    }
    if (auto* applicationView = dynamic_cast<VeskPaintView*>(getView())) {
        applicationView->startStylusAdapter();
    }
}

void VeskPaintWindow::setUpWindowClass(WNDCLASSEXW& windowClass) {
    BreloWindow::setUpWindowClass(windowClass);
    if (HICON icon = LoadIconW(static_cast<HINSTANCE>(getModule()), MAKEINTRESOURCEW(kIconResourceId))) {
        windowClass.hIcon = icon;
    }
}

void VeskPaintWindow::createView() {
    view = std::make_unique<VeskPaintView>(static_cast<HINSTANCE>(getModule()), this);
}

void VeskPaintWindow::createEngine() {
    auto created = std::make_unique<VeskPaintEngine>();
    if (brelo::MediaManager* media = created->getMediaManager()) {
        media->setMediaManagerListener(this);
    }
    engine = std::move(created);
}

void VeskPaintWindow::openPhotoImagePicker(PhotoImagePickerEventListener* listener, int32_t maximumCount) {
    if (listener == nullptr) {
        return;
    }
    PhotoImagePickerOpener* opener = PhotoImagePickerOpener::get();
    if (opener == nullptr || !opener->openPhotoImagePicker(listener, maximumCount)) {
        listener->onPhotoImagePickerFail();
    }
}

void VeskPaintWindow::destroyEngine() {
    if (auto* applicationView = dynamic_cast<VeskPaintView*>(getView())) {
        applicationView->stopStylusAdapter();
    }
    if (VeskPaintEngine* applicationEngine = getApplicationEngine()) {
        if (brelo::MediaManager* media = applicationEngine->getMediaManager()) {
            media->setMediaManagerListener(nullptr);
        }
    }
    BreloWindow::destroyEngine();
}

namespace {

// {DA3C3A4E-DA13-40D0-B6DE-871C599BDA9D}: the desktop remembers one folder for every save.
constexpr GUID kSaveDialogClient = {0xDA3C3A4E, 0xDA13, 0x40D0, {0xB6, 0xDE, 0x87, 0x1C, 0x59, 0x9B, 0xDA, 0x9D}};

struct SaveDialogKindInfo {
    const char32_t* pattern;
    const char32_t* nameKey;
    int32_t configurationKey;
};

const SaveDialogKindInfo kSaveDialogKinds[] = {
    {U"*.png", U"FileDialog_Filter_Images", 1},
    {U"*.jpg; *.jpeg; *.jpe", U"FileDialog_Filter_Images", 2},
    {U"*.mp4", U"FileDialog_Filter_Movies", 3},
    {U"*.psd", U"FileDialog_Filter_Psd", 4},
    {U"*.zef", U"FileDialog_Filter_Zef", 5},
    {U"*.zcfg", U"FileDialog_Filter_Zcfg", 6},
};

String lowerExtension(const String& path) {
    const size_t slash = path.find_last_of(U'/');
    const String name = slash == String::npos ? path : String(path.substr(slash + 1));
    const size_t dot = name.find_last_of(U'.');
    if (dot == String::npos) {
        return String();
    }
    String extension(name.substr(dot));
    for (char32_t& c : extension) {
        if (c >= U'A' && c <= U'Z') {
            c = c - U'A' + U'a';
        }
    }
    return extension;
}

}  // namespace

VeskPaintWindow::SaveDialogKind VeskPaintWindow::getSaveDialogKind(const String& path, const String& mimeType) {
    if (mimeType == String(U"image/png")) {
        return Png;
    }
    if (mimeType == String(U"image/jpeg")) {
        return Jpeg;
    }
    if (mimeType.rfind(U"video/mp4", 0) == 0) {
        return Movie;
    }
    if (mimeType == String(U"image/vnd.adobe.photoshop")) {
        return Psd;
    }
    if (mimeType == String(U"application/x-veskpaint-zef")) {
        return Zef;
    }
    if (mimeType == String(U"application/x-veskpaint-zcfg")) {
        return Zcfg;
    }
    const String extension = lowerExtension(path);
    if (extension == String(U".png")) {
        return Png;
    }
    if (extension == String(U".jpg") || extension == String(U".jpeg") || extension == String(U".jpe")) {
        return Jpeg;
    }
    if (extension == String(U".mp4")) {
        return Movie;
    }
    if (extension == String(U".psd")) {
        return Psd;
    }
    if (extension == String(U".zef")) {
        return Zef;
    }
    if (extension == String(U".zcfg")) {
        return Zcfg;
    }
    return NoKind;
}

String VeskPaintWindow::composeWindowTitle(const String& extraText, const String& displayName) {
    if (extraText.empty()) {
        return displayName;
    }
    return StringUtil::format(String(U"%1$ls - %2$ls"), extraText.c_str(), displayName.c_str());
}

void VeskPaintWindow::configureFileDialog(brelo::Win32FileSaveDialog* dialog, const String& path,
                                          const String& mimeType) {
    if (dialog == nullptr) {
        return;
    }
    dialog->clientGuid = kSaveDialogClient;
    const size_t slash = path.find_last_of(U'/');
    dialog->defaultFileName = slash == String::npos ? path : String(path.substr(slash + 1));
    const SaveDialogKind kind = getSaveDialogKind(path, mimeType);
    dialog->filters.clear();
    if (kind != NoKind) {
        const SaveDialogKindInfo& info = kSaveDialogKinds[kind];
        dialog->filters.push_back({StringUtil::format(StringUtil::localize(String(info.nameKey)), info.pattern),
                                   String(info.pattern)});
    }
    dialog->filters.push_back(
        {StringUtil::format(StringUtil::localize(String(U"FileDialog_Filter_All")), U"*.*"), String(U"*.*")});
    if (kind != NoKind) {
        ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
        dialog->filterIndex =
            configuration != nullptr ? configuration->getFileDialogLastFilterIndex(kSaveDialogKinds[kind].configurationKey) : 0;
    }
    dialogKinds[dialog] = kind;
}

void VeskPaintWindow::onFileDialogClosed(brelo::Win32FileSaveDialog* dialog, bool cancelled) {
    auto found = dialogKinds.find(dialog);
    if (found == dialogKinds.end()) {
        return;
    }
    const int kind = found->second;
    dialogKinds.erase(found);
    if (cancelled || kind == NoKind || dialog == nullptr) {
        return;
    }
    if (ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk()) {
        configuration->setFileDialogLastFilterIndex(kSaveDialogKinds[kind].configurationKey, dialog->resultFilterIndex);
        configuration->saveWithoutThrowing(false);
    }
}

void VeskPaintWindow::onMediaManagerPrepareSaveDialog(brelo::MediaManager*, brelo::Win32FileSaveDialog* dialog, int,
                                                      const String& path, const String& mimeType) {
    configureFileDialog(dialog, path, mimeType);
}

void VeskPaintWindow::onMediaManagerSaveDialogClosed(brelo::MediaManager*, brelo::Win32FileSaveDialog* dialog, int,
                                                     const String&, const String&, bool cancelled) {
    onFileDialogClosed(dialog, cancelled);
}

VeskPaintEngine* VeskPaintWindow::getApplicationEngine() const {
    return dynamic_cast<VeskPaintEngine*>(getEngine());
}

String VeskPaintWindow::getWindowTitle() {
    // The caption carries the artwork's or the browser's name once those screens exist.
    brelo::BreloApplication* application = brelo::BreloApplication::getInstance();
    return composeWindowTitle(String(), application != nullptr ? application->getDisplayName() : String());
}

String VeskPaintWindow::getErrorMessage(const brelo::Exception& exception) {
    const String detail = brelo::ErrorUtil::getExceptionMessage(exception);
    return StringUtil::format(StringUtil::localize(String(U"Error_BreloScreen_CannotBack")), detail.c_str());
}

std::unique_ptr<brelo::ScreenWindow> VeskPaintWindow::createScreenWindow(int type, const brelo::Object* parameter) {
    // The browser screen and the greeting come with their own parts of the application.
    return nullptr;
}

bool VeskPaintWindow::canAcceptDrop(IDataObject* data, DWORD keyState, POINTL point) {
    VeskPaintEngine* applicationEngine = getApplicationEngine();
    return !isImporting && !hasScreenWindow() && applicationEngine != nullptr && applicationEngine->canAcceptFiles();
}

std::vector<brelo::File> VeskPaintWindow::filterDropFiles(const std::vector<brelo::File>& files) {
    return VeskPaintEngine::filterDroppedFiles(files);
}

bool VeskPaintWindow::onCopyData(HWND sender, int kind, const void* data, DWORD size) {
    if (kind != kArgumentsDataId) {
        return false;
    }
    auto arguments = std::make_unique<std::vector<String>>();
    if (!decodeArguments(data, size, arguments.get())) {
        return false;
    }
    if (!PostMessageW(getWindow(), kMessageArguments, 0, reinterpret_cast<LPARAM>(arguments.get()))) {
        return false;
    }
    arguments.release();
    return true;
}

LRESULT VeskPaintWindow::handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMessageArguments) {
        LRESULT result = 0;
        try {
            if (handleArgumentsMessage(hwnd, wParam, reinterpret_cast<std::vector<String>*>(lParam), &result)) {
                return result;
            }
        } catch (const brelo::Exception& exception) {
            handleException(exception);
        } catch (const std::bad_alloc& error) {
            handleBadAlloc(error);
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return BreloWindow::handleMessage(hwnd, message, wParam, lParam);
}

bool VeskPaintWindow::handleMessageSysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Alt+Space would open the system menu over the canvas.
    if ((wParam & 0xFFF0) == kSysCommandKeyMenu && lParam == kKeyMenuSpace) {
        *result = 0;
        return true;
    }
    return BreloWindow::handleMessageSysCommand(hwnd, wParam, lParam, result);
}

bool VeskPaintWindow::handleArgumentsMessage(HWND hwnd, WPARAM wParam, std::vector<String>* arguments,
                                             LRESULT* result) {
    std::unique_ptr<std::vector<String>> owned(arguments);
    if (owned) {
        deferArguments(*owned);
    }
    *result = 0;
    return true;
}

void VeskPaintWindow::deferArguments(const std::vector<String>& arguments) {
    if (arguments.empty()) {
        return;
    }
    deferredArguments.insert(deferredArguments.end(), arguments.begin(), arguments.end());
    std::string line = "Files waiting for the import:";
    for (const String& argument : arguments) {
        line += " [" + argument.toUtf8() + "]";
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void VeskPaintWindow::onSdkInitialized(VeskPaintBreloApplication* application) {
    if (application == nullptr) {
        return;
    }
    // A new installation tells the service about itself once, even without push tokens.
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    if (configuration != nullptr && configuration->isDeviceIdentifierNew()) {
        if (VeskPaintEngine* applicationEngine = getApplicationEngine()) {
            applicationEngine->registerDeviceToken(true);
        }
    }
    const std::vector<String>& arguments = application->getCommandLineArguments();
    if (!arguments.empty()) {
        startupArgumentCount = static_cast<int>(arguments.size());
        deferArguments(arguments);
    }
    application->removeSdkInitializationListener(getWeak<SdkInitializationListener>());
}

}  // namespace veskpaint
