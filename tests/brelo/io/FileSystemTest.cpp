#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "FileTestSupport.h"
#include "brelo/io/FileSystem.h"
#include "brelo/util/StringUtil.h"

using namespace brelo;
using brelo::filetest::TempFolder;
using brelo::filetest::u8;

namespace {

constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"};

// Points the user's folders into a temporary folder and puts everything back afterwards.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            saved[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
        temp.makeFolder("home/someone");
        setenv("HOME", temp.path("home/someone").c_str(), 1);
        setenv("XDG_CONFIG_HOME", temp.path("config").c_str(), 1);
        setenv("XDG_DATA_HOME", temp.path("data/").c_str(), 1);
        setenv("TMPDIR", temp.path("tmp").c_str(), 1);
        FileSystem::setDirectoryNames(U"vesk inc", U"veskPaint");
    }

    void TearDown() override {
        for (const auto& [name, value] : saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        FileSystem::setDirectoryNames(String(), String());
    }

    TempFolder temp;
    std::map<std::string, std::optional<std::string>> saved;
};

TEST_F(FileSystemTest, ApplicationFolders) {
    EXPECT_EQ(FileSystem::getStorageCount(), 1);
    EXPECT_EQ(u8(FileSystem::getStoragePath(0)), temp.path("home/"));
    EXPECT_EQ(u8(FileSystem::getUserDirectoryPath(0)), temp.path("home/someone/veskPaint"));
    EXPECT_EQ(u8(FileSystem::getRoamingDataDirectoryPath(0)), temp.path("config/vesk inc/veskPaint"));
    EXPECT_EQ(u8(FileSystem::getApplicationDataDirectoryPath(0)), temp.path("data/vesk inc/veskPaint"));
    EXPECT_EQ(u8(FileSystem::getTemporaryDirectoryPath(0)), temp.path("tmp/vesk inc/veskPaint"));
    // The temporary folder is named, not made.
    EXPECT_FALSE(temp.exists("tmp"));
}

TEST_F(FileSystemTest, DefaultsWithoutTheVariables) {
    unsetenv("XDG_CONFIG_HOME");
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    unsetenv("TMPDIR");
    FileSystem::clearCache();
    EXPECT_EQ(u8(FileSystem::getRoamingDataDirectoryPath(0)), temp.path("home/someone/.config/vesk inc/veskPaint"));
    EXPECT_EQ(u8(FileSystem::getApplicationDataDirectoryPath(0)),
              temp.path("home/someone/.local/share/vesk inc/veskPaint"));
    EXPECT_EQ(u8(FileSystem::getTemporaryDirectoryPath(0)), "/tmp/vesk inc/veskPaint");
}

TEST_F(FileSystemTest, CachedUntilClearedOrRenamed) {
    EXPECT_EQ(u8(FileSystem::getUserDirectoryPath(0)), temp.path("home/someone/veskPaint"));
    setenv("HOME", temp.path("home/other").c_str(), 1);
    setenv("XDG_DATA_HOME", temp.path("data2").c_str(), 1);
    EXPECT_EQ(u8(FileSystem::getUserDirectoryPath(0)), temp.path("home/someone/veskPaint"));
    FileSystem::clearCache();
    EXPECT_EQ(u8(FileSystem::getUserDirectoryPath(0)), temp.path("home/other/veskPaint"));

    FileSystem::setDirectoryNames(U"maker", U"product");
    EXPECT_EQ(u8(FileSystem::getUserDirectoryPath(0)), temp.path("home/other/product"));
    EXPECT_EQ(u8(FileSystem::getApplicationDataDirectoryPath(0)), temp.path("data2/maker/product"));

    // Joining empty names leaves the folder itself, as a folder path.
    FileSystem::setDirectoryNames(String(), String());
    EXPECT_EQ(u8(FileSystem::getApplicationDataDirectoryPath(0)), temp.path("data2/"));
    EXPECT_EQ(u8(FileSystem::getUserDirectoryPath(0)), temp.path("home/other/"));
}

