#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "veskpaint/app/ApplicationUtil.h"

namespace veskpaint {
namespace {

using brelo::String;

// Every base folder of the framework in a temporary folder of its own: the profile in home,
// the roaming data in config, the local data in data, the temporary folder in tmp.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/veskpaint-paths-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        for (const char* name : {"home", "config", "data", "tmp"}) {
            ASSERT_EQ(mkdir((root + "/" + name).c_str(), 0700), 0);
        }
        setFolder("HOME", root + "/home");
        setFolder("XDG_CONFIG_HOME", root + "/config");
        setFolder("XDG_DATA_HOME", root + "/data");
        setFolder("TMPDIR", root + "/tmp");
        brelo::FileSystem::clearCache();
    }

    void TearDown() override {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
        brelo::FileSystem::clearCache();
        std::system(("rm -rf '" + root + "'").c_str());
    }

    void setFolder(const std::string& name, const std::string& value) {
        const char* old = std::getenv(name.c_str());
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    void touch(const std::string& path) const { std::ofstream(path) << "x"; }

    static bool isDirectory(const std::string& path) {
        struct stat status {};
        return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    }

    std::string root;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(PathsTest, FoldersLieInTheirBaseFolders) {
    const std::string config = root + "/config";
    const std::string data = root + "/data";
    const std::string home = root + "/home";
    const std::string tmp = root + "/tmp";
    struct Case {
        std::string actual;
        std::string expected;
    };
    const Case cases[] = {
        {ApplicationUtil::getSettingsDirectoryPath().toUtf8(), config + "/.settings"},
        {ApplicationUtil::getLegacySettingsDirectoryPath().toUtf8(), config + "/settings"},
        {ApplicationUtil::getSettingsFilePath(-1).toUtf8(), config + "/.settings/settings.dat"},
        {ApplicationUtil::getSettingsFilePath(0).toUtf8(), config + "/.settings/settings0.dat"},
        {ApplicationUtil::getSettingsFilePath(12).toUtf8(), config + "/.settings/settings12.dat"},
        {ApplicationUtil::getMainSettingsFilePath().toUtf8(), config + "/.settings/settings.dat"},
        {ApplicationUtil::getSettingsFile0Path().toUtf8(), config + "/.settings/settings0.dat"},
        {ApplicationUtil::getSettingsFile1Path().toUtf8(), config + "/.settings/settings1.dat"},
        {ApplicationUtil::getFontListFile(false).toString().toUtf8(), config + "/.settings/fonts.dat"},
        {ApplicationUtil::getFontListFile(true).toString().toUtf8(), config + "/.settings/fonts0.dat"},
        {ApplicationUtil::getImportAcceptDirectoryPath(0).toUtf8(), data + "/accept"},
        {ApplicationUtil::getMaterialDirectoryPath(0).toUtf8(), data + "/material"},
        {ApplicationUtil::getLogReportDirectoryPath(0).toUtf8(), data + "/vffl"},
        {ApplicationUtil::getLogReportDirectoryPath0().toUtf8(), data + "/vffl"},
        {ApplicationUtil::getColorProfilesDirectory(0).toString().toUtf8(), home + "/.color_profiles"},
        {ApplicationUtil::getSwapFileDirectory().toString().toUtf8(), data + "/.swap"},
        {ApplicationUtil::getSwapFileDirectoryName().toUtf8(), ".swap"},
        {ApplicationUtil::getSwapDirectory().toString().toUtf8(), data + "/swap"},
        {ApplicationUtil::getMemoryLogFile().toString().toUtf8(), data + "/memory.log"},
        {ApplicationUtil::getHtmlTipsDirectoryPath(0).toUtf8(), tmp + "/tempHtmlTips"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected);
    }
    EXPECT_EQ(ApplicationUtil::getFontsDirectory(0).getName().toUtf8(), "fonts");
    EXPECT_TRUE(ApplicationUtil::getFontsDirectory(0).getParent() == brelo::File(String::fromUtf8Text(home)));
    EXPECT_EQ(ApplicationUtil::getAdditionalFontsDirectory(0).getParent().getName().toUtf8(), "fonts");
    EXPECT_EQ(ApplicationUtil::getAdditionalFontsDirectory(0).getName().toUtf8(), "additional");

    const auto swap = ApplicationUtil::getSwapFilePathInfo();
    ASSERT_NE(swap, nullptr);
    EXPECT_FALSE(*swap != brelo::SwapFilePathInfo(ApplicationUtil::getSwapFileDirectory(), String(U"texture"),
                                                  String(U".dat")));
}

TEST_F(PathsTest, OtherStoragesHaveNoFolders) {
    EXPECT_TRUE(ApplicationUtil::getMaterialDirectoryPath(1).empty());
    EXPECT_TRUE(ApplicationUtil::getMaterialFilePath(1, 5).empty());
    EXPECT_TRUE(ApplicationUtil::getMaterialTemporaryFilePath(1, 5).empty());
    EXPECT_TRUE(ApplicationUtil::getMaterialThumbnailPath(1, String(U"a")).empty());
    EXPECT_TRUE(ApplicationUtil::getLogReportDirectoryPath(1).empty());
    EXPECT_TRUE(ApplicationUtil::getHtmlTipsDirectoryPath(1).empty());
    EXPECT_TRUE(ApplicationUtil::getColorProfilesDirectory(1).isEmpty());
    EXPECT_TRUE(ApplicationUtil::getFontsDirectory(1).isEmpty());
    EXPECT_TRUE(ApplicationUtil::getAdditionalFontsDirectory(1).isEmpty());
    try {
        ApplicationUtil::getImportAcceptDirectoryPath(1);
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000200000000ULL);
        EXPECT_EQ(e.getMessage().toUtf8(), "Failed to get a path of the cache directory.");
    }
}

