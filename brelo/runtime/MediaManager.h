#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/media/SaveImageThreadEventListener.h"
#include "brelo/permission/PermissionManagerListener.h"
#include "brelo/platform/win32/WindowProcedureListener.h"
#include "brelo/runtime/MediaLibraryEventListener.h"
#include "brelo/thread/TaskObject.h"

namespace brelo {

class BreloWaitIndicatorScope;
class ColorSpaceTransform;
class DataInputStream;
class DataOutputStream;
class Lock;
class MediaManagerListener;
class PermissionManager;
class SaveImageThread;
class Win32Window;

enum class MediaRequestType : int32_t {
    SaveImage = 0,
    SaveFile = 1,
    RegisterFile = 2,
};

// The result codes sent to the requesters; 3 is not used.
enum class MediaLibraryResult : int32_t {
    Success = 0,
    PermissionUnavailable = 1,
    PermissionDenied = 2,
    Failed = 4,
    Canceled = 5,
};

// One pending request of the media manager.
struct MediaRequest {
    explicit MediaRequest(MediaRequestType type);
    MediaRequest(const MediaRequest&) = delete;
    MediaRequest& operator=(const MediaRequest&) = delete;
    // Stops a save thread that has not reported its end yet, without telling anyone.
    ~MediaRequest();

    // Started here and not yet reported as finished.
    bool hasLiveThread() const;

    void writeState(DataOutputStream* out) const;
    // Reads the record after the id it is registered under, thread state included.
    static std::unique_ptr<MediaRequest> readState(DataInputStream* in);

