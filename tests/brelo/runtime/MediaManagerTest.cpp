#include "brelo/runtime/MediaManager.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/image/ColorSpaceTransform.h"
#include "brelo/io/FileSystem.h"
#include "brelo/media/SaveImageThread.h"
#include "brelo/permission/PermissionManager.h"
#include "brelo/platform/win32/Win32FileSaveDialog.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/runtime/BreloWaitIndicatorScope.h"
#include "brelo/runtime/MediaLibraryFolder.h"
#include "brelo/runtime/MediaManagerListener.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/thread/LambdaTaskObject.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/FileDialog.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"
#include "tests/support/ThreadTestSupport.h"

namespace brelo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr int kSaved = static_cast<int>(MediaLibraryResult::Success);
constexpr int kFailed = static_cast<int>(MediaLibraryResult::Failed);
constexpr int kCanceled = static_cast<int>(MediaLibraryResult::Canceled);
constexpr int kDenied = static_cast<int>(MediaLibraryResult::PermissionDenied);
constexpr int kUnavailable = static_cast<int>(MediaLibraryResult::PermissionUnavailable);

struct MediaAnswer {
    char kind;  // 'i' image, 'f' file, 'r' registration
    int requestId;
    String name;
    int result;
    bool succeeded;
    String message;
    bool scopeReturned;
};

class RecordingMediaListener : public MediaLibraryEventListener, public WeakProvider {
public:
    void onMediaLibrarySaveImageFinished(MediaManager*, int requestId, const String& fileName, int format, int result,
                                         const String& message,
                                         std::unique_ptr<BreloWaitIndicatorScope> waitScope) override {
        answers.push_back({'i', requestId, fileName, result, false, message, waitScope != nullptr});
        lastFormat = format;
    }
    void onMediaLibrarySaveFileFinished(MediaManager*, int requestId, const String& path, const String&, int result,
                                        const String& message,
                                        std::unique_ptr<BreloWaitIndicatorScope> waitScope) override {
        answers.push_back({'f', requestId, path, result, false, message, waitScope != nullptr});
    }
    void onMediaLibraryRegisterFileFinished(MediaManager*, int requestId, const String& path, const String&,
                                            bool succeeded, const String& message) override {
        answers.push_back({'r', requestId, path, 0, succeeded, message, false});
    }
    Weak<MediaLibraryEventListener> weak() { return getWeak<MediaLibraryEventListener>(); }

    std::vector<MediaAnswer> answers;
    int lastFormat = -1;
};

class RecordingDialogListener : public MediaManagerListener {
public:
    void onMediaManagerPrepareSaveDialog(MediaManager*, Win32FileSaveDialog* dialog, int requestId, const String&,
                                         const String& mimeType) override {
        prepared.push_back(mimeType);
        dialog->defaultFileName = suggestedName;
    }
    void onMediaManagerSaveDialogClosed(MediaManager*, Win32FileSaveDialog*, int, const String&, const String&,
                                        bool cancelled) override {
        closedCancelled.push_back(cancelled);
    }
    String suggestedName = U"picture.png";
    std::vector<String> prepared;
    std::vector<bool> closedCancelled;
};

class TestOwnerWindow : public Win32Window {
public:
    TestOwnerWindow() : Win32Window(nullptr, String(U"MediaManagerTestWindow")) {}
    ~TestOwnerWindow() override { destroyWindow(); }
};

Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

String pathString(const fs::path& path) { return String::fromUtf8Text(path.string()); }

std::unique_ptr<PlainImageInner<1>> makeImage() {
    auto image = std::make_unique<PlainImageInner<1>>(4, 3, PixelDataFormat::RGBA8bit);
    for (int32_t i = 0; i < 4 * 3 * 4; ++i) {
        image->pixels[i] = static_cast<uint8_t>(i * 7);
    }
    return image;
}

