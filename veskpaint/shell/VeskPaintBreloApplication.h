#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/runtime/BreloApplication.h"
#include "compat/win32/Types.h"
#include "veskpaint/app/ApplicationServices.h"

namespace veskpaint {

class ColorSpaceManager;
class EventManager;
class InitialConfiguration;
class OnlineResourceManager;
class RemoteParameterBridge;
class SdkInitializationListener;

// The application object: the application's identity, the arguments of the start, the
// hand-over of a second start's arguments to the running instance, the browser runtime
// check and the launch state. The application-wide services of later parts of the
// application get their slots with them; until then their accessors give null.
class VeskPaintBreloApplication : public brelo::BreloApplication, public ApplicationServices {
public:
    static constexpr char16_t kInstallerName[] = u"MicrosoftEdgeWebview2Setup.exe";

    ~VeskPaintBreloApplication() override;

    static std::unique_ptr<VeskPaintBreloApplication> makeInstance();
    // Nothing when another instance took the arguments (exit code 0), when the browser
    // runtime is missing and its installation was declined (0) or failed (1).
    static std::unique_ptr<VeskPaintBreloApplication> create(const char16_t* commandLine, int* exitCode);
    // True when a running instance's window was found, given the arguments (when there are
    // any) and brought to the front.
    static bool activateRunningInstance(const char16_t* commandLine, std::vector<brelo::String>* arguments);
    static void parseCommandLineArguments(const char16_t* commandLine, std::vector<brelo::String>* arguments);
    // 1 may start, 0 the user declined the installation, -1 it failed.
    static int prepareWebView2Runtime();
    static bool installWebView2Runtime(brelo::String* errorMessage);

    std::unique_ptr<brelo::BreloWindow> createWindow(void* moduleInstance) override;
    void collectApplicationInformation() override;

    void addSdkInitializationListener(const brelo::Weak<SdkInitializationListener>& listener);
    void removeSdkInitializationListener(const brelo::Weak<SdkInitializationListener>& listener);
    void notifySdkInitialized();
    void initializeSdks();
    void completeLaunch();
    bool onMainWindowCreated();
    bool isLaunchCompleted() const { return launchCompleted.load(); }
    bool isSdkInitialized() const { return sdkInitialized.load() != 0; }
    const std::vector<brelo::String>& getCommandLineArguments() const { return commandLineArguments; }
    InitialConfiguration* getInitialConfiguration() const { return initialConfiguration.get(); }
    EventManager* getEventManager() const { return eventManager.get(); }
    // The start screen's first fetch of the initial configuration with the installation's
    // properties.
    void requestInitialConfiguration();

    ArtTool* getArtTool() const override { return nullptr; }
    ShareTool* getShareTool() const override { return nullptr; }
    VeskPaintDownloader* getDownloader() const override { return nullptr; }
    OnlineResourceManager* getOnlineResourceManager() const { return onlineResourceManager.get(); }
    ColorSpaceManager* getColorSpaceManager() const { return colorSpaceManager.get(); }

protected:
    VeskPaintBreloApplication();

private:
    void runLaunchSteps();

    std::atomic<bool> launchCompleted{false};
    std::recursive_mutex listenerLock;
    std::vector<brelo::Weak<SdkInitializationListener>> listeners;
    std::vector<brelo::String> commandLineArguments;
    std::atomic<int> sdkInitialized{0};
    // Created in this order and destroyed in the reverse one.
    std::unique_ptr<InitialConfiguration> initialConfiguration;
    // The online services read the initial configuration through it.
    std::unique_ptr<RemoteParameterBridge> remoteParameterBridge;
    std::unique_ptr<OnlineResourceManager> onlineResourceManager;
    // Made after the resource manager, whose resources it reads, and destroyed before it.
    std::unique_ptr<ColorSpaceManager> colorSpaceManager;
    std::unique_ptr<EventManager> eventManager;
};

}  // namespace veskpaint
