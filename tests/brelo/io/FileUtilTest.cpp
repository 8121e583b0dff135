#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "FileTestSupport.h"
#include "brelo/io/FileUtil.h"
#include "brelo/engine/ErrorUtil.h"

using namespace brelo;
using brelo::filetest::TempFolder;
using brelo::filetest::thrown;
using brelo::filetest::u8;

namespace {

constexpr uint64_t kOpen = 0x1001000100000000ULL;
constexpr uint64_t kSeek = 0x1001002300000000ULL;
constexpr uint64_t kRemove = 0x1001002400000000ULL;
constexpr uint64_t kGetInfo = 0x1001002500000000ULL;
constexpr uint64_t kCreateDirectory = 0x1001002600000000ULL;
constexpr uint64_t kTruncate = 0x1001002B00000000ULL;

mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

TEST(FileUtilTest, StatusOfItems) {
    TempFolder temp;
    temp.write("ten.bin", "0123456789");
    temp.makeFolder("folder");

    EXPECT_TRUE(FileUtil::exists(temp.item("ten.bin")));
    EXPECT_TRUE(FileUtil::exists(temp.item("folder/")));
    EXPECT_FALSE(FileUtil::exists(temp.item("missing")));
    // A path through a file names nothing, as on the system's platform.
    EXPECT_FALSE(FileUtil::exists(temp.item("ten.bin/x")));

    EXPECT_TRUE(FileUtil::isFile(temp.item("ten.bin")));
    EXPECT_FALSE(FileUtil::isFile(temp.item("folder")));
    EXPECT_TRUE(FileUtil::isDirectory(temp.item("folder")));
    EXPECT_FALSE(FileUtil::isDirectory(temp.item("ten.bin")));
    EXPECT_EQ(FileUtil::getLength(temp.item("ten.bin")), 10);
    EXPECT_TRUE(FileUtil::isWritable(temp.item("ten.bin")));
    chmod(temp.path("ten.bin").c_str(), 0444);
    EXPECT_FALSE(FileUtil::isWritable(temp.item("ten.bin")));

    Exception notFile = thrown([&] { FileUtil::getLength(temp.item("folder")); });
    EXPECT_EQ(notFile.getCode(), kGetInfo);
    EXPECT_EQ(u8(notFile.getMessage()), "[FU::getLength] This item is not a file. mode: " +
                                            std::to_string(modeOf(temp.path("folder")) & 0xFFFF) +
                                            ", path: " + temp.path("folder") + ".");
}

TEST(FileUtilTest, StatusOfAMissingItemThrows) {
    TempFolder temp;
    const String missing = temp.item("missing");
    const std::function<void()> queries[] = {
        [&] { FileUtil::isFile(missing); },
        [&] { FileUtil::isDirectory(missing); },
        [&] { FileUtil::isWritable(missing); },
        [&] { FileUtil::getLength(missing); },
        [&] { FileUtil::getLastModifiedTime(missing); },
    };
    for (const auto& query : queries) {
        Exception e = thrown(query);
        EXPECT_EQ(e.getCode(), kGetInfo);
        EXPECT_EQ(u8(e.getMessage()), "[FU::statOrThrow] Can't stat an item. error: No such file or directory (2), path: " +
                                          temp.path("missing") + ".");
    }
    Exception root = thrown([] { FileUtil::exists(U"/"); });
    EXPECT_EQ(u8(root.getMessage()), "[FU::toPlatformPath] This path cannot be converted: /");
}

TEST(FileUtilTest, LinksTimesAndPermissions) {
    TempFolder temp;
    temp.write("file", "x");
    temp.makeFolder("folder");
    ASSERT_EQ(symlink(temp.path("folder").c_str(), temp.path("link").c_str()), 0);

    EXPECT_TRUE(FileUtil::isSymbolicLink(temp.item("link")));
    // The link itself is asked about, also when written as a folder.
    EXPECT_TRUE(FileUtil::isSymbolicLink(temp.item("link/")));
    EXPECT_FALSE(FileUtil::isSymbolicLink(temp.item("folder")));
    EXPECT_FALSE(FileUtil::isSymbolicLink(temp.item("file")));
    Exception missing = thrown([&] { FileUtil::isSymbolicLink(temp.item("missing")); });
    EXPECT_EQ(missing.getCode(), 0x0001000200000000ULL);
    EXPECT_EQ(u8(missing.getMessage()), "Failed to get file attributes: The system cannot find the file specified. (2)");

    FileUtil::setLastModifiedTime(temp.item("file"), 1000000000.75);
    EXPECT_EQ(FileUtil::getLastModifiedTime(temp.item("file")), 1000000000.0);
    Exception setTime = thrown([&] { FileUtil::setLastModifiedTime(temp.item("missing"), 1.0); });
    EXPECT_EQ(setTime.getCode(), kGetInfo);
    EXPECT_EQ(u8(setTime.getMessage()),
              "[FU::setLastModifiedTime] Can't set last modified time. error: No such file or directory (2), path: " +
                  temp.path("missing") + ".");

    chmod(temp.path("file").c_str(), 0444);
    FileUtil::giveReadWritePermission(temp.item("file"));
    EXPECT_EQ(modeOf(temp.path("file")) & 0777, 0644u);
    // A folder keeps the right to be entered.
    chmod(temp.path("folder").c_str(), 0500);
    FileUtil::giveReadWritePermission(temp.item("folder"));
    EXPECT_EQ(modeOf(temp.path("folder")) & 0777, 0700u);
    Exception permission = thrown([&] { FileUtil::giveReadWritePermission(temp.item("missing")); });
    EXPECT_EQ(u8(permission.getMessage()),
              "[FU::giveReadWritePermission] Can't give read/write permission. error: No such file or directory (2), "
              "path: " + temp.path("missing") + ".");
}

TEST(FileUtilTest, CreatingAndRemovingFolders) {
    TempFolder temp;
    temp.write("file", "x");

    FileUtil::createDirectory(temp.item("one"));
    FileUtil::createDirectory(temp.item("one/"));
    EXPECT_TRUE(FileUtil::isDirectory(temp.item("one")));
    Exception onFile = thrown([&] { FileUtil::createDirectory(temp.item("file")); });
    EXPECT_EQ(onFile.getCode(), kCreateDirectory);
    EXPECT_EQ(u8(onFile.getMessage()),
              "[FU::createDirectory] Can't create a directory. error: File exists (17), path: " + temp.path("file") + ".");

    FileUtil::createDirectories(temp.item("a/b/c/"));
    FileUtil::createDirectories(temp.item("a/b/c"));
    EXPECT_TRUE(FileUtil::isDirectory(temp.item("a/b/c")));
    Exception relative = thrown([] { FileUtil::createDirectories(U"relative/folder"); });
    EXPECT_EQ(relative.getCode(), kCreateDirectory);
    EXPECT_EQ(u8(relative.getMessage()), "[FU::createDirectories] A relative path is given. path: relative/folder.");
    EXPECT_FALSE(FileUtil::exists(U"relative"));
    Exception underFile = thrown([&] { FileUtil::createDirectories(temp.item("file/sub")); });
    EXPECT_EQ(underFile.getCode(), kCreateDirectory);

    EXPECT_FALSE(FileUtil::removeDirectoryIfEmpty(temp.item("a/b")));
    EXPECT_TRUE(FileUtil::exists(temp.item("a/b/c")));
    EXPECT_TRUE(FileUtil::removeDirectoryIfEmpty(temp.item("a/b/c/")));
    EXPECT_FALSE(FileUtil::exists(temp.item("a/b/c")));
    Exception missing = thrown([&] { FileUtil::removeDirectoryIfEmpty(temp.item("missing")); });
    EXPECT_EQ(missing.getCode(), kRemove);
    EXPECT_EQ(u8(missing.getMessage()),
              "[FU::removeDirectoryIfEmpty] Can't remove an item. error: No such file or directory (2), path: " +
                  temp.path("missing") + ".");
}

TEST(FileUtilTest, SeveralThreadsCreateOneTree) {
    TempFolder temp;
    const String deep = temp.item("a/b/c/d/e/f/g/h");
    std::vector<std::thread> threads;
    std::vector<int> failures(6, 0);
    for (size_t i = 0; i < failures.size(); ++i) {
        threads.emplace_back([&deep, &failures, i] {
            try {
                FileUtil::createDirectories(deep);
            } catch (const Exception&) {
                failures[i] = 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(6, 0));
    EXPECT_TRUE(FileUtil::isDirectory(deep));
}

TEST(FileUtilTest, OpeningFiles) {
    TempFolder temp;
    temp.makeFolder("folder");
    Exception missing = thrown([&] { FileUtil::openFile(temp.item("missing"), U"rb"); });
    EXPECT_EQ(missing.getCode(), kOpen);
    EXPECT_EQ(u8(missing.getMessage()),
              "[FU::openFile] Couldn't open a file: " + temp.path("missing") + " Detail: No such file or directory (2)");
    // A folder is refused as the system's platform refuses it, whatever the mode.
    for (const char32_t* mode : {U"rb", U"wb", U"rb+"}) {
        Exception folder = thrown([&] { FileUtil::openFile(temp.item("folder"), mode); });
        EXPECT_EQ(u8(folder.getMessage()),
                  "[FU::openFile] Couldn't open a file: " + temp.path("folder") + " Detail: Permission denied (13)");
    }
    FILE* file = FileUtil::openFile(temp.item("new"), U"wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(temp.exists("new"));
}

TEST(FileUtilTest, PositioningFailuresNameTheMove) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    FILE* pipeFile = fdopen(ends[0], "rb");
    ASSERT_NE(pipeFile, nullptr);
    const String spipeText = ErrorUtil::getStringFromErrno(29);

    struct Case {
        int64_t offset;
        int32_t origin;
        const char* text;
    };
    const Case cases[] = {
        {0, SEEK_END, "Couldn't seek a file to the end: "},
        {5, SEEK_END, "Couldn't seek a file to 5 from the end: "},
        {0, SEEK_SET, "Couldn't seek a file to the start: "},
        {7, SEEK_SET, "Couldn't seek a file to 7: "},
        {-3, SEEK_CUR, "Couldn't seek a file for -3: "},
    };
    for (const Case& c : cases) {
        Exception e = thrown([&] { FileUtil::seekFile(pipeFile, U"/pipe", c.offset, c.origin); });
        EXPECT_EQ(e.getCode(), kSeek);
        EXPECT_EQ(u8(e.getMessage()), std::string("[FU::seekFile] ") + c.text + "/pipe, Detail: " + u8(spipeText));
    }
    Exception origin = thrown([&] { FileUtil::seekFile(pipeFile, U"/pipe", 3, 9); });
    EXPECT_EQ(u8(origin.getMessage()).rfind("[FU::seekFile] Couldn't seek a file for 3/9: /pipe, Detail: ", 0), 0u);

    Exception tell = thrown([&] { FileUtil::tellFile(pipeFile, U"/pipe"); });
    EXPECT_EQ(tell.getCode(), kGetInfo);
    EXPECT_EQ(u8(tell.getMessage()), "[FU::tellFile] Failed to get the position: /pipe, Detail: " + u8(spipeText));

    Exception length = thrown([&] { FileUtil::setFileLength(pipeFile, 0); });
    EXPECT_EQ(length.getCode(), kTruncate);
    EXPECT_EQ(u8(length.getMessage()), "[FU::setFileLength] ftruncate failed. error: Invalid argument (22).");

    std::fclose(pipeFile);
    close(ends[1]);
}

TEST(FileUtilTest, SettingTheLengthOfAnOpenFile) {
    TempFolder temp;
    temp.write("f", "0123456789");
    FILE* file = FileUtil::openFile(temp.item("f"), U"rb+");
    FileUtil::setFileLength(file, 4);
    FileUtil::seekFile(file, temp.item("f"), 0, SEEK_END);
    EXPECT_EQ(FileUtil::tellFile(file, temp.item("f")), 4);
    FileUtil::setFileLength(file, 6);
    std::fclose(file);
    EXPECT_EQ(temp.read("f"), std::string("0123\0\0", 6));
}

}  // namespace