// The environment variables a test changes, put back afterwards.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name(name) {
        if (const char* value = getenv(name)) {
            saved = value;
        }
    }
    ~SavedVariable() {
        if (saved) {
            setenv(name, saved->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    const char* name;
    std::optional<std::string> saved;
};

// Every test has a home, configuration and temporary folder of its own, so nothing reaches
// the real user's folders; the test's thread plays the main thread and owns the window.
class MediaManagerTest : public testing::ThreadManagerTest {
protected:
    void SetUp() override {
        ThreadManagerTest::SetUp();
        root = fs::path(::testing::TempDir()) / ("media_manager_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "home" / "Bilder");
        fs::create_directories(root / "config");
        fs::create_directories(root / "tmp");
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("TMPDIR", (root / "tmp").c_str(), 1);
        writeText(root / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        FileSystem::clearCache();
        compat::win32::clearFileDialogAnswers();
        window.registerWindowClass();
        window.createWindow(String(U"Media"), static_cast<DWORD>(WS_OVERLAPPEDWINDOW), 0, nullptr, 0, 0, 200, 100);
        manager = std::make_unique<MediaManager>();
        manager->setWindow(&window);
        manager->setMediaManagerListener(&dialogListener);
    }
    void TearDown() override {
        manager.reset();
        window.destroyWindow();
        pumpWindow();
        compat::win32::clearFileDialogAnswers();
        ThreadManagerTest::TearDown();
        fs::remove_all(root);
        FileSystem::clearCache();
    }

    // The image is written and its Save dialog waits in the window's queue.
    bool hasPostedMessage() const {
        MSG message;
        return PeekMessageW(&message, window.getWindow(), WM_APP, WM_APP, PM_NOREMOVE) != FALSE;
    }

    static void pumpWindow() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_PAINT) {
                ValidateRect(message.hwnd, nullptr);
                continue;
            }
            DispatchMessageW(&message);
        }
    }

    // Runs the main thread's work and the window's messages until count answers arrived.
    bool pumpUntilAnswers(size_t count) {
        return callback.pumpUntil([&] {
            pumpWindow();
            return listener.answers.size() >= count;
        });
    }

    void saveImage(int requestId, const char* fileName) {
        auto image = makeImage();
        auto scope = std::make_unique<BreloWaitIndicatorScope>(nullptr);
        std::unique_ptr<ColorSpaceTransform> transform;
        std::vector<uint8_t> profile;
        String layerName;
        manager->saveImage(requestId, image, String::fromUtf8Text(fileName),
                           static_cast<int32_t>(SaveImageFormat::Png), scope, listener.weak(), 72, 1.0f,
                           static_cast<int32_t>(PixelDataFormat::RGBA8bit), transform, profile, layerName);
    }

    void saveFile(int requestId, const fs::path& path, const char* mimeType = "image/png") {
        auto scope = std::make_unique<BreloWaitIndicatorScope>(nullptr);
        manager->saveFile(requestId, pathString(path), String::fromUtf8Text(mimeType), scope, listener.weak());
    }

    SavedVariable home{"HOME"};
    SavedVariable config{"XDG_CONFIG_HOME"};
    SavedVariable temporary{"TMPDIR"};
    fs::path root;
    TestOwnerWindow window;
    RecordingMediaListener listener;
    RecordingDialogListener dialogListener;
    std::unique_ptr<MediaManager> manager;
};

TEST_F(MediaManagerTest, AnExportedImageIsCopiedWhereTheUserChoseAndTheDialogOpensInThePictures) {
    const fs::path destination = root / "home" / "Bilder" / "picture.png";
    compat::win32::queueFileDialogResult(destination.u16string(), 0);
    saveImage(11, "export.png");
    ASSERT_TRUE(pumpUntilAnswers(1));

    ASSERT_EQ(listener.answers.size(), 1u);
    const MediaAnswer& answer = listener.answers[0];
    EXPECT_EQ(answer.kind, 'i');
    EXPECT_EQ(answer.requestId, 11);
    EXPECT_EQ(answer.name, String(U"export.png"));
    EXPECT_EQ(answer.result, kSaved);
    EXPECT_EQ(answer.message, String());
    EXPECT_TRUE(answer.scopeReturned);
    EXPECT_EQ(listener.lastFormat, static_cast<int>(SaveImageFormat::Png));

    // The temporary file stays; the library holds an identical copy.
    const fs::path written = fs::path(FileSystem::getTemporaryDirectoryPath(0).toUtf8()) / "export.png";
    const Bytes bytes = readBytes(written);
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes[1], 'P');
    EXPECT_EQ(readBytes(destination), bytes);

    EXPECT_EQ(dialogListener.prepared, std::vector<String>{String(U"image/png")});
    EXPECT_EQ(dialogListener.closedCancelled, std::vector<bool>{false});
    const compat::win32::FileDialogRequest shown = compat::win32::getLastFileDialogRequest();
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.owner, window.getWindow());
    EXPECT_EQ(shown.folder, (root / "home" / "Bilder").u16string());
    EXPECT_EQ(shown.fileName, u"picture.png");
    EXPECT_FALSE(manager->isRequestPending(11));
}

