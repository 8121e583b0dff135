#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/Weak.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/io/File.h"
#include "brelo/net/HttpRequestEventListener.h"
#include "brelo/net/HttpWindow.h"
#include "brelo/thread/TaskObject.h"

namespace brelo {

class CookieManager;
class DownloadTask;
class DownloaderListener;
class Lock;
class Url;
class WebViewCookieManager;

// One notification on its way to the window's thread.
struct DownloadEventData {
    int32_t taskId = 0;
    int32_t type = 0;
    // Received and total bytes for progress; the data length for a data completion.
    int64_t received = 0;
    int64_t total = 0;
    File file;
    const uint8_t* data = nullptr;
    std::unique_ptr<uint8_t[]> ownedData;
    String message;
};

// Runs queued downloads one at a time for one window, carrying the window's browser
// cookies, and tells its listeners on the window's thread.
class Downloader : public Object,
                   public WeakProvider,
                   public HttpRequestEventListener,
                   public TaskObject,
                   public HttpWindowProcedureListener {
public:
    static constexpr uint64_t kInvalidState = 0x0001000200000000ULL;
    static constexpr int kEventStarted = 100;
    static constexpr int kEventProgress = 101;
    static constexpr int kEventPaused = 102;
    static constexpr int kEventResumed = 103;
    static constexpr int kEventCompleted = 104;
    static constexpr int kEventFailed = 105;
    static constexpr int kEventCancelled = 106;

    using HeaderMap = std::unordered_map<std::string, std::string>;

    Downloader();
    ~Downloader() override;

    virtual bool canStartDownload();
    virtual std::unique_ptr<HttpRequest> createRequest(DownloadTask* task);
    virtual void cancelCurrentDownload();
    virtual void cancelCurrentDownload(bool startNext);
    virtual void onListenerAdded(DownloaderListener* listener) {}
    virtual void onListenerRemoved(DownloaderListener* listener) {}
    virtual void onTaskStarted(DownloadTask* task) {}
    virtual void onTaskProgress(DownloadTask* task, int64_t received, int64_t total) {}
    virtual void onTaskPaused(DownloadTask* task) {}
    virtual void onTaskResumed(DownloadTask* task) {}
    virtual bool onTaskDataDownloaded(DownloadTask* task, const uint8_t* data, int size, String* errorMessage) {
        return true;
    }
    virtual bool onTaskFileDownloaded(DownloadTask* task, const File& file, File* resultFile, String* errorMessage) {
        return true;
    }
    virtual void onTaskFailed(DownloadTask* task, const String& message) {}
    virtual void onTaskCancelled(DownloadTask* task) {}
    virtual Weak<HttpWindow> getWindow();
    virtual void setWindow(Weak<HttpWindow> newWindow);
    virtual int addDownload(Url url, File destination, Url referrer, String userAgent, HeaderMap headers,
                            Weak<CookieManager> cookieManager, int type);
    virtual int addDownload(Url url, Url referrer, String userAgent, HeaderMap headers,
                            Weak<CookieManager> cookieManager, int type);
    virtual void cancelDownload(int taskId);
    virtual void cancelAllDownloads();

    void onHttpBodyReceived(HttpRequest* request, int32_t status, ByteArrayOutputStream& headers,
                            OutputStream& body) override;
    void onHttpProgressUpdated(HttpRequest* request, int receivedBytes, int contentLength) override;
    void onHttpErrorOccurred(HttpRequest* request, int errorCode, const std::string& message) override;
    void runTask(int what, void* parameter) override;
    bool onWindowProcedureReceiveMessage(HttpWindow* window, int messageId, void* parameter) override;

    int addTask(std::unique_ptr<DownloadTask> task);
    void startDownload();
    void pause();
    void resume();
    void addListener(DownloaderListener* listener);
    void removeListener(DownloaderListener* listener);
    int getTaskCount();
    int getTaskCount(int type);
    bool isDownloading();
    bool isPaused();

    WebViewCookieManager* getCookieManager() const { return cookieManager.get(); }

protected:
    void setDefaultUserAgent(const String& agent) { defaultUserAgent = agent; }

private:
    void startNextDownload(bool resumed);
    void failStart(bool resumed, const String& message);
    File moveDownloadedFile(DownloadTask* task, HttpRequest* request);
    void abortCurrentRequest();
    void disposeRequest();
    void finishTask(std::unique_ptr<DownloadTask> task);
    void notify(int event, DownloadEventData& data);
    void dispatchEvent(int event, const DownloadEventData& data);
    void postEvent(int event, std::unique_ptr<DownloadEventData> data);
    void detachWindow(HttpWindow* current);
    DownloadEventData eventOf(const DownloadTask* task) const;

    std::vector<DownloaderListener*> listeners;
    std::unique_ptr<Lock> listenerLock;
    std::deque<std::unique_ptr<DownloadTask>> queue;
    bool paused = false;
    DownloadTask* currentTask = nullptr;
    int32_t lastTaskId = 0;
    std::unique_ptr<Lock> queueLock;
    HttpRequest* currentRequest = nullptr;
    std::unique_ptr<WebViewCookieManager> cookieManager;
    String defaultUserAgent;
    std::mutex windowMutex;
    Weak<HttpWindow> window;
    // The attached window's thread, 0 without a window: read where taking the window's
    // own lock could stand against the window's dispatch of posted work.
    std::atomic<uint32_t> windowThreadId{0};
    std::mutex postsMutex;
    std::unordered_map<int, int> pendingPosts;
};

}  // namespace brelo
