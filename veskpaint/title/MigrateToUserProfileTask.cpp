#include "veskpaint/title/MigrateToUserProfileTask.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/FileSystem.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/window/WaitIndicatorWindow.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/FileError.h"
#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint {

using brelo::String;
namespace fs = std::filesystem;

namespace {

std::atomic<bool> migrationRunning{false};
std::atomic<bool> migrationNeeded{false};
std::atomic<bool> migrationFailed{false};

std::mutex& observerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<int(int)>& stepObserver() {
    static std::function<int(int)> observer;
    return observer;
}

std::atomic<int> stepCount{0};

// The observer's errno for a copy step that is to fail, else 0.
int step() {
    std::function<int(int)> observer;
    {
        std::lock_guard<std::mutex> guard(observerMutex());
        observer = stepObserver();
    }
    const int count = stepCount.fetch_add(1) + 1;
    return observer ? observer(count) : 0;
}

String errorText(int error) {
    return brelo::ErrorUtil::getStringFromWin32Error(compat::win32::win32ErrorFromErrno(error));
}

fs::path toPath(const String& path) {
    return fs::path(path.toUtf8());
}

void recordCompletion() {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    configuration->setMigrationFlag(MigrateToUserProfileTask::kMigrationDoneFlag, true);
    configuration->save(false);
    step();
}

bool isDrawingFileName(const std::string& name) {
    static const std::string extension = String(MigrateToUserProfileTask::kDrawingFileExtension).toUtf8();
    return name.size() >= extension.size() &&
           name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

bool hasItems(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator items(folder, error);
    return !error && items != fs::directory_iterator();
}

// Everything below the folder, without following links; 0 for what cannot be read.
int64_t totalSize(const fs::path& folder) {
    int64_t total = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError) && !it->is_symlink(sizeError)) {
            const uintmax_t size = it->file_size(sizeError);
            if (!sizeError) {
                total += static_cast<int64_t>(size);
            }
        }
    }
    return total;
}

// Copies the tree item by item; the errno of the first failure, else 0.
int copyTree(const fs::path& source, const fs::path& target) {
    std::error_code error;
    if (!fs::create_directory(target, error) && error) {
        return error.value();
    }
    if (const int injected = step()) {
        return injected;
    }
    fs::directory_iterator items(source, error);
    if (error) {
        return error.value();
    }
    for (const fs::directory_entry& item : items) {
        const fs::path destination = target / item.path().filename();
        const fs::file_status status = item.symlink_status(error);
        if (error) {
            return error.value();
        }
        if (fs::is_symlink(status)) {
            fs::copy_symlink(item.path(), destination, error);
        } else if (fs::is_directory(status)) {
            if (const int failed = copyTree(item.path(), destination)) {
                return failed;
            }
            continue;
        } else if (fs::is_regular_file(status)) {
            fs::copy_file(item.path(), destination, fs::copy_options::none, error);
        } else {
            // Sockets, pipes and devices are no part of anyone's artworks.
            continue;
        }
        if (error) {
            return error.value();
        }
        if (const int injected = step()) {
            return injected;
        }
    }
    return 0;
}

// Removes the tree item by item; failures are left where they are.
void removeTree(const fs::path& folder) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder, error);
    if (error) {
        return;
    }
    if (fs::is_directory(status)) {
        std::vector<fs::path> items;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            items.push_back(it->path());
        }
        for (const fs::path& item : items) {
            removeTree(item);
        }
    }
    if (fs::remove(folder, error)) {
        step();
    }
}

// The copy reaches the disk before it becomes the new folder and before the old one goes.
void flushFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::syncfs(descriptor);
        ::close(descriptor);
    }
}

String timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return brelo::StringUtil::format(String(U"%1$d%2$02d%3$02d%4$02d%5$02d%6$02d"), local.tm_year + 1900,
                                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

String moveFailure(int error) {
    return String(U"Failed to move 'veskPaint' folder. (") + String::fromInt(error) + U")";
}

}  // namespace

MigrateToUserProfileTask::MigrateToUserProfileTask(brelo::View* view)
    : view(view), lock(std::make_unique<brelo::Lock>(true, String(U"MigrationLock"))) {
    migrationNeeded.exchange(!isMigrationFinished());
}