TEST_F(MediaManagerTest, AFileNameWithFolderPartsIsWrittenInsideTheTemporaryFolder) {
    compat::win32::queueFileDialogCancel();
    saveImage(3, "../../escaped.png");
    ASSERT_TRUE(pumpUntilAnswers(1));
    EXPECT_EQ(listener.answers[0].result, kCanceled);
    EXPECT_TRUE(fs::exists(fs::path(FileSystem::getTemporaryDirectoryPath(0).toUtf8()) / "escaped.png"));
    EXPECT_FALSE(fs::exists(root / "escaped.png"));
    EXPECT_FALSE(fs::exists(root.parent_path() / "escaped.png"));
}

TEST_F(MediaManagerTest, CancellingTheDialogAnswersCanceledAndKeepsTheTemporaryFile) {
    compat::win32::queueFileDialogCancel();
    saveImage(4, "kept.png");
    ASSERT_TRUE(pumpUntilAnswers(1));
    EXPECT_EQ(listener.answers[0].result, kCanceled);
    EXPECT_EQ(listener.answers[0].message, String());
    EXPECT_EQ(dialogListener.closedCancelled, std::vector<bool>{true});
    EXPECT_TRUE(fs::exists(fs::path(FileSystem::getTemporaryDirectoryPath(0).toUtf8()) / "kept.png"));
}

TEST_F(MediaManagerTest, PlacingAFileNeverLosesTheSourceOrTheFileItReplaces) {
    struct PlacementCase {
        const char* name;
        bool destinationExists;
        bool destinationIsSource;
        bool destinationIsFolder;
        bool sourceGoneBeforeDialog;
        int result;
        std::string expectedAtDestination;
    };
    const PlacementCase cases[] = {
        {"new file", false, false, false, false, kSaved, "source"},
        {"replaces an existing file", true, false, false, false, kSaved, "source"},
        {"chosen file is the source", false, true, false, false, kSaved, "source"},
        {"chosen item is a folder", false, false, true, false, kFailed, ""},
        {"failed copy keeps the old file", true, false, false, true, kFailed, "old"},
    };
    int requestId = 100;
    for (const PlacementCase& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path folder = root / "home" / "Bilder" / std::to_string(requestId);
        fs::create_directories(folder);
        const fs::path source = folder / "source.png";
        writeText(source, "source");
        fs::path destination = test.destinationIsSource ? source : folder / "chosen.png";
        if (test.destinationExists) {
            writeText(destination, "old");
        }
        if (test.destinationIsFolder) {
            fs::create_directories(destination / "inside");
        }
        listener.answers.clear();
        compat::win32::queueFileDialogResult(destination.u16string(), 0);
        saveFile(requestId, source);
        if (test.sourceGoneBeforeDialog) {
            fs::remove(source);
        }
        ASSERT_TRUE(pumpUntilAnswers(1));
        ASSERT_EQ(listener.answers.size(), 1u);
        EXPECT_EQ(listener.answers[0].kind, 'f');
        EXPECT_EQ(listener.answers[0].result, test.result) << listener.answers[0].message.toUtf8();
        EXPECT_EQ(listener.answers[0].name, pathString(source));
        if (test.destinationIsFolder) {
            EXPECT_TRUE(fs::is_directory(destination / "inside"));
        } else {
            EXPECT_EQ(readBytes(destination), Bytes(test.expectedAtDestination.begin(), test.expectedAtDestination.end()));
        }
        if (!test.sourceGoneBeforeDialog) {
            EXPECT_EQ(readBytes(source), Bytes({'s', 'o', 'u', 'r', 'c', 'e'}));
        }
        // Nothing set aside is left behind.
        size_t items = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().filename().string().find(".replaced-"), std::string::npos);
            ++items;
        }
        EXPECT_LE(items, 2u);
        ++requestId;
    }
}