TEST_F(PathsTest, MaterialFilesAreSpreadOverTwoFolderLevelsThatAreCreated) {
    const std::string material = root + "/data/material";
    struct Case {
        int32_t id;
        std::string folder;
        std::string file;
    };
    const Case cases[] = {
        {1234, "/000/001", "/000001234-1"},
        {123456789, "/123/456", "/123456789-1"},
        {0, "/000/000", "/000000000-1"},
        {-1234, "/-00/001", "/-00001234-1"},
        {2147483647, "/214/748", "/2147483647-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ApplicationUtil::getMaterialFilePath(0, c.id).toUtf8(), material + c.folder + c.file);
        EXPECT_TRUE(isDirectory(material + c.folder));
    }
    EXPECT_EQ(ApplicationUtil::getMaterialTemporaryFilePath(0, 1234).toUtf8(), material + "/000/001/000001234-1.tmp");
    EXPECT_EQ(ApplicationUtil::getMaterialThumbnailPath(0, String(U"brush 7")).toUtf8(),
              material + "/thumbs/brush 7.jpg");
    EXPECT_TRUE(isDirectory(material + "/thumbs"));
}

TEST_F(PathsTest, UniquePathsCountOnFromTheTrailingNumber) {
    const std::string folder = root + "/home";
    struct Case {
        const char* name;
        bool isDirectory;
        const char* expected;
    };
    const Case cases[] = {
        {"Art 007", false, "Art 008"},
        {"Art 099", false, "Art 100"},
        {"Art", false, "Art2"},
        {"Art 9.png", false, "Art 10.png"},
        {"Art 0", false, "Art 1"},
        {"a.b.c", false, "a.b2.c"},
        {"a.b", true, "a.b2"},
        {"Folder 1", true, "Folder 2"},
        {"x1234567890123456789", false, "x1234567890123456790"},
        {"x99999999999999999999", false, "x991000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const String path = String::fromUtf8Text(folder + "/" + c.name);
        const String unique =
            ApplicationUtil::createUniquePath(path, [](const String&, const String&, const String&) { return true; },
                                              c.isDirectory);
        EXPECT_EQ(unique.toUtf8(), folder + "/" + c.expected);
    }
    EXPECT_TRUE(ApplicationUtil::createUniquePath(String(), [](auto&, auto&, auto&) { return true; }, false).empty());
}

TEST_F(PathsTest, UniquePathsSkipTakenAndRefusedCandidates) {
    const std::string folder = root + "/home";
    touch(folder + "/Art 2.png");
    touch(folder + "/Art 3.png");
    std::vector<std::string> offered;
    const String unique = ApplicationUtil::createUniquePath(
        String::fromUtf8Text(folder + "/Art 1.png"),
        [&offered](const String& path, const String& base, const String& extension) {
            offered.push_back(path.toUtf8() + "|" + base.toUtf8() + "|" + extension.toUtf8());
            return base.toUtf8() != "Art 4";
        },
        false);
    EXPECT_EQ(unique.toUtf8(), folder + "/Art 5.png");
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0], folder + "/Art 4.png|Art 4|.png");
    EXPECT_EQ(offered[1], folder + "/Art 5.png|Art 5|.png");
}

TEST_F(PathsTest, HtmlTipsAreWrittenFromResourcesAndRemoved) {
    EXPECT_THROW(ApplicationUtil::getHtmlTipsHtml(String(U"tips"), String()), brelo::Exception);
    try {
        ApplicationUtil::getHtmlTipsHtml(String(U"tips"), String());
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000100000000ULL);
        EXPECT_EQ(e.getMessage().toUtf8(), "getHtmlTipsHtml: Parameter is invalid.");
    }
    const std::string folder = root + "/tmp/tempHtmlTips";
    ApplicationUtil::prepareHtmlTips(String(U"tips"), {});
    EXPECT_TRUE(isDirectory(folder));
    ApplicationUtil::removeHtmlTips();
    EXPECT_FALSE(isDirectory(folder));
    // Removing what is not there is no failure.
    ApplicationUtil::removeHtmlTips();
}

}  // namespace
}  // namespace veskpaint