MigrateToUserProfileTask::~MigrateToUserProfileTask() {
    if (brelo::ThreadManager::isInitialized() &&
        brelo::ThreadManager::getInstance()->isThreadRunning(this, kThreadId)) {
        // The move does not stop half-way: this waits for its end.
        brelo::ThreadManager::getInstance()->waitThread(this, kThreadId, true);
    }
    brelo::WaitIndicatorWindow::closeAndRelease(waitIndicator);
}

void MigrateToUserProfileTask::start() {
    if (brelo::ThreadManager::getInstance()->isThreadRunning(this, kThreadId)) {
        return;
    }
    if (view != nullptr) {
        waitIndicator = brelo::WaitIndicatorWindow::show(view, true);
        if (brelo::WaitIndicatorWindow* indicator = waitIndicator.get()) {
            indicator->setMessage(brelo::StringUtil::localize(String(U"Updating")));
            indicator->setIsShowMessage(true);
        }
    }
    errorMessage.clear();
    brelo::ThreadManager::startThread(this, kThreadId, String(kThreadName), nullptr);
}

void* MigrateToUserProfileTask::onThread(int threadId, void* parameter) {
    brelo::LockScope hold(lock.get());
    if (ConfigurationChunk::getConfigurationChunk()->isMigrationFlagSet(kMigrationDoneFlag) ||
        migrationRunning.exchange(true)) {
        return nullptr;
    }
    String failure;
    try {
        failure = moveDocumentsFolder();
    } catch (const brelo::Exception& error) {
        // A volume or the settings that cannot be read: reported, not taken for a move.
        failure = brelo::ErrorUtil::getExceptionMessage(error);
    }
    if (!failure.empty()) {
        errorMessage = failure;
        migrationFailed.store(true);
    }
    return nullptr;
}

void MigrateToUserProfileTask::onThreadFinished(int threadId, void* result) {
    migrationRunning.exchange(false);
    brelo::WaitIndicatorWindow::closeAndReset(waitIndicator);
    if (listener == nullptr) {
        return;
    }
    if (migrationFailed.load()) {
        listener->onMigrateToUserProfileTaskFailed(this, errorMessage);
    } else {
        listener->onMigrateToUserProfileTaskFinished(this);
    }
}

bool MigrateToUserProfileTask::isMigrationFinished() {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    if (migrationFailed.load() || configuration->isMigrationFlagSet(kMigrationDoneFlag)) {
        return true;
    }
    // Without the application's folder name both places would be the documents and home
    // folders themselves: nothing of the application's own is there to move.
    if (brelo::FileSystem::getProductFolderName().empty()) {
        return true;
    }
    const String oldPath = brelo::FileSystem::getDocumentsDirectoryPath();
    std::error_code error;
    if (oldPath.empty() || !fs::exists(toPath(oldPath), error)) {
        recordCompletion();
        return true;
    }
    const fs::path oldFolder = toPath(oldPath);
    for (fs::directory_iterator it(oldFolder, error), end; !error && it != end; it.increment(error)) {
        if (isDrawingFileName(it->path().filename().string())) {
            return false;
        }
    }
    // Unfinished edits wait there too, whatever they hold.
    if (fs::exists(oldFolder / ".sessions", error)) {
        return false;
    }
    if (!hasItems(oldFolder / ".thumbs") && fs::exists(toPath(brelo::FileSystem::getUserDirectoryPath(0)), error)) {
        recordCompletion();
        return true;
    }
    return false;
}

bool MigrateToUserProfileTask::isMigrationRunning() {
    return migrationRunning.load();
}

bool MigrateToUserProfileTask::isMigrationNeeded() {
    return migrationNeeded.load();
}

bool MigrateToUserProfileTask::hasMigrationFailed() {
    return migrationFailed.load();
}

void MigrateToUserProfileTask::resetFailureForTesting() {
    migrationFailed.store(false);
    migrationNeeded.store(false);
}