TEST_F(MediaManagerTest, MissingOrEmptyFilesAndRegistrationsAreAnsweredAtOnce) {
    const fs::path present = root / "present.mp4";
    const fs::path empty = root / "empty.png";
    writeText(present, "movie");
    writeText(empty, "");
    const String notFound = StringUtil::localize(String(U"Brelo_Error_File_Not_Found"));

    saveFile(1, empty);
    saveFile(2, root / "missing.png");
    manager->registerFile(3, pathString(present), String(U"video/mp4"), listener.weak());
    manager->registerFile(4, pathString(empty), String(U"image/png"), listener.weak());
    manager->registerFile(5, pathString(root / "missing.png"), String(U"image/png"), listener.weak());
    manager->registerFile(6, pathString(present), String(), listener.weak());
    manager->registerFile(7, String(), String(U"image/png"), listener.weak());

    ASSERT_EQ(listener.answers.size(), 5u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(listener.answers[i].kind, 'f');
        EXPECT_EQ(listener.answers[i].result, kFailed);
        EXPECT_EQ(listener.answers[i].message, notFound);
    }
    EXPECT_EQ(listener.answers[2].kind, 'r');
    EXPECT_FALSE(listener.answers[2].succeeded);
    EXPECT_EQ(listener.answers[2].message, String(U"Windows does not support this operation."));
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(listener.answers[i].requestId, i + 1);
        EXPECT_FALSE(listener.answers[i].succeeded);
        EXPECT_EQ(listener.answers[i].message, notFound);
    }
    for (int id = 1; id <= 7; ++id) {
        EXPECT_FALSE(manager->isRequestPending(id));
    }
}

TEST_F(MediaManagerTest, IncompleteOrRepeatedRequestsAreDroppedAndTheirResourcesReleased) {
    const fs::path present = root / "present.png";
    writeText(present, "bytes");
    saveFile(8, present);
    ASSERT_TRUE(manager->isRequestPending(8));

    auto scope = std::make_unique<BreloWaitIndicatorScope>(nullptr);
    manager->saveFile(8, pathString(present), String(U"image/png"), scope, listener.weak());
    EXPECT_EQ(scope, nullptr);

    struct DropCase {
        const char* name;
        int requestId;
        const char* fileName;
        bool listenerGone;
    };
    const DropCase cases[] = {{"empty name", 20, "", false}, {"id pending", 8, "a.png", false},
                              {"listener gone", 21, "b.png", true}};
    for (const DropCase& test : cases) {
        SCOPED_TRACE(test.name);
        auto image = makeImage();
        auto waitScope = std::make_unique<BreloWaitIndicatorScope>(nullptr);
        std::unique_ptr<ColorSpaceTransform> transform;
        std::vector<uint8_t> profile{1, 2, 3};
        String layerName(U"layer");
        Weak<MediaLibraryEventListener> target = listener.weak();
        if (test.listenerGone) {
            auto gone = std::make_unique<RecordingMediaListener>();
            target = gone->weak();
        }
        manager->saveImage(test.requestId, image, String::fromUtf8Text(test.fileName), 0, waitScope, target, 72,
                           1.0f, static_cast<int32_t>(PixelDataFormat::RGBA8bit), transform, profile, layerName);
        EXPECT_EQ(image, nullptr);
        EXPECT_EQ(waitScope, nullptr);
        EXPECT_TRUE(profile.empty());
        EXPECT_TRUE(layerName.empty());
        EXPECT_FALSE(manager->isRequestPending(21));
        EXPECT_FALSE(manager->isRequestPending(20));
    }

    compat::win32::queueFileDialogCancel();
    ASSERT_TRUE(pumpUntilAnswers(1));
    pumpWindow();
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_EQ(listener.answers[0].requestId, 8);
    EXPECT_EQ(listener.answers[0].result, kCanceled);
}

TEST_F(MediaManagerTest, WithoutAWindowAPlacementFailsInsteadOfWaitingForever) {
    manager->setWindow(nullptr);
    const fs::path present = root / "present.png";
    writeText(present, "bytes");
    saveFile(9, present);
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_EQ(listener.answers[0].result, kFailed);
    EXPECT_EQ(listener.answers[0].message, StringUtil::localize(String(U"Brelo_Error_General_Invalid_State")));
    EXPECT_FALSE(manager->isRequestPending(9));
}

