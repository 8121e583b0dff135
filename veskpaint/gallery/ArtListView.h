#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/image/Color.h"
#include "brelo/io/File.h"
#include "brelo/ui/view/View.h"
#include "veskpaint/gallery/ArtCanvasOpener.h"
#include "veskpaint/gallery/ArtCanvasOpenerListener.h"
#include "veskpaint/gallery/ArtListTaskEventListener.h"
#include "veskpaint/gallery/ArtListTaskQueue.h"
#include "veskpaint/gallery/ArtListTaskSite.h"
#include "veskpaint/gallery/ArtListViewState.h"
#include "veskpaint/gallery/ArtToolListener.h"

namespace veskpaint {

class ArtEditScreenFactory;
class ArtInfoSubChunk;
class ArtTool;
struct ArtOpenRequest;

// The gallery screen: the artworks and folders of the current storage, the gallery's background
// work and the way to the editing screen. The screen above it in the layers (the editing screen)
// is reached only through the ArtEditScreenFactory the application gives it.
class ArtListView : public brelo::View,
                    public ArtListTaskEventListener,
                    public ArtListTaskSite,
                    public ArtCanvasOpenerListener,
                    public ArtToolListener {
public:
    static constexpr char32_t kSavedViewNamePrefix[] = U"ArtList";
    static const brelo::Color kBackgroundColor;

    // initialFolderKind 1 shows the downloads folder first, any other value the top folder.
    explicit ArtListView(int32_t initialFolderKind);
    ~ArtListView() override;

    // The application's art store and editing-screen factory; both outlive the screen.
    void setArtTool(ArtTool* value);
    ArtTool* getArtTool() const { return artTool; }
    void setEditScreenFactory(ArtEditScreenFactory* factory);

    const brelo::File& getCurrentFolder() const { return currentFolder; }
    // "ArtList1" while the screen shows the downloads folder or below, else "ArtList0".
    brelo::String getSavedViewName() const;
    // The digit of a saved name that starts with "ArtList", or -1 for other names.
    static int32_t getFolderKindFromSavedViewName(const brelo::String& name);

    // ---- Tasks ----
    void addTask(std::unique_ptr<ArtListTask> task);
    // Active, in the foreground, no change of screen asked for, and the engine's current screen.
    bool canStartTask() const;
    void startNextTask() { taskQueue.startNextTask(); }
    void removeTask(ArtListTask* task) { taskQueue.removeTask(task); }
    void cancelBackgroundTasks() { taskQueue.cancelBackgroundTasks(); }
    ArtListTaskQueue& getTaskQueue() { return taskQueue; }

    // ---- The editing screen ----
    bool startCanvasView(ArtOpenRequest request);
    // An existing artwork in mode (0 edit, 1 play, 2 upload, 3 restore, 4 save).
    bool openArt(int32_t mode, std::shared_ptr<ArtInfoSubChunk> art, std::unique_ptr<brelo::Object> viewData,
                 int32_t playPosition, uint8_t flag);
    ArtCanvasOpener& getCanvasOpener() { return canvasOpener; }
    // Asks the engine for another screen; the running task stops first.
    void requestViewChange();
    bool isViewChangeRequested() const { return viewChangeRequested; }

    // ---- Life cycle ----
    void onAttached() override;
    void onDetached() override;
    void onEnteredForeground() override;
    void onEnteredBackground() override;
    void saveState(brelo::DataOutputStream* out) override;
    void onStateRestored(brelo::DataInputStream* in) override;
    bool isThumbnailCheckResult() const { return state.thumbnailCheckResult; }
    int32_t getPendingPermissionRequest() const { return state.pendingPermissionRequest; }

    // ---- Notices ----
    brelo::String getLastOpenError() const { return lastOpenError; }
    void onArtToolFileListWillChange() override;
    void onArtOpeningStarted() override;
    void onArtOpeningFailed(const brelo::String& message) override;
    brelo::File getShownFolder() const override { return currentFolder; }
    void finishAnimations() override {}

    bool canSaveWindow(brelo::ViewWindow* window) override { return false; }
    brelo::String getWindowClassName(brelo::ViewWindow* window) override { return brelo::String(); }
    std::unique_ptr<brelo::ViewWindow> createWindow(const brelo::String& className) override { return nullptr; }
    brelo::Color getClearColor() const override { return kBackgroundColor; }
    std::unique_ptr<brelo::ViewData> createViewData(int type) override { return nullptr; }

private:
    bool folderExists(const brelo::File& folder) const;

    ArtTool* artTool = nullptr;
    brelo::File currentFolder;
    ArtListViewState state;
    ArtListTaskQueue taskQueue;
    ArtCanvasOpener canvasOpener;
    bool active = false;
    bool viewChangeRequested = false;
    brelo::String lastOpenError;
};

}  // namespace veskpaint
