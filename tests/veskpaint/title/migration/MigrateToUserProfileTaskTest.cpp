#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "brelo/io/FileSystem.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/ThreadTestSupport.h"
#include "tests/veskpaint/title/RankingTestSupport.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/title/MigrateToUserProfileTask.h"
#include "veskpaint/title/MigrateToUserProfileTaskListener.h"
#include "veskpaint/title/TitleTextMetrics.h"
#include "veskpaint/title/TitleView.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/RemoteCountrySource.h"
#include "brelo/engine/AlertBoxContent.h"
#include "brelo/engine/AlertBoxService.h"
#include "brelo/engine/AlertBoxTextBox.h"
#include "brelo/runtime/AlertBox.h"

namespace veskpaint {
namespace {

namespace fs = std::filesystem;
using brelo::String;
using Tree = std::map<std::string, std::string>;

fs::path makeTemporaryFolder(const std::string& pattern) {
    std::string text = pattern;
    if (mkdtemp(text.data()) == nullptr) {
        ADD_FAILURE() << "mkdtemp " << pattern;
        return fs::path();
    }
    return fs::path(text);
}

fs::path& baseFolder() {
    static fs::path folder;
    return folder;
}

// The settings and the application's folder names are the program's own, set before the
// settings are first read.
class MigrationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        baseFolder() = makeTemporaryFolder("/tmp/title-migration-XXXXXX");
        fs::create_directories(baseFolder() / "config");
        fs::create_directories(baseFolder() / "data");
        setenv("XDG_CONFIG_HOME", (baseFolder() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (baseFolder() / "data").c_str(), 1);
        brelo::FileSystem::setDirectoryNames(String(U"vesk inc"), String(U"veskPaint"));
        fs::create_directories(fs::path(brelo::FileSystem::getApplicationDataDirectoryPath(0).toUtf8()));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(baseFolder(), ignored);
    }
};

const ::testing::Environment* const migrationEnvironment =
    ::testing::AddGlobalTestEnvironment(new MigrationEnvironment());

void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Artworks, a large one among them, their thumbnails and an unfinished edit.
Tree artworks() {
    std::string large(300000, '\0');
    for (size_t i = 0; i < large.size(); ++i) {
        large[i] = static_cast<char>(i % 251);
    }
    return {{"a.zef", "artwork A"},
            {"b.zef", large},
            {"folder/c.zef", "artwork C"},
            {".thumbs/a.png", "thumbnail A"},
            {".sessions/session1/state", "unfinished edit"}};
}

void writeTree(const fs::path& folder, const Tree& tree) {
    for (const auto& [name, text] : tree) {
        writeText(folder / name, text);
    }
}

// The files below a folder, by relative path; empty when it does not exist.
Tree readTree(const fs::path& folder) {
    Tree tree;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file()) {
            tree[fs::relative(it->path(), folder).string()] = readText(it->path());
        }
    }
    return tree;
}

// A home folder on the build disk; the documents folder beside it, or on /dev/shm.
class MigrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedHome = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
        home = makeTemporaryFolder((baseFolder() / "home-XXXXXX").string());
        setenv("HOME", home.c_str(), 1);
        useDocuments(false);
        setRecorded(false);
        MigrateToUserProfileTask::resetFailureForTesting();
    }
    void TearDown() override {
        MigrateToUserProfileTask::setStepObserverForTesting(nullptr);
        MigrateToUserProfileTask::resetFailureForTesting();
        setRecorded(false);
        std::error_code ignored;
        fs::remove_all(home, ignored);
        if (!shmFolder.empty()) {
            fs::remove_all(shmFolder, ignored);
        }
        setenv("HOME", savedHome.c_str(), 1);
        fs::remove(baseFolder() / "config" / "user-dirs.dirs", ignored);
        brelo::FileSystem::clearCache();
    }

    // The documents folder on this file system or on another one.
    void useDocuments(bool otherFileSystem) {
        fs::path documents = home / "Documents";
        if (otherFileSystem) {
            if (shmFolder.empty()) {
                shmFolder = makeTemporaryFolder("/dev/shm/title-documents-XXXXXX");
            }
            documents = shmFolder / "Documents";
        }
        fs::create_directories(documents);
        writeText(baseFolder() / "config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + documents.string() + "\"\n");
        brelo::FileSystem::clearCache();
        oldFolder = fs::path(brelo::FileSystem::getDocumentsDirectoryPath().toUtf8());
        newFolder = fs::path(brelo::FileSystem::getUserDirectoryPath(0).toUtf8());
    }
    static void setRecorded(bool recorded) {
        ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
        configuration->setMigrationFlag(MigrateToUserProfileTask::kMigrationDoneFlag, recorded);
        configuration->save(true);
    }
    static bool storedRecorded() {
        return ConfigurationChunk::loadConfigurationChunk()->isMigrationFlagSet(
            MigrateToUserProfileTask::kMigrationDoneFlag);
    }
    // The folders that the move puts aside or copies into, in the home folder.
    std::vector<std::string> otherHomeItems() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& item : fs::directory_iterator(home)) {
            const std::string name = item.path().filename().string();
            if (name != "veskPaint" && name != "Documents") {
                names.push_back(name);
            }
        }
        return names;
    }

    std::string savedHome;
    fs::path home;
    fs::path shmFolder;
    fs::path oldFolder;
    fs::path newFolder;
};