TEST_F(FileSystemTest, OtherStorageNumbersGiveEmptyAnswers) {
    for (int32_t storage : {1, -1}) {
        EXPECT_EQ(u8(FileSystem::getStoragePath(storage)), "");
        EXPECT_EQ(u8(FileSystem::getStorageDrivePath(storage)), "");
        EXPECT_EQ(u8(FileSystem::getUserDirectoryPath(storage)), "");
        EXPECT_EQ(u8(FileSystem::getRoamingDataDirectoryPath(storage)), "");
        EXPECT_EQ(u8(FileSystem::getApplicationDataDirectoryPath(storage)), "");
        EXPECT_EQ(u8(FileSystem::getTemporaryDirectoryPath(storage)), "");
        EXPECT_EQ(FileSystem::getStorageState(storage), FileSystem::kStateNotStorage);
        EXPECT_FALSE(FileSystem::isStorageReadable(storage));
        EXPECT_FALSE(FileSystem::isStorageWritable(storage));
        EXPECT_EQ(u8(FileSystem::getStorageName(storage, true)), "");
        EXPECT_EQ(FileSystem::getFreeSpace(storage), 0);
        EXPECT_EQ(FileSystem::getTotalSpace(storage), 0);
    }
    EXPECT_EQ(u8(FileSystem::getStorageReadOnlyMessage(-1)), "");
    EXPECT_EQ(u8(FileSystem::getStorageUnavailableMessage(-1)), "");
    const String storageWord = StringUtil::localize(U"Storage_Type_Storage");
    EXPECT_EQ(FileSystem::getStorageReadOnlyMessage(1),
              StringUtil::format(StringUtil::localize(U"Storage_Error_ReadOnly"), storageWord.c_str()));
    EXPECT_EQ(FileSystem::getStorageUnavailableMessage(1),
              StringUtil::format(StringUtil::localize(U"Storage_Error_Unavailable"), storageWord.c_str()));
}

TEST_F(FileSystemTest, StorageStateFollowsTheProfileFolder) {
    EXPECT_EQ(FileSystem::getStorageState(0), FileSystem::kStateWritable);
    EXPECT_TRUE(FileSystem::isStorageReadable(0));
    EXPECT_TRUE(FileSystem::isStorageWritable(0));

    setenv("HOME", temp.path("home/gone").c_str(), 1);
    EXPECT_EQ(FileSystem::getStorageState(0), FileSystem::kStateWritable);
    FileSystem::clearCache();
    EXPECT_EQ(FileSystem::getStorageState(0), FileSystem::kStateUnavailable);
    EXPECT_FALSE(FileSystem::isStorageReadable(0));
    EXPECT_FALSE(FileSystem::isStorageWritable(0));
}

TEST_F(FileSystemTest, VolumeOfTheProfile) {
    const std::string drive = u8(FileSystem::getStorageDrivePath(0));
    ASSERT_FALSE(drive.empty());
    EXPECT_EQ(drive.back(), '/');
    EXPECT_EQ(temp.path("home/someone/").rfind(drive, 0), 0u) << drive;
    // The mount point: on the profile's device, and its parent (if any) is not.
    struct stat profile {};
    struct stat root {};
    ASSERT_EQ(stat(temp.path("home/someone").c_str(), &profile), 0);
    ASSERT_EQ(stat(drive.c_str(), &root), 0);
    EXPECT_EQ(profile.st_dev, root.st_dev);
    if (drive != "/") {
        struct stat above {};
        ASSERT_EQ(stat((drive + "..").c_str(), &above), 0);
        EXPECT_NE(above.st_dev, root.st_dev);
    }

    const std::string mountPoint = drive == "/" ? drive : drive.substr(0, drive.size() - 1);
    const std::string name = u8(FileSystem::getStorageName(0, true));
    EXPECT_EQ(name.substr(name.size() - mountPoint.size() - 3), " (" + mountPoint + ")") << name;
    EXPECT_EQ(FileSystem::getStorageReadOnlyMessage(0),
              StringUtil::format(StringUtil::localize(U"Storage_Error_ReadOnly"),
                                 FileSystem::getStorageName(0, false).c_str()));

    struct statvfs volume {};
    ASSERT_EQ(statvfs(drive.c_str(), &volume), 0);
    EXPECT_EQ(FileSystem::getTotalSpace(0), static_cast<int64_t>(volume.f_blocks * volume.f_frsize));
    EXPECT_GT(FileSystem::getFreeSpace(), 0);
    EXPECT_LE(FileSystem::getFreeSpace(0), FileSystem::getTotalSpace(0));

    EXPECT_TRUE(FileSystem::isSameVolume(temp.item("home/someone"), temp.item("not/yet/made")));
    EXPECT_FALSE(FileSystem::isSameVolume(temp.item("home"), U"/proc/self"));
}

TEST_F(FileSystemTest, DocumentsFolder) {
    EXPECT_EQ(u8(FileSystem::getDocumentsDirectoryPath()), temp.path("home/someone/Documents/veskPaint"));
    temp.makeFolder("config");
    temp.write("config/user-dirs.dirs", "# folders\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                        "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
    EXPECT_EQ(u8(FileSystem::getDocumentsDirectoryPath()), temp.path("home/someone/Papers/veskPaint"));
    temp.write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/documents\"\n");
    EXPECT_EQ(u8(FileSystem::getDocumentsDirectoryPath()), "/srv/documents/veskPaint");
}

}  // namespace
