#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/thread/ThreadObject.h"
#include "veskpaint/title/MigrateToUserProfileTaskListener.h"

namespace brelo {
class Lock;
class View;
class WaitIndicatorWindow;
}  // namespace brelo

namespace veskpaint {

// Moves the application's folder of artworks from the user's documents folder, where older
// versions kept it, to the user's home folder, once, on a worker thread under a wait
// indicator. On one volume the move is a rename. Across volumes the folder is copied into a
// temporary folder beside the new place, which is renamed to the new folder only once the
// copy is complete; the move is recorded in the settings, and only then is the old folder
// deleted. An interrupted or failed move therefore leaves every artwork in one folder: the
// old one while the move is not recorded, the new one once it is.
class MigrateToUserProfileTask : public brelo::ThreadObject, public MigrateToUserProfileTaskListener {
public:
    static constexpr int kThreadId = 100;
    static constexpr char32_t kThreadName[] = U"MoveDocsThread";
    // The settings' "migrationFlag" bit of a recorded move.
    static constexpr uint32_t kMigrationDoneFlag = 0x10;
    // Room kept free on the new volume beyond the folder's size.
    static constexpr int64_t kSpaceMargin = 100000000;
    // Appended to the new folder's name for the copy in progress.
    static constexpr char32_t kCopySuffix[] = U".moving";
    static constexpr char32_t kDrawingFileExtension[] = U".zef";

    // A null view shows no wait indicator.
    explicit MigrateToUserProfileTask(brelo::View* view);
    ~MigrateToUserProfileTask() override;

    void setListener(MigrateToUserProfileTaskListener* value) { listener = value; }
    // Nothing while this task's move runs.
    void start();
    void* onThread(int threadId, void* parameter) override;
    void onThreadFinished(int threadId, void* result) override;
    const brelo::String& getErrorMessage() const { return errorMessage; }

    // Whether nothing is left to move: recorded, failed in this process, or nothing there
    // (which it then records).
    static bool isMigrationFinished();
    static bool isMigrationRunning();
    static bool isMigrationNeeded();
    static bool hasMigrationFailed();
    // Forgets a failure of this process.
    static void resetFailureForTesting();

    // The move itself on the calling thread, from the documents folder to the home folder;
    // empty when it succeeded (or there was nothing to do), else the failure text.
    static brelo::String moveDocumentsFolder();
    // Called with a rising count at every step that changes the disk: each file or folder
    // copied or removed, each rename and the record. Tests stop the process there, or make
    // a copy step fail with the errno returned (0 lets it pass).
    static void setStepObserverForTesting(std::function<int(int step)> observer);

private:
    brelo::View* view = nullptr;
    brelo::Weak<brelo::WaitIndicatorWindow> waitIndicator;
    brelo::String errorMessage;
    MigrateToUserProfileTaskListener* listener = nullptr;
    std::unique_ptr<brelo::Lock> lock;
};

}  // namespace veskpaint