void MigrateToUserProfileTask::setStepObserverForTesting(std::function<int(int step)> observer) {
    std::lock_guard<std::mutex> guard(observerMutex());
    stepObserver() = std::move(observer);
    stepCount.store(0);
}

String MigrateToUserProfileTask::moveDocumentsFolder() {
    if (ConfigurationChunk::getConfigurationChunk()->isMigrationFlagSet(kMigrationDoneFlag)) {
        return String();
    }
    if (brelo::FileSystem::getProductFolderName().empty()) {
        return String();
    }
    const String oldPath = brelo::FileSystem::getDocumentsDirectoryPath();
    if (oldPath.empty()) {
        recordCompletion();
        return String();
    }
    const String newPath = brelo::FileSystem::getUserDirectoryPath(0);
    const fs::path oldFolder = toPath(oldPath);
    const fs::path newFolder = toPath(newPath);
    const fs::path profile = newFolder.parent_path();

    // The old folder as it really lies: a link to elsewhere is followed.
    struct stat status {};
    if (::stat(oldFolder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        const int failed = errno != 0 ? errno : ENOTDIR;
        return String(U"Failed to open the handle of 'veskPaint' folder. ") + errorText(failed);
    }
    char resolved[PATH_MAX];
    if (::realpath(oldFolder.c_str(), resolved) == nullptr) {
        return String(U"Failed to get information on 'veskPaint' folder. ") + errorText(errno);
    }
    const fs::path finalFolder(resolved);
    if (finalFolder == newFolder) {
        recordCompletion();
        return String();
    }
    const fs::path source = finalFolder != oldFolder ? finalFolder : oldFolder;
    const bool sameVolume = brelo::FileSystem::isSameVolume(String::fromUtf8Text(source.string()),
                                                            String::fromUtf8Text(profile.string()));
    if (!sameVolume) {
        std::error_code error;
        const fs::space_info space = fs::space(profile, error);
        if (error) {
            return String(U" Failed to get the drive letter: ") + newPath + U"\n" + errorText(error.value());
        }
        const int64_t size = totalSize(source);
        const int64_t available = static_cast<int64_t>(space.available);
        if (available < size + kSpaceMargin) {
            const String volume = brelo::FileSystem::getStorageDrivePath(0);
            return brelo::StringUtil::format(brelo::StringUtil::localize(String(U"Title_Migration_Fail_Space")),
                                             volume.c_str(),
                                             brelo::StringUtil::formatFileSize(size - available + kSpaceMargin).c_str());
        }
    }

    std::error_code error;
    if (fs::exists(fs::symlink_status(newFolder, error))) {
        // Something already lies at the new place: it is kept aside, never overwritten.
        const fs::path aside = profile / (newFolder.filename().string() + timeStamp().toUtf8());
        if (::rename(newFolder.c_str(), aside.c_str()) != 0) {
            return String(U"Failed to rename 'veskPaint' folder. ") + errorText(errno);
        }
        step();
    }

    if (sameVolume) {
        if (::rename(source.c_str(), newFolder.c_str()) != 0) {
            const int failed = errno;
            if (source == oldFolder || ::rename(oldFolder.c_str(), newFolder.c_str()) != 0) {
                return moveFailure(failed);
            }
        }
        step();
        recordCompletion();
        if (source != oldFolder) {
            // The link in the documents folder points at what has moved.
            fs::remove(oldFolder, error);
        }
        return String();
    }

    // Across volumes: the copy becomes the new folder in one rename, only once complete.
    const fs::path copy = profile / (newFolder.filename().string() + String(kCopySuffix).toUtf8());
    removeTree(copy);
    if (const int failed = copyTree(source, copy)) {
        removeTree(copy);
        return moveFailure(failed);
    }
    flushFolder(copy);
    if (::rename(copy.c_str(), newFolder.c_str()) != 0) {
        const int failed = errno;
        removeTree(copy);
        return moveFailure(failed);
    }
    step();
    recordCompletion();
    // Only a recorded move lets the old folder go; what cannot be removed stays behind.
    removeTree(source);
    if (source != oldFolder) {
        fs::remove(oldFolder, error);
    }
    return String();
}

}  // namespace veskpaint