TEST_F(MigrationTest, EveryArtworkMovesOnOneFileSystemAndAcrossTwo) {
    struct Case {
        const char* name;
        bool otherFileSystem;
        bool newFolderExists;
    };
    const Case cases[] = {
        {"one file system", false, false},
        {"one file system, a folder already at the new place", false, true},
        {"two file systems", true, false},
        {"two file systems, a folder already at the new place", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(newFolder, ignored);
        for (const std::string& name : otherHomeItems()) {
            fs::remove_all(home / name, ignored);
        }
        setRecorded(false);
        useDocuments(c.otherFileSystem);
        EXPECT_EQ(oldFolder.filename(), "veskPaint");
        EXPECT_EQ(newFolder, home / "veskPaint");
        writeTree(oldFolder, artworks());
        if (c.newFolderExists) {
            writeText(newFolder / "earlier.zef", "earlier artwork");
        }
        EXPECT_FALSE(MigrateToUserProfileTask::isMigrationFinished());

        EXPECT_EQ(MigrateToUserProfileTask::moveDocumentsFolder().toUtf8(), "");
        EXPECT_EQ(readTree(newFolder), artworks());
        EXPECT_FALSE(fs::exists(oldFolder));
        EXPECT_TRUE(storedRecorded());
        EXPECT_TRUE(MigrateToUserProfileTask::isMigrationFinished());
        // What lay at the new place is kept beside it under a time-stamped name; no copy is
        // left over.
        const std::vector<std::string> others = otherHomeItems();
        if (c.newFolderExists) {
            ASSERT_EQ(others.size(), 1u);
            EXPECT_TRUE(std::regex_match(others[0], std::regex("veskPaint[0-9]{14}")));
            EXPECT_EQ(readTree(home / others[0]), (Tree{{"earlier.zef", "earlier artwork"}}));
        } else {
            EXPECT_TRUE(others.empty());
        }
    }
}

TEST_F(MigrationTest, TheMoveIsPendingOnlyWhileTheOldFolderHoldsArtworksOrEdits) {
    struct Case {
        const char* name;
        Tree oldTree;  // nothing: no old folder
        bool oldExists;
        bool newExists;
        bool finished;
    };
    const Case cases[] = {
        {"no old folder", {}, false, false, true},
        {"an empty thumbnail folder while the new folder exists", {}, true, true, true},
        {"thumbnails only", {{".thumbs/a.png", "t"}}, true, true, false},
        {"an artwork", {{"a.zef", "a"}}, true, true, false},
        {"an unfinished edit", {{".sessions/x", "s"}}, true, true, false},
        {"other files and no new folder", {{"notes.txt", "n"}}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        fs::remove_all(oldFolder, ignored);
        fs::remove_all(newFolder, ignored);
        setRecorded(false);
        if (c.oldExists) {
            fs::create_directories(oldFolder / ".thumbs");
            writeTree(oldFolder, c.oldTree);
        }
        if (c.newExists) {
            fs::create_directories(newFolder);
        }
        EXPECT_EQ(MigrateToUserProfileTask::isMigrationFinished(), c.finished);
        // A folder with nothing to move counts as moved from then on.
        EXPECT_EQ(storedRecorded(), c.finished);
        EXPECT_EQ(readTree(oldFolder), c.oldTree);
    }
    // A recorded move is never looked at again.
    writeText(oldFolder / "late.zef", "l");
    setRecorded(true);
    EXPECT_TRUE(MigrateToUserProfileTask::isMigrationFinished());
}

TEST_F(MigrationTest, ALinkedOldFolderIsFollowed) {
    // A link to the new folder itself: nothing to move.
    fs::create_directories(newFolder);
    writeTree(newFolder, artworks());
    fs::create_directory_symlink(newFolder, oldFolder);
    EXPECT_EQ(MigrateToUserProfileTask::moveDocumentsFolder().toUtf8(), "");
    EXPECT_EQ(readTree(newFolder), artworks());
    EXPECT_TRUE(storedRecorded());
    EXPECT_TRUE(otherHomeItems().empty());

    // A link to a folder on another file system: its contents move and the link goes.
    std::error_code ignored;
    fs::remove_all(newFolder, ignored);
    fs::remove(oldFolder, ignored);
    setRecorded(false);
    shmFolder = makeTemporaryFolder("/dev/shm/title-linked-XXXXXX");
    writeTree(shmFolder / "art", artworks());
    fs::create_directory_symlink(shmFolder / "art", oldFolder);
    EXPECT_EQ(MigrateToUserProfileTask::moveDocumentsFolder().toUtf8(), "");
    EXPECT_EQ(readTree(newFolder), artworks());
    EXPECT_FALSE(fs::exists(fs::symlink_status(oldFolder)));
    EXPECT_FALSE(fs::exists(shmFolder / "art"));
}

TEST_F(MigrationTest, AFailedCopyIsRemovedAndTheOldFolderStays) {
    useDocuments(true);
    writeTree(oldFolder, artworks());
    for (int failingStep = 1; failingStep <= 4; ++failingStep) {
        SCOPED_TRACE(failingStep);
        MigrateToUserProfileTask::setStepObserverForTesting(
            [failingStep](int step) { return step == failingStep ? EIO : 0; });
        EXPECT_EQ(MigrateToUserProfileTask::moveDocumentsFolder().toUtf8(), "Failed to move 'veskPaint' folder. (5)");
        EXPECT_EQ(readTree(oldFolder), artworks());
        EXPECT_FALSE(fs::exists(newFolder));
        EXPECT_TRUE(otherHomeItems().empty());
        EXPECT_FALSE(storedRecorded());
    }
}

TEST_F(MigrationTest, AMoveStoppedAtAnyStepLeavesEveryArtworkInTheFolderTheNextStartShows) {
    for (bool otherFileSystem : {false, true}) {
        SCOPED_TRACE(otherFileSystem ? "two file systems" : "one file system");
        bool completed = false;
        for (int stopAt = 1; !completed && stopAt < 200; ++stopAt) {
            SCOPED_TRACE(stopAt);
            std::error_code ignored;
            fs::remove_all(newFolder, ignored);
            for (const std::string& name : otherHomeItems()) {
                fs::remove_all(home / name, ignored);
            }
            setRecorded(false);
            useDocuments(otherFileSystem);
            fs::remove_all(oldFolder, ignored);
            writeTree(oldFolder, artworks());

            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                MigrateToUserProfileTask::setStepObserverForTesting([stopAt](int step) {
                    if (step == stopAt) {
                        raise(SIGKILL);
                    }
                    return 0;
                });
                MigrateToUserProfileTask::moveDocumentsFolder();
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            completed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            ASSERT_TRUE(completed || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL));

            // The next start: the settings as stored, then the folder it shows.
            ConfigurationChunk::getConfigurationChunk()->setMigrationFlag(MigrateToUserProfileTask::kMigrationDoneFlag,
                                                                          storedRecorded());
            const bool finished = MigrateToUserProfileTask::isMigrationFinished();
            EXPECT_EQ(readTree(finished ? newFolder : oldFolder), artworks());
            // Asked again, the move then completes.
            if (!finished) {
                EXPECT_EQ(MigrateToUserProfileTask::moveDocumentsFolder().toUtf8(), "");
            }
            EXPECT_EQ(readTree(newFolder), artworks());
            EXPECT_TRUE(storedRecorded());
            for (const std::string& name : otherHomeItems()) {
                EXPECT_EQ(name.find(".moving"), std::string::npos) << name;
            }
        }
        EXPECT_TRUE(completed);
    }
}

class RecordingListener : public MigrateToUserProfileTaskListener {
public:
    void onMigrateToUserProfileTaskFinished(MigrateToUserProfileTask* task) override { ++finished; }
    void onMigrateToUserProfileTaskFailed(MigrateToUserProfileTask* task, const String& text) override {
        ++failed;
        message = text;
    }
    int finished = 0;
    int failed = 0;
    String message;
};

TEST_F(MigrationTest, TheTaskMovesOnItsThreadAndReportsOnTheMainThread) {
    brelo::testing::RecordingCallback callback;
    brelo::ThreadManager::initialize(&callback);
    brelo::ThreadManager::setMainThread();
    {
        useDocuments(true);
        writeTree(oldFolder, artworks());
        RecordingListener listener;
        auto task = std::make_unique<MigrateToUserProfileTask>(nullptr);
        EXPECT_TRUE(MigrateToUserProfileTask::isMigrationNeeded());
        task->setListener(&listener);
        task->start();
        ASSERT_TRUE(callback.pumpUntil([&] { return listener.finished + listener.failed > 0; }));
        EXPECT_EQ(listener.finished, 1);
        EXPECT_FALSE(MigrateToUserProfileTask::isMigrationRunning());
        EXPECT_EQ(readTree(newFolder), artworks());

        // A failing move is reported with its text and counts as done for this process only.
        std::error_code ignored;
        fs::remove_all(newFolder, ignored);
        writeTree(oldFolder, artworks());
        setRecorded(false);
        MigrateToUserProfileTask::setStepObserverForTesting([](int step) { return step == 2 ? ENOSPC : 0; });
        task = std::make_unique<MigrateToUserProfileTask>(nullptr);
        task->setListener(&listener);
        task->start();
        ASSERT_TRUE(callback.pumpUntil([&] { return listener.failed > 0; }));
        EXPECT_EQ(listener.message.toUtf8(), "Failed to move 'veskPaint' folder. (" + std::to_string(ENOSPC) + ")");
        EXPECT_TRUE(MigrateToUserProfileTask::hasMigrationFailed());
        EXPECT_TRUE(MigrateToUserProfileTask::isMigrationFinished());
        EXPECT_FALSE(storedRecorded());
        EXPECT_EQ(readTree(oldFolder), artworks());
        task.reset();
    }
    brelo::ThreadManager::getInstance()->joinAllThreads();
    brelo::ThreadManager::terminate();
}

class RecordingDialogs : public brelo::AlertBoxService {
public:
    int showAlertBox(brelo::AlertBoxContent* alert) override { return ++lastId; }
    std::vector<std::shared_ptr<brelo::AlertBoxTextBox>> getEditFields(int) override { return {}; }
    void closeAlertBox(int, int) override {}
    bool pressDefaultButton(int) override { return false; }
    int lastId = 0;
};

class FixedTextMetrics : public TitleTextMetrics {
public:
    brelo::Vector measureText(const String& text, const String&, float fontSize) override {
        return brelo::Vector(8.0f * static_cast<float>(text.length()), fontSize);
    }
    float getLineHeight(const String&, float fontSize) override { return fontSize; }
};

class FixedCountry : public RemoteCountrySource {
public:
    String getCountry() const override { return String(U"BR"); }
};

TEST_F(MigrationTest, TheStartScreenAsksBeforeMovingAndOnlyThenGoesOnWithItsStartUp) {
    ApplicationUtil::initialize();
    RecordingDialogs dialogs;
    // The ranking band starts its timer when the start-up ends.
    test::ManualTimers timers;
    brelo::AlertBox::setAlertBoxAdapter(&dialogs);
    ApplicationUtil::setRemoteCountrySource(std::make_shared<FixedCountry>());
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    configuration->setPrivacyConfirmedCountry(String());
    configuration->setPrivacyConfirmedAge(16);
    configuration->setInformationDisplayedVersion(TitleView::kNewFeatureVersion);
    {
        writeTree(oldFolder, artworks());
        FixedTextMetrics metrics;
        TitleView view(&metrics);
        view.onEnteredForeground();
        ASSERT_NE(view.getCurrentAlert(), nullptr);
        EXPECT_EQ(view.getCurrentAlert()->getTag(), TitleView::kMigrationConfirmAlert);
        EXPECT_EQ(view.getCurrentAlert()->getButtonCount(), 2);
        EXPECT_EQ(view.getCurrentAlert()->getCancelButtonIndex(), 1);
        // Coming to the front again asks nothing new.
        brelo::AlertBox* asked = view.getCurrentAlert();
        view.showMigrationConfirmAlert();
        EXPECT_EQ(view.getCurrentAlert(), asked);
        // Without an engine (as here) the answer starts no move.
        view.onAlertBoxButtonTapped(asked, 0);
        EXPECT_EQ(view.getMigrationTask(), nullptr);
        EXPECT_EQ(readTree(oldFolder), artworks());

        // Once the move is recorded the start-up goes on to the privacy prompt.
        setRecorded(true);
        TitleView next(&metrics);
        next.onEnteredForeground();
        ASSERT_NE(next.getCurrentAlert(), nullptr);
        EXPECT_EQ(next.getCurrentAlert()->getTag(), TitleView::kPrivacyConsentAlert);
    }
    ApplicationUtil::setRemoteCountrySource(nullptr);
    brelo::AlertBox::setAlertBoxAdapter(nullptr);
    configuration->setPrivacyConfirmedAge(TitleView::kAgeUnanswered);
    configuration->save(true);
}

}  // namespace
}  // namespace veskpaint
