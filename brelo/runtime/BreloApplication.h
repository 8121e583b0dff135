#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"

namespace brelo {

class BreloWindow;
class Downloader;
class MemoryManager;
class NetworkManager;

// The one process-level object of a framework application: the main thread, the
// process-wide network state, memory manager and downloader, the application's identity
// and elevation, its main window and its windows' activation. The application derives
// its own class, replaces the identity and makes the window.
class BreloApplication : public Object {
public:
    static constexpr uint64_t kErrorFailedInitialize = 0x0001001000000000ULL;
    static constexpr uint64_t kErrorPlatform = 0x4001001000000000ULL;
    static constexpr int kActivationActive = 0;
    static constexpr int kActivationInactive = 1;
    static constexpr int kActivationHidden = 2;

    // Records the calling thread as the main thread and reads the identity; throws
    // Exception when the executable's identity cannot be read.
    BreloApplication();
    BreloApplication(const BreloApplication&) = delete;
    BreloApplication& operator=(const BreloApplication&) = delete;
    ~BreloApplication() override;

    static BreloApplication* getInstance();
    static bool hasInstance();
    static void setInstance(BreloApplication* application);

    virtual std::unique_ptr<BreloWindow> createWindow(void* moduleInstance) = 0;
    virtual void collectApplicationInformation();
    virtual const String& getProductName() const { return productName; }
    virtual const String& getDisplayName() const { return displayName; }
    virtual const String& getApplicationId() const { return applicationId; }
    virtual int32_t getVersionCode() const { return versionCode; }
    virtual const String& getVersionName() const { return versionName; }
    virtual const String& getFileVersion() const { return fileVersion; }
    virtual std::unique_ptr<BreloWindow> createMainWindow(void* moduleInstance);
    // kActivationActive, kActivationInactive or kActivationHidden.
    virtual int getActivationState();
    // Asks every window of the process to close, one after the other.
    virtual void closeAllWindows();

    uint32_t getMainThreadId() const { return mainThreadId; }
    bool getIsElevated() const { return elevated; }
    const String& getModulePath() const { return modulePath; }
    MemoryManager* getMemoryManager() const { return memoryManager.get(); }
    NetworkManager* getNetworkManager() const { return networkManager.get(); }
    Downloader* getDownloader() const { return downloader.get(); }

protected:
    void setDownloader(std::unique_ptr<Downloader> value);

    uint32_t mainThreadId = 0;
    bool elevated = false;
    String productName;
    String displayName;
    String applicationId;
    String versionName;
    int32_t versionCode = 0;
    String fileVersion;
    String modulePath;

private:
    void readElevation();

    std::unique_ptr<Downloader> downloader;
    std::unique_ptr<NetworkManager> networkManager;
    std::unique_ptr<MemoryManager> memoryManager;
};

}  // namespace brelo
