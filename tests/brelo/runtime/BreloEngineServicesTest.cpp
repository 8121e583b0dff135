#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "brelo/io/FileSystem.h"
#include "compat/win32/Power.h"
#include "compat/win32/Shell.h"
#include "tests/brelo/runtime/EngineFixture.h"

namespace brelo::test {
namespace {

// A file in a folder of its own, made by the test with the given mode.
class OwnFile {
public:
    OwnFile(const char* name, mode_t mode) {
        std::string pattern = FileSystem::getTemporaryDirectoryPath(0).toUtf8() + "/brelo-engine-XXXXXX";
        mkdir(FileSystem::getTemporaryDirectoryPath(0).toUtf8().c_str(), 0700);
        folder = mkdtemp(pattern.data());
        path = folder + "/" + name;
        FILE* file = std::fopen(path.c_str(), "w");
        std::fputs("x", file);
        std::fclose(file);
        chmod(path.c_str(), mode);
    }
    ~OwnFile() {
        unlink((folder + "/link").c_str());
        unlink(path.c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
    std::string path;
};

class OpenExternalTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        compat::win32::setShellExecuteRecording(true);
        compat::win32::takeShellExecuteTargets();
    }
    void TearDown() override {
        compat::win32::setShellExecuteRecording(false);
        EngineTest::TearDown();
    }
};

TEST_F(OpenExternalTest, OpensWebAndMailAddressesAndOwnDocumentsOnly) {
    OwnFile document("picture.png", 0600);
    OwnFile program("tool.sh", 0700);
    OwnFile launcher("start.desktop", 0600);
    symlink(document.path.c_str(), (document.folder + "/link").c_str());
    struct Case {
        std::string target;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://example.com/help?topic=1", true},
        {"HTTP://example.com/", true},
        {"mailto:support@example.com", true},
        {document.path, true},
        {"", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"--help", false},
        {"https://example.com/\nsecond line", false},
        {"picture.png", false},
        {document.folder, false},
        {document.folder + "/link", false},
        {program.path, false},
        {launcher.path, false},
        {"/etc/passwd", false},
        {"/etc/hostname", false},
        {document.folder + "/missing.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(engine->openExternal(String::fromUtf8Text(c.target), String(), String()), c.opened);
        const std::vector<std::u16string> started = compat::win32::takeShellExecuteTargets();
        if (c.opened) {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0], String::fromUtf8Text(c.target).toUtf16());
        } else {
            EXPECT_TRUE(started.empty());
        }
    }
}

TEST_F(EngineTest, KeepDisplayOnCountsRequestsAndFinalizeReleasesThem) {
    engine->initialize(nullptr);
    engine->setKeepDisplayOn(false);
    EXPECT_FALSE(engine->isKeepingDisplayOn());
    engine->setKeepDisplayOn(true);
    engine->setKeepDisplayOn(true);
    EXPECT_EQ(compat::win32::getExecutionState() & ES_DISPLAY_REQUIRED, ES_DISPLAY_REQUIRED);
    engine->setKeepDisplayOn(false);
    EXPECT_TRUE(engine->isKeepingDisplayOn());
    engine->finalize();
    EXPECT_EQ(compat::win32::getExecutionState(), ES_CONTINUOUS);
}

}  // namespace
}  // namespace brelo::test
