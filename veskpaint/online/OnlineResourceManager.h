#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/net/HttpRequestEventListener.h"
#include "brelo/thread/ThreadObject.h"
#include "veskpaint/app/RemoteParameterListener.h"

namespace brelo {
class Lock;
}

namespace veskpaint {

class OnlineResourceManagerListener;
class RemoteParameterSource;

// The large data files that the service lists in the remote configuration (models, colour
// profiles, noise patterns): which are current, which are on disk, their downloads, and
// their deciphered content. The resource table is filled once by the manager's own threads
// and read from any thread; requests, downloads and their notifications run on the main
// thread.
class OnlineResourceManager : public brelo::HttpRequestEventListener,
                              public RemoteParameterListener,
                              public brelo::ThreadObject,
                              public brelo::WeakProvider {
public:
    enum OnlineResourceState : int32_t {
        NotDownloaded = 0,
        Downloading = 1,
        Ready = 2,
        // Never stored: the answer for a name that is not listed.
        Unknown = 3,
    };

    struct OnlineResourceInfo {
        std::string name;
        int32_t version = 0;
        int32_t state = NotDownloaded;
    };

    static constexpr char32_t kParameterKey[] = U"online_resource_info";
    static constexpr char32_t kDirectoryName[] = U"online_resources";
    static constexpr char32_t kTemporaryDirectoryName[] = U"tmp";
    static constexpr char32_t kNotListedMessage[] = U"Failed to initialize online resource info.";
    static constexpr char32_t kTemporaryDirectoryMessage[] = U"Failed to create temp directory.";
    static constexpr char32_t kDownloadFailedMessage[] = U"Failed to download resource file.";
    static constexpr int kInitialThreadId = 1;
    static constexpr int kUpdateThreadId = 2;
    static constexpr int32_t kRequestTimeout = 30000;
    // A resource list beyond this is not one the service sends: it is left unread.
    static constexpr size_t kMaxResourceInfoBytes = 4u * 1024 * 1024;
    static constexpr int kResourceKeyLength = 32;
    static constexpr int kLeadingBytes = 16;

    // The key seed comes from the service settings ("resource_key_seed").
    OnlineResourceManager();
    ~OnlineResourceManager() override;
    OnlineResourceManager(const OnlineResourceManager&) = delete;
    OnlineResourceManager& operator=(const OnlineResourceManager&) = delete;

    // The application's manager: the one made last that still exists.
    static OnlineResourceManager* getInstance();

    void startInitialization();
    void cancelInitialization();
    void onRemoteParametersUpdated(RemoteParameterSource* source) override;
    void* onThread(int threadId, void* parameter) override;

    bool getIsInitialized() const { return initialized.load(); }
    int getResourceState(const brelo::String& name);
    void requestResource(const brelo::String& name, const brelo::Weak<OnlineResourceManagerListener>& listener);
    void cancelResourceDownload(const brelo::String& name);
    void deleteResource(const brelo::String& name);
    // The deciphered content; empty when the resource is not ready or cannot be read.
    // Any thread.
    std::vector<uint8_t> loadResource(const brelo::String& name);
    std::vector<uint8_t> createResourceKey(const std::string& name, int version) const;
    // The key from a given Base64 seed; empty when the seed is not Base64 of 32 bytes.
    static std::vector<uint8_t> createResourceKey(const brelo::String& seed, const std::string& name, int version);
    // A deployment secret; without one no resource can be read.
    void setResourceKeySeed(const brelo::String& seed);

    // Runs what the initialisation threads run, on the calling thread.
    void initializeResourceInfo(RemoteParameterSource* source);
    bool parseResourceInfo(const std::string& text);

    brelo::String getResourceDirectoryPath() const;
    brelo::String getTemporaryDirectoryPath() const;
    static std::string makeFileName(const std::string& name, int version);
    // Name and version read back from a local file name, as the manager writes them.
    static void parseFileName(const std::string& fileName, std::string* name, int* version);
    // One plain file-name component: the resource name becomes part of a path.
    static bool isPlainFileName(const std::string& name);

    void onHttpBodyReceived(brelo::HttpRequest* request, int32_t status, brelo::ByteArrayOutputStream& headers,
                            brelo::OutputStream& body) override;
    void onHttpProgressUpdated(brelo::HttpRequest* request, int receivedBytes, int contentLength) override;
    void onHttpErrorOccurred(brelo::HttpRequest* request, int errorCode, const std::string& message) override;

private:
    enum class Outcome { Succeeded, Failed, Progress };

    void setState(const std::string& name, int32_t state);
    void notifyListeners(const std::string& name, Outcome outcome, const brelo::String& message, int percent);
    void forgetRequest(brelo::HttpRequest* request, const std::string& name);
    void deleteObsoleteFiles();
    void removeTemporaryDirectory();

    std::atomic<bool> initialized{false};
    std::string downloadPath;
    // Main thread only.
    std::unordered_map<brelo::HttpRequest*, std::string> requestNames;
    std::unordered_map<std::string, brelo::HttpRequest*> downloadingRequests;
    std::unordered_map<std::string, std::vector<brelo::Weak<OnlineResourceManagerListener>>> resourceListeners;
    // Guarded by tableLock, with downloadPath and obsoleteFileNames: the list threads fill
    // it while the main thread and feature threads read it.
    std::unordered_map<std::string, OnlineResourceInfo> resourceInfos;
    std::deque<brelo::String> obsoleteFileNames;
    std::unique_ptr<brelo::Lock> tableLock;
    // Running downloads write into the temporary folder, which a list thread would remove.
    std::atomic<int> runningDownloads{0};
    brelo::String resourceKeySeed;
};

}  // namespace veskpaint