TEST_F(MediaManagerTest, ACancelledSaveAnswersOnceAndItsPostedDialogIsNeverShown) {
    // The image is written and its dialog posted, but the window has not shown it yet.
    saveImage(12, "late.png");
    ASSERT_TRUE(callback.pumpUntil([&] { return !manager->isRequestPending(12) || hasPostedMessage(); }));
    ASSERT_TRUE(manager->isRequestPending(12));
    compat::win32::queueFileDialogResult((root / "home" / "Bilder" / "late.png").u16string(), 0);

    manager->cancelSaveImage(12);
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_EQ(listener.answers[0].result, kCanceled);
    EXPECT_EQ(listener.answers[0].message, String());
    EXPECT_TRUE(listener.answers[0].scopeReturned);

    pumpWindow();
    ThreadManager::getInstance()->executeMainThreadWork();
    EXPECT_EQ(listener.answers.size(), 1u);
    EXPECT_TRUE(dialogListener.prepared.empty());
    EXPECT_FALSE(fs::exists(root / "home" / "Bilder" / "late.png"));
}

TEST_F(MediaManagerTest, ASaveCancelledDuringTheWriteIsAnsweredOnlyByItsThread) {
    // The temporary file is a pipe: the writer waits in its open until the pipe is read,
    // which a main-thread task does only inside the cancellation's wait.
    const fs::path temporary(FileSystem::getTemporaryDirectoryPath(0).toUtf8());
    fs::create_directories(temporary);
    struct CancelCase {
        const char* name;
        int requestId;
        bool cancelAll;
        size_t answers;
    };
    const CancelCase cases[] = {{"all requests", 70, true, 1}, {"this save", 71, false, 0}};
    for (const CancelCase& test : cases) {
        SCOPED_TRACE(test.name);
        listener.answers.clear();
        const std::string name = std::string("blocked") + std::to_string(test.requestId) + ".png";
        const fs::path pipePath = temporary / name;
        ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
        int reader = -1;
        LambdaTaskObject opener([&] { reader = open(pipePath.c_str(), O_RDONLY | O_NONBLOCK); });
        saveImage(test.requestId, name.c_str());
        ThreadManager::getInstance()->dispatchMainThreadTask(&opener, 1, nullptr, false, false);
        if (test.cancelAll) {
            manager->cancelAllRequests();
        } else {
            manager->cancelSaveImage(test.requestId);
        }
        ThreadManager::getInstance()->executeMainThreadWork();
        pumpWindow();
        ASSERT_EQ(listener.answers.size(), test.answers);
        if (test.answers == 1) {
            EXPECT_EQ(listener.answers[0].result, kCanceled);
            EXPECT_EQ(listener.answers[0].message, String());
        }
        EXPECT_FALSE(manager->isRequestPending(test.requestId));
        EXPECT_TRUE(dialogListener.prepared.empty());
        if (reader >= 0) {
            close(reader);
        }
        fs::remove(pipePath);
    }
}

TEST_F(MediaManagerTest, CancellingEverythingAnswersWithTheCancelTextButLeavesPermissionWaitsPending) {
    const fs::path present = root / "present.png";
    writeText(present, "bytes");
    saveFile(30, present);
    // A request restored while it waited for a permission answer.
    ByteArrayOutputStream bytes;
    {
        DataOutputStream out(&bytes, false);
        out.writeInt(1);
        out.writeInt(31);
        out.writeByte(static_cast<int32_t>(MediaRequestType::SaveFile));
        out.writeInt(31);
        out.writeUTF(String());
        out.writeByte(0);
        out.writeShort(0);
        out.writeFloat(1.0f);
        out.writeUTF(pathString(present));
        out.writeUTF(String(U"image/png"));
        out.writeBoolean(true);
        out.writeBoolean(false);
        out.writeUTF(String(U"denied"));
        out.writeUTF(String(U"unavailable"));
        out.writeInt(77);
        out.writeInt(0);
    }
    ByteArrayInputStream input(bytes.getBuffer(), bytes.getLength());
    DataInputStream in(&input, false);
    manager->restoreState(&in);
    manager->setRequestListener(31, listener.weak());

    manager->cancelAllRequests();
    ASSERT_EQ(listener.answers.size(), 1u);
    EXPECT_EQ(listener.answers[0].requestId, 30);
    EXPECT_EQ(listener.answers[0].result, kCanceled);
    EXPECT_EQ(listener.answers[0].message, StringUtil::localize(String(U"Brelo_Error_General_Canceled")));
    EXPECT_TRUE(manager->isRequestPending(31));
    pumpWindow();
    EXPECT_TRUE(dialogListener.prepared.empty());
}