    MediaRequestType type;
    int32_t requestId = 0;
    Weak<MediaLibraryEventListener> listener;
    String fileName;
    int32_t format = 0;
    int16_t dpi = 0;
    float quality = 1.0f;
    String path;
    String mimeType;
    bool awaitingPermission = false;
    // Set for a thread started here; a restored thread never runs and never reports.
    bool threadStarted = false;
    std::unique_ptr<SaveImageThread> thread;
    std::unique_ptr<BreloWaitIndicatorScope> waitScope;
};

// A Save dialog posted to the window and not yet shown.
struct SaveDialogRequest {
    int32_t requestId = 0;
    String path;
    String mimeType;
};

// An answer on its way to the main thread.
struct MediaResultRecord {
    int32_t requestId = 0;
    int32_t result = 0;
    bool succeeded = false;
    String message;
};

// Puts images and files into the user's media library for the application: an image is
// written to a temporary file by an image-save thread, a file is placed after the
// permission check through the Save dialog, and a registration is answered as this
// platform allows. Every request is answered at most once, on the main thread.
class MediaManager : public Object,
                     public TaskObject,
                     public PermissionManagerListener,
                     public SaveImageThreadEventListener,
                     public WindowProcedureListener {
public:
    static constexpr const char32_t* kLockName = U"MediaManagerMapLock";
    static constexpr int kMediaLibraryPermission = 2;
    static constexpr int kPermissionUnavailable = 0;
    static constexpr int kPermissionAsk = 1;
    static constexpr int kPermissionAskAgain = 2;
    static constexpr int kPermissionDeniedStatus = 2;
    static constexpr int kTaskSaveResult = 101;
    static constexpr int kTaskRegisterResult = 102;
    static constexpr int kTaskDeleteThread = -1;
    static constexpr const char32_t* kRegisterUnsupportedMessage = U"Windows does not support this operation.";
    static constexpr const char32_t* kFileNotFoundKey = U"Brelo_Error_File_Not_Found";
    static constexpr const char32_t* kCanceledKey = U"Brelo_Error_General_Canceled";
    static constexpr const char32_t* kNoWindowKey = U"Brelo_Error_General_Invalid_State";

    MediaManager();
    MediaManager(const MediaManager&) = delete;
    MediaManager& operator=(const MediaManager&) = delete;
    ~MediaManager() override;

    void setMediaManagerListener(MediaManagerListener* listener) { mediaManagerListener = listener; }
    MediaManagerListener* getMediaManagerListener() const { return mediaManagerListener; }
    void setPermissionManager(PermissionManager* manager);
    // The owner of the Save dialog and target of the posted dialog messages; null clears it.
    void setWindow(Win32Window* newWindow);
    Win32Window* getWindow() const;
    PermissionManager* getPermissionManager() const { return permissionManager; }

    int32_t createRequestId();
    void saveImage(int32_t requestId, std::unique_ptr<PlainImageInner<1>>& image, const String& fileName,
                   int32_t format, std::unique_ptr<BreloWaitIndicatorScope>& waitScope,
                   Weak<MediaLibraryEventListener> listener, int16_t dpi, float quality, int32_t pixelFormat,
                   std::unique_ptr<ColorSpaceTransform>& transform, std::vector<uint8_t>& iccProfile,
                   String& layerName);
    void saveFile(int32_t requestId, const String& path, const String& mimeType,
                  std::unique_ptr<BreloWaitIndicatorScope>& waitScope, Weak<MediaLibraryEventListener> listener);
    void registerFile(int32_t requestId, const String& path, const String& mimeType,
                      Weak<MediaLibraryEventListener> listener);
    void setRequestListener(int32_t requestId, Weak<MediaLibraryEventListener> listener);
    void cancelSaveImage(int32_t requestId);
    // Requests that wait for a permission answer stay pending.
    void cancelAllRequests();
    bool isRequestPending(int32_t requestId);
    void saveState(DataOutputStream* out);
    // All or nothing: a damaged state throws and changes nothing.
    void restoreState(DataInputStream* in);

    void runTask(int what, void* parameter) override;
    void onPermissionResult(PermissionManager* manager, int requestId, int permissionType, bool completed,
                            int status) override;
    void onSaveImageThreadSucceeded(SaveImageThread* thread, const String& path) override;
    void onSaveImageThreadFailed(SaveImageThread* thread, const String& message) override;
    void onSaveImageThreadCanceled(SaveImageThread* thread) override;
    bool onWindowProcedureReceiveMessage(Win32Window* window, int messageId, void* parameter) override;

private:
    using RequestMap = std::unordered_map<int32_t, std::unique_ptr<MediaRequest>>;

    MediaRequest* findRequest(int32_t requestId) const;
    std::unique_ptr<MediaRequest> takeRequest(int32_t requestId);
    std::vector<int32_t> snapshotRequestIds() const;
    void notifySaveResult(int32_t requestId, MediaLibraryResult result, const String& message);
    void notifyRegisterResult(int32_t requestId, bool succeeded, const String& message);
    void dispatchResult(int what, std::unique_ptr<MediaResultRecord> record);
    void finishImageSave(int32_t requestId, MediaLibraryResult result, const String& message, bool keepThread);
    void placeFile(MediaRequest* request, const String& path, const String& mimeType);
    // Answers a SaveImage or SaveFile request by its own route.
    void answerPlacement(MediaRequest* request, MediaLibraryResult result, const String& message, bool keepThread);
    void postSaveDialog(int32_t requestId, const String& path, const String& mimeType);
    void showSaveDialog(const SaveDialogRequest& request);
    // Puts a copy of source at destination; an item already there is replaced only once
    // the copy is complete, so a failed copy loses nothing.
    static void placeCopy(const String& source, const String& destination);
    static bool isUsableSourceFile(const String& path);

    MediaManagerListener* mediaManagerListener = nullptr;
    PermissionManager* permissionManager = nullptr;
    std::unique_ptr<Lock> lock;
    RequestMap requests;
    String permissionDeniedMessage;
    String permissionUnavailableMessage;
    int32_t pendingPermissionRequestId = 0;
    int32_t lastRequestId = 0;
    // Weak: the window may go before the engine tells this manager.
    Weak<Win32Window> window;
    std::unordered_map<int32_t, std::unique_ptr<SaveDialogRequest>> saveDialogRequests;
    std::unordered_map<MediaResultRecord*, std::unique_ptr<MediaResultRecord>> dispatchedResults;
};

}  // namespace brelo
