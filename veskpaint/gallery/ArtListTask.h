#pragma once

#include <atomic>
#include <cstdint>

#include "brelo/io/File.h"
#include "brelo/thread/ThreadObject.h"

namespace veskpaint {

class ArtListTaskEventListener;
class ArtListTaskSite;
class ArtTool;

// One piece of longer gallery work, done on a worker thread of its own. The state word is written
// by the worker and by cancel, and read from any thread; the start and the end reports reach the
// listener on the main thread.
class ArtListTask : public brelo::ThreadObject {
public:
    enum State : int32_t {
        kStateNotStarted = 0,
        kStateRunning = 1,
        kStateFinished = 2,
        kStateEndedByTask = 3,
        kStateCancelRequested = 4,
        kStateCancelled = 5,
    };

    enum Type : int32_t {
        kTypeRemove = 0,
        kTypeCheckRemovedArt = 1,
        kTypeAutomaticRestore = 2,
        kTypeDuplicate = 3,
        kTypeCheckThumbnail = 4,
        kTypeAutomaticImport = 5,
        kTypeStorageChange = 6,
        kTypeMigration = 10,
        kTypeCloudSynchronize = 11,
        kTypeImageExport = 13,
        kTypeMove = 14,
        kTypeBrushPatternUpload = 15,
    };

    ArtListTask();
    // Waits for the worker; a task is deleted only after its end report.
    ~ArtListTask() override;

    virtual int32_t getTaskType() const = 0;

    int32_t getState() const { return state.load(std::memory_order_acquire); }
    // Starts the worker only in state 0, with an art store and a site that still shows the task's
    // directory; otherwise the task stays unstarted and may be tried again.
    void start();
    // Acts only while running: asks the worker to stop, waits for it, and reports the termination
    // unless the work ended first.
    void cancel();

    void setOwner(void* value) { owner = value; }
    void* getOwner() const { return owner; }
    void setArtTool(ArtTool* value) { artTool = value; }
    ArtTool* getArtTool() const { return artTool; }
    void setSite(ArtListTaskSite* value) { site = value; }
    ArtListTaskSite* getSite() const { return site; }
    void setDirectory(const brelo::File& value) { directory = value; }
    const brelo::File& getDirectory() const { return directory; }
    void setListener(ArtListTaskEventListener* value) { listener = value; }
    // An upload the user asked for shows a blocking progress window; background clean-ups keep it.
    void setShowsBlockingProgress(bool value) { showsBlockingProgress = value; }
    bool isShowingBlockingProgress() const { return showsBlockingProgress; }

protected:
    // The work, on the worker thread. True when it is done, false when the task ends itself
    // (nothing to do, or a failure it has reported). Long work polls isCancelRequested.
    virtual bool run() = 0;
    // Main thread, when cancel begins: closes what the task shows of its own.
    virtual void onCancelRequested() {}
    bool isCancelRequested() const { return getState() == kStateCancelRequested; }

    void* onThread(int threadId, void* parameter) override;
    void onThreadFinished(int threadId, void* result) override;

private:
    void report();

    std::atomic<int32_t> state{kStateNotStarted};
    bool reported = false;
    void* owner = nullptr;
    ArtTool* artTool = nullptr;
    ArtListTaskSite* site = nullptr;
    brelo::File directory;
    ArtListTaskEventListener* listener = nullptr;
    bool showsBlockingProgress = false;
};

}  // namespace veskpaint