// A hand-written state: requests as (id, type, path, awaiting permission), then the
// manager's own fields.
Bytes stateBytes(const std::vector<std::tuple<int, MediaRequestType, String, bool>>& requests, int permissionRequestId,
                 int lastRequestId) {
    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    out.writeInt(static_cast<int32_t>(requests.size()));
    for (const auto& [id, type, path, awaiting] : requests) {
        out.writeInt(id);
        out.writeByte(static_cast<int32_t>(type));
        out.writeInt(id);
        out.writeUTF(String(U"name.png"));
        out.writeByte(1);
        out.writeShort(300);
        out.writeFloat(0.5f);
        out.writeUTF(path);
        out.writeUTF(String(U"image/jpeg"));
        out.writeBoolean(awaiting);
        out.writeBoolean(false);
    }
    out.writeUTF(String(U"denied text"));
    out.writeUTF(String(U"unavailable text"));
    out.writeInt(permissionRequestId);
    out.writeInt(lastRequestId);
    return Bytes(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
}

void restoreFrom(MediaManager& manager, const Bytes& bytes) {
    ByteArrayInputStream input(bytes.data(), static_cast<int32_t>(bytes.size()));
    DataInputStream in(&input, false);
    manager.restoreState(&in);
}

Bytes saveToBytes(MediaManager& manager) {
    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    manager.saveState(&out);
    return Bytes(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
}

TEST_F(MediaManagerTest, PendingFileSavesSurviveTheSavedStateAndAnswerTheirNewListener) {
    const fs::path first = root / "first.png";
    const fs::path second = root / "second.png";
    writeText(first, "one");
    writeText(second, "two");
    saveFile(41, first);
    saveFile(42, second, "image/jpeg");
    const Bytes saved = saveToBytes(*manager);

    MediaManager restored;
    restoreFrom(restored, saved);
    EXPECT_TRUE(restored.isRequestPending(41));
    EXPECT_TRUE(restored.isRequestPending(42));
    EXPECT_EQ(saveToBytes(restored).size(), saved.size());
    // No listener yet: the answers go nowhere, the requests are still removed.
    RecordingMediaListener later;
    restored.setRequestListener(41, later.getWeak<MediaLibraryEventListener>());
    restored.setRequestListener(42, later.getWeak<MediaLibraryEventListener>());
    restored.cancelAllRequests();
    ASSERT_EQ(later.answers.size(), 2u);
    std::vector<String> paths{later.answers[0].name, later.answers[1].name};
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<String>{pathString(first), pathString(second)}));
    EXPECT_TRUE(listener.answers.empty());
}

TEST_F(MediaManagerTest, NewRequestIdsSkipPendingOnes) {
    restoreFrom(*manager, stateBytes({{5, MediaRequestType::SaveFile, String(U"/x.png"), true}}, 0, 4));
    EXPECT_EQ(manager->createRequestId(), 6);
    EXPECT_EQ(manager->createRequestId(), 7);
}

