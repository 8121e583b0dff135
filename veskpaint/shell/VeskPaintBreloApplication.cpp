#include "veskpaint/shell/VeskPaintBreloApplication.h"

#include <algorithm>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/io/File.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/platform/win32/WebView2Adapter.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Error.h"
#include "compat/win32/Module.h"
#include "compat/win32/Shell.h"
#include "compat/win32/Window.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/online/LogReporter.h"
#include "veskpaint/online/OnlineResourceManager.h"
#include "veskpaint/service/ColorSpaceManager.h"
#include "veskpaint/shell/SdkInitializationListener.h"
#include "veskpaint/service/EventManager.h"
#include "veskpaint/service/InitialConfiguration.h"
#include "veskpaint/service/RemoteParameterBridge.h"
#include "veskpaint/shell/VeskPaintWindow.h"

namespace veskpaint {

using brelo::String;
using brelo::StringUtil;

VeskPaintBreloApplication::VeskPaintBreloApplication() {
    VeskPaintBreloApplication::collectApplicationInformation();
    // The cached server parameters are read here, before any screen exists; the resource
    // and colour managers read them, and the event log comes last. Destroyed in reverse.
    initialConfiguration = std::make_unique<InitialConfiguration>();
    remoteParameterBridge = std::make_unique<RemoteParameterBridge>(initialConfiguration.get());
    onlineResourceManager = std::make_unique<OnlineResourceManager>();
    colorSpaceManager = std::make_unique<ColorSpaceManager>();
    eventManager = std::make_unique<EventManager>();
}

VeskPaintBreloApplication::~VeskPaintBreloApplication() {
    // Reports raised while the application goes wait on disk for the next start.
    LogReporter::setStartupFinished(false);
    eventManager.reset();
    colorSpaceManager.reset();
    onlineResourceManager.reset();
    remoteParameterBridge.reset();
    initialConfiguration.reset();
}
void VeskPaintBreloApplication::requestInitialConfiguration() {
    int major = 0;
    int minor = 0;
    int build = 0;
    int revision = 0;
    brelo::DeviceInformation::getOsVersionNumbers(&major, &minor, &build, &revision);
    InitialConfiguration::Properties properties = {
        {String(U"application_identifier"), ApplicationUtil::getApplicationIdentifier()},
        {String(U"platform_type"), String::fromInt(ApplicationUtil::getPlatformType())},
        {String(U"application_type"), String::fromInt(EventManager::kApplicationType)},
        {String(U"application_version"), ApplicationUtil::getVersionString()},
        {String(U"application_version_number"), String::fromInt(ApplicationUtil::getVersionNumber())},
        {String(U"device_language"), ApplicationUtil::getLanguage()},
        {String(U"device_locale"), brelo::DeviceInformation::getLocaleName()},
        {String(U"device_name"), brelo::DeviceInformation::getOsName()},
        {String(U"machine_name"), StringUtil::format(String(U"Windows %1$d.%2$d.%3$d"), major, minor, build)},
        {String(U"system_version"), brelo::DeviceInformation::getOsVersion()},
        {String(U"country_code"), initialConfiguration->getCountryCode()},
    };
    initialConfiguration->setProperties(std::move(properties));
    initialConfiguration->setFetchEnabled();
    initialConfiguration->fetch();
}

void VeskPaintBreloApplication::collectApplicationInformation() {
    ApplicationUtil::initialize();
    productName = ApplicationUtil::getApplicationName();
    displayName = ApplicationUtil::getDisplayName();
    applicationId = ApplicationUtil::getApplicationIdentifier();
    versionCode = ApplicationUtil::getVersionNumber();
    versionName = ApplicationUtil::getVersionString();
    fileVersion = ApplicationUtil::getFullVersionString();
}

std::unique_ptr<VeskPaintBreloApplication> VeskPaintBreloApplication::makeInstance() {
    std::unique_ptr<VeskPaintBreloApplication> application(new VeskPaintBreloApplication());
    setInstance(application.get());
    return application;
}

std::unique_ptr<VeskPaintBreloApplication> VeskPaintBreloApplication::create(const char16_t* commandLine,
                                                                             int* exitCode) {
    if (exitCode == nullptr) {
        return nullptr;
    }
    std::vector<String> arguments;
    if (activateRunningInstance(commandLine, &arguments)) {
        *exitCode = 0;
        return nullptr;
    }
    const int runtime = prepareWebView2Runtime();
    if (runtime <= 0) {
        // Declining the installation is the user's choice; a failed one is a failed start.
        *exitCode = runtime < 0 ? 1 : 0;
        return nullptr;
    }
    std::unique_ptr<VeskPaintBreloApplication> application = makeInstance();
    application->commandLineArguments = std::move(arguments);
    return application;
}

bool VeskPaintBreloApplication::activateRunningInstance(const char16_t* commandLine,
                                                        std::vector<String>* arguments) {
    std::vector<String> local;
    std::vector<String>* list = arguments != nullptr ? arguments : &local;
    parseCommandLineArguments(commandLine, list);
    std::vector<HWND> windows;
    brelo::BreloWindow::enumerateWindows(nullptr, &windows);
    if (windows.empty() || windows.front() == nullptr) {
        return false;
    }
    HWND target = windows.front();
    if (!list->empty()) {
        VeskPaintWindow::sendCommandLineArguments(target, 0, *list);
    }
    if (IsIconic(target)) {
        ShowWindow(target, SW_RESTORE);
    }
    SetForegroundWindow(target);
    return true;
}

void VeskPaintBreloApplication::parseCommandLineArguments(const char16_t* commandLine,
                                                          std::vector<String>* arguments) {
    if (commandLine == nullptr || commandLine[0] == 0 || arguments == nullptr) {
        return;
    }
    int count = 0;
    char16_t** split = CommandLineToArgvW(commandLine, &count);
    if (split == nullptr) {
        return;
    }
    brelo::FinallyScope release([split] { LocalFree(split); });
    arguments->reserve(arguments->size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        String argument;
        argument.fromUtf16(split[i]);
        arguments->push_back(std::move(argument));
    }
}

int VeskPaintBreloApplication::prepareWebView2Runtime() {
    if (brelo::WebView2Adapter::isRuntimeAvailable()) {
        return 1;
    }
    const String caption = StringUtil::localize(String(U"Error"));
    const String required = brelo::WebView2Adapter::getRequiredRuntimeVersion();
    String text = StringUtil::format(StringUtil::localize(String(U"WebView2_Runtime_Unavailable_Message")),
                                     required.c_str());
    if (MessageBoxW(nullptr, text.toWString().c_str(), caption.toWString().c_str(), MB_ICONWARNING | MB_YESNO) ==
        IDNO) {
        return 0;
    }
    String error;
    if (installWebView2Runtime(&error)) {
        brelo::WebView2Adapter::prepareEnvironment();
        return 1;
    }
    text = StringUtil::format(StringUtil::localize(String(U"WebView2_Runtime_Install_Failure_Message")),
                              error.c_str());
    MessageBoxW(nullptr, text.toWString().c_str(), caption.toWString().c_str(), MB_ICONERROR | MB_OK);
    return -1;
}

bool VeskPaintBreloApplication::installWebView2Runtime(String* errorMessage) {
    if (errorMessage == nullptr) {
        return false;
    }
    // The browser engine comes with the system's packages: there is no installer to run.
    *errorMessage = String(U"WebView2 Runtime installer file not found.");
    return false;
}

std::unique_ptr<brelo::BreloWindow> VeskPaintBreloApplication::createWindow(void* moduleInstance) {
    return std::make_unique<VeskPaintWindow>(static_cast<HINSTANCE>(moduleInstance));
}

void VeskPaintBreloApplication::addSdkInitializationListener(const brelo::Weak<SdkInitializationListener>& listener) {
    SdkInitializationListener* object = listener.get();
    if (object == nullptr) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(listenerLock);
    for (const auto& entry : listeners) {
        if (entry.get() == object) {
            return;
        }
    }
    listeners.push_back(listener);
}

void VeskPaintBreloApplication::removeSdkInitializationListener(
    const brelo::Weak<SdkInitializationListener>& listener) {
    SdkInitializationListener* object = listener.get();
    if (object == nullptr) {
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(listenerLock);
    auto found = std::find_if(listeners.begin(), listeners.end(),
                              [object](const auto& entry) { return entry.get() == object; });
    if (found != listeners.end()) {
        listeners.erase(found);
    }
}

void VeskPaintBreloApplication::notifySdkInitialized() {
    sdkInitialized.exchange(1);
    std::lock_guard<std::recursive_mutex> guard(listenerLock);
    const std::vector<brelo::Weak<SdkInitializationListener>> copy = listeners;
    for (const auto& entry : copy) {
        if (SdkInitializationListener* listener = entry.get()) {
            listener->onSdkInitialized(this);
        }
    }
}

void VeskPaintBreloApplication::initializeSdks() {
    notifySdkInitialized();
}

void VeskPaintBreloApplication::runLaunchSteps() {
    initializeSdks();
    launchCompleted.store(true);
    LogReporter::setStartupFinished(true);
    if (LogReporter* reporter = LogReporter::getInstance()) {
        reporter->sendPendingReports();
    }
}

void VeskPaintBreloApplication::completeLaunch() {
    runLaunchSteps();
}

bool VeskPaintBreloApplication::onMainWindowCreated() {
    if (!launchCompleted.load()) {
        return false;
    }
    runLaunchSteps();
    return true;
}

}  // namespace veskpaint