TEST_F(MediaManagerTest, PermissionAnswersReachOnlyTheRequestsThatWaitForThem) {
    const fs::path present = root / "present.png";
    writeText(present, "bytes");
    struct PermissionCase {
        const char* name;
        bool completed;
        int status;
        int result;
        const char* message;
    };
    const PermissionCase cases[] = {
        {"refused", false, PermissionManager::kStatusGranted, kDenied, "denied text"},
        {"status 2", true, 2, kDenied, "denied text"},
        {"unavailable", true, 0, kUnavailable, "unavailable text"},
        {"granted", true, PermissionManager::kStatusGranted, kCanceled, ""},
    };
    for (const PermissionCase& test : cases) {
        SCOPED_TRACE(test.name);
        listener.answers.clear();
        MediaManager waiting;
        waiting.setWindow(&window);
        restoreFrom(waiting, stateBytes({{50, MediaRequestType::SaveFile, pathString(present), true},
                                         {51, MediaRequestType::SaveFile, pathString(present), false}},
                                        9, 0));
        waiting.setRequestListener(50, listener.weak());
        waiting.setRequestListener(51, listener.weak());

        waiting.onPermissionResult(nullptr, 8, 2, test.completed, test.status);
        pumpWindow();
        EXPECT_TRUE(listener.answers.empty());

        compat::win32::queueFileDialogCancel();
        waiting.onPermissionResult(nullptr, 9, 2, test.completed, test.status);
        ASSERT_TRUE(pumpUntilAnswers(1));
        ASSERT_EQ(listener.answers.size(), 1u);
        EXPECT_EQ(listener.answers[0].requestId, 50);
        EXPECT_EQ(listener.answers[0].result, test.result);
        EXPECT_EQ(listener.answers[0].message, String::fromUtf8Text(test.message));
        EXPECT_TRUE(waiting.isRequestPending(51));
        compat::win32::clearFileDialogAnswers();
    }
}

TEST_F(MediaManagerTest, ADamagedStateChangesNothing) {
    const Bytes good = stateBytes({{60, MediaRequestType::SaveFile, String(U"/a.png"), false},
                                   {61, MediaRequestType::RegisterFile, String(U"/b.png"), false}},
                                  3, 70);
    for (size_t length = 0; length < good.size(); ++length) {
        MediaManager target;
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(restoreFrom(target, cut), Exception) << length;
        EXPECT_FALSE(target.isRequestPending(60));
        EXPECT_EQ(target.createRequestId(), 1);
    }
    Bytes unknownType = good;
    unknownType[8] = 7;
    MediaManager target;
    EXPECT_THROW(restoreFrom(target, unknownType), Exception);
    EXPECT_FALSE(target.isRequestPending(60));

    restoreFrom(target, good);
    EXPECT_TRUE(target.isRequestPending(60));
    EXPECT_TRUE(target.isRequestPending(61));
}

class MediaLibraryFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(::testing::TempDir()) / ("media_folder_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "config");
        setenv("HOME", (root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(root); }

    SavedVariable home{"HOME"};
    SavedVariable config{"XDG_CONFIG_HOME"};
    SavedVariable path{"PATH"};
    fs::path root;
};

TEST_F(MediaLibraryFolderTest, TheDesktopsFoldersWinAndTheHomeFoldersStandIn) {
    const std::string home = (root / "home").string();
    EXPECT_EQ(MediaLibraryFolder::getPicturesPath().toUtf8(), home + "/Pictures");
    EXPECT_EQ(MediaLibraryFolder::getVideosPath().toUtf8(), home + "/Videos");

    writeText(root / "config" / "user-dirs.dirs",
              "XDG_PICTURES_DIR=\"$HOME/Fotos\"\nXDG_VIDEOS_DIR=\"" + (root / "films").string() + "\"\n");
    EXPECT_EQ(MediaLibraryFolder::getPathForMimeType(String(U"image/png")).toUtf8(), home + "/Fotos");
    EXPECT_EQ(MediaLibraryFolder::getPathForMimeType(String(U"video/mp4")).toUtf8(), (root / "films").string());

    // A quote or a command in the configured name stays text: nothing runs through a shell.
    writeText(root / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/a;touch " + (root / "ran").string() +
                                                      "\"\n");
    EXPECT_EQ(MediaLibraryFolder::getPicturesPath().toUtf8(), home + "/a;touch " + (root / "ran").string());
    EXPECT_FALSE(fs::exists(root / "ran"));

    // Without the desktop's program the home folder's names remain.
    setenv("PATH", (root / "nothing").c_str(), 1);
    EXPECT_EQ(MediaLibraryFolder::getPicturesPath().toUtf8(), home + "/Pictures");
    unsetenv("HOME");
    EXPECT_EQ(MediaLibraryFolder::getVideosPath(), String());
}

}  // namespace
}  // namespace brelo
