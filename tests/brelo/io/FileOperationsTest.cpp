#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "brelo/io/File.h"
#include "brelo/io/FileUtil.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"

using namespace brelo;
using brelo::filetest::TempFolder;
using brelo::filetest::thrown;
using brelo::filetest::u8;
using brelo::filetest::withoutPermissionOverride;

namespace {

constexpr uint64_t kInvalidParameter = 0x0001000100000000ULL;
constexpr uint64_t kOpen = 0x1001000100000000ULL;
constexpr uint64_t kMove = 0x1001002700000000ULL;
constexpr uint64_t kCopy = 0x1001002C00000000ULL;

std::vector<std::string> sortedTexts(const std::vector<File>& files) {
    std::vector<std::string> texts;
    for (const File& file : files) {
        texts.push_back(u8(file.toString()));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::string linkTarget(const std::string& path) {
    char buffer[4096] = {};
    ssize_t length = readlink(path.c_str(), buffer, sizeof buffer - 1);
    return length < 0 ? std::string() : std::string(buffer, static_cast<size_t>(length));
}

// tree/
//   top.txt        "top"
//   nested/inner/deep.bin  "deep"
//   nested/empty/
//   to-outside  -> outside/   (a link to a folder out of the tree)
//   to-top      -> tree/top.txt
//   dangling    -> missing
// outside/keep.txt "keep"
class FileTree : public ::testing::Test {
protected:
    void SetUp() override {
        temp.makeFolder("tree/nested/inner");
        temp.makeFolder("tree/nested/empty");
        temp.makeFolder("outside");
        temp.write("tree/top.txt", "top");
        temp.write("tree/nested/inner/deep.bin", "deep");
        temp.write("outside/keep.txt", "keep");
        ASSERT_EQ(symlink(temp.path("outside").c_str(), temp.path("tree/to-outside").c_str()), 0);
        ASSERT_EQ(symlink(temp.path("tree/top.txt").c_str(), temp.path("tree/to-top").c_str()), 0);
        ASSERT_EQ(symlink(temp.path("missing").c_str(), temp.path("tree/dangling").c_str()), 0);
    }

    File at(const std::string& name) const { return File(temp.item(name)); }

    TempFolder temp;
};

TEST_F(FileTree, RemovingATreeRemovesLinksAsLinks) {
    at("tree").remove();
    EXPECT_FALSE(temp.exists("tree"));
    // What a link led to is left alone.
    EXPECT_EQ(temp.read("outside/keep.txt"), "keep");

    ASSERT_EQ(symlink(temp.path("outside").c_str(), temp.path("link").c_str()), 0);
    at("link/").remove();
    EXPECT_FALSE(temp.exists("link"));
    EXPECT_EQ(temp.read("outside/keep.txt"), "keep");

    FileUtil::removeItem(temp.item("missing"));
    at("missing/").remove();
}

TEST_F(FileTree, RemovalFailureNamesTheItem) {
    chmod(temp.path().c_str(), 0755);
    chmod(temp.path("tree").c_str(), 0777);
    chmod(temp.path("tree/nested").c_str(), 0777);
    chmod(temp.path("tree/nested/inner").c_str(), 0555);
    Exception e(0, String());
    withoutPermissionOverride([&] { e = thrown([&] { at("tree").remove(); }); });
    EXPECT_EQ(e.getCode(), 0x1001002400000000ULL);
    EXPECT_EQ(u8(e.getMessage()), "[FU::removeItem] Can't remove an item. error: Permission denied (13), path: " +
                                      temp.path("tree/nested/inner/deep.bin") + ".");
    // What was removed before the failure stays removed; the rest is still there.
    EXPECT_FALSE(temp.exists("tree/top.txt"));
    EXPECT_EQ(temp.read("tree/nested/inner/deep.bin"), "deep");
}

TEST_F(FileTree, MovingATree) {
    at("tree").moveTo(at("moved"));
    EXPECT_FALSE(temp.exists("tree"));
    EXPECT_EQ(temp.read("moved/top.txt"), "top");
    EXPECT_EQ(temp.read("moved/nested/inner/deep.bin"), "deep");
    EXPECT_TRUE(std::filesystem::is_directory(temp.path("moved/nested/empty")));
    EXPECT_EQ(linkTarget(temp.path("moved/to-outside")), temp.path("outside"));
    EXPECT_EQ(linkTarget(temp.path("moved/dangling")), temp.path("missing"));

    // The platform's rename never replaces an item.
    Exception existing = thrown([&] { at("moved").moveTo(at("outside")); });
    EXPECT_EQ(existing.getCode(), kMove);
    EXPECT_EQ(u8(existing.getMessage()), "[FU::moveItem] The destination item already exists. src: " +
                                             temp.path("moved") + ", dst: " + temp.path("outside") + ".");
    EXPECT_EQ(temp.read("moved/top.txt"), "top");
    EXPECT_EQ(temp.read("outside/keep.txt"), "keep");

    Exception missing = thrown([&] { FileUtil::moveItem(temp.item("missing"), temp.item("elsewhere")); });
    EXPECT_EQ(missing.getCode(), kMove);
    EXPECT_EQ(u8(missing.getMessage()), "[FU::moveItem] Can't move an item. error: No such file or directory (2), src: " +
                                            temp.path("missing") + ", dst: " + temp.path("elsewhere") + ".");

    Exception unavailable = thrown([&] { at("moved").moveTo(File(U"//server")); });
    EXPECT_EQ(unavailable.getCode(), kInvalidParameter);
    EXPECT_EQ(u8(unavailable.getMessage()), "[File::moveTo] Target item is unavailable: //server");
}

TEST(FileMoveTest, AcrossVolumesCopiesAndRemoves) {
    TempFolder temp;
    std::string other = "/dev/shm";
    struct stat here {};
    struct stat there {};
    if (stat(temp.path().c_str(), &here) != 0 || stat(other.c_str(), &there) != 0 || here.st_dev == there.st_dev ||
        access(other.c_str(), W_OK) != 0) {
        GTEST_SKIP() << "no second volume";
    }
    const std::string target = other + "/brelo-io-move-" + std::to_string(getpid());
    temp.write("file", "moved bytes");
    FileUtil::moveItem(temp.item("file"), String::fromUtf8Text(target));
    EXPECT_FALSE(temp.exists("file"));
    EXPECT_EQ(TempFolder::readPath(target), "moved bytes");
    unlink(target.c_str());

    // A folder cannot travel to another volume: the copy refuses it.
    temp.makeFolder("folder");
    Exception folder = thrown([&] { FileUtil::moveItem(temp.item("folder"), String::fromUtf8Text(target)); });
    EXPECT_EQ(folder.getCode(), kCopy);
    EXPECT_EQ(u8(folder.getMessage()), "[File::copyFileTo] Source is a directory: " + temp.path("folder"));
    EXPECT_TRUE(temp.exists("folder"));
}

TEST_F(FileTree, CopyingOntoNames) {
    temp.write("source.txt", "source bytes");
    const File source = at("source.txt");

    source.copyFileTo(at("new.txt"));
    EXPECT_EQ(temp.read("new.txt"), "source bytes");

    temp.write("longer.txt", "a much longer previous content");
    source.copyFileTo(at("longer.txt"));
    EXPECT_EQ(temp.read("longer.txt"), "source bytes");

    // An existing folder, written with or without its separator, receives the file.
    source.copyFileTo(at("outside"));
    EXPECT_EQ(temp.read("outside/source.txt"), "source bytes");
    source.copyFileTo(at("tree/nested/"));
    EXPECT_EQ(temp.read("tree/nested/source.txt"), "source bytes");
    // Through a link to a file, the file it leads to is overwritten.
    source.copyFileTo(at("tree/to-top"));
    EXPECT_EQ(temp.read("tree/top.txt"), "source bytes");

    temp.write("empty", "");
    at("empty").copyFileTo(at("empty-copy"));
    EXPECT_TRUE(temp.exists("empty-copy"));
    EXPECT_EQ(temp.read("empty-copy"), "");

    source.copyFileToAndRemove(at("moved.txt"));
    EXPECT_FALSE(temp.exists("source.txt"));
    EXPECT_EQ(temp.read("moved.txt"), "source bytes");
}

TEST_F(FileTree, CopyRefusals) {
    temp.write("source.txt", "source bytes");
    const File source = at("source.txt");
    struct Case {
        std::function<void()> copy;
        std::string message;
    };
    const std::string src = temp.path("source.txt");
    const Case cases[] = {
        {[&] { source.copyFileTo(at("no-folder/")); },
         "[File::copyFileTo] Destination does not exist: " + temp.path("no-folder/")},
        {[&] { source.copyFileTo(at("tree/top.txt/")); },
         // A file written as a folder names nothing, as on the system's platform.
         "[File::copyFileTo] Destination does not exist: " + temp.path("tree/top.txt/")},
        {[&] { source.copyFileTo(at("no-folder/x.txt")); },
         "[File::copyFileTo] No such file or directory: " + temp.path("no-folder/x.txt")},
        {[&] { source.copyFileTo(at("source.txt")); },
         "[File::copyFileTo] Source and destination are identical. src: " + src + ", dst: " + src + "."},
        {[&] { source.copyFileTo(File(temp.item(""))); },
         "[File::copyFileTo] Source and destination are identical. src: " + src + ", dst: " + temp.path() + "/."},
        {[&] { at("missing").copyFileTo(at("x")); }, "[File::copyFileTo] Source does not exist: " + temp.path("missing")},
        {[&] { at("tree").copyFileTo(at("x")); }, "[File::copyFileTo] Source is a directory: " + temp.path("tree")},
        {[&] { File(U"//server").copyFileTo(at("x")); }, "[File::copyFileTo] Source is unavaialble: //server"},
        {[&] { source.copyFileTo(File(U"//server")); }, "[File::copyFileTo] Destination is unavaialble: //server"},
    };
    for (const Case& c : cases) {
        Exception e = thrown(c.copy);
        EXPECT_EQ(e.getCode(), kCopy) << c.message;
        EXPECT_EQ(u8(e.getMessage()), c.message);
    }
    EXPECT_EQ(temp.read("source.txt"), "source bytes");
    EXPECT_FALSE(temp.exists("x"));
}

TEST_F(FileTree, Listings) {
    const File tree = at("tree");
    const std::string base = temp.path("tree/");
    EXPECT_EQ(sortedTexts(tree.listFiles(FileFilterType::All, false)),
              (std::vector<std::string>{base + "dangling", base + "nested/", base + "to-outside/", base + "to-top",
                                        base + "top.txt"}));
    EXPECT_EQ(sortedTexts(tree.listFiles(FileFilterType::FilesOnly, false)),
              (std::vector<std::string>{base + "dangling", base + "to-top", base + "top.txt"}));
    EXPECT_EQ(sortedTexts(tree.listFiles(FileFilterType::DirectoriesOnly, false)),
              (std::vector<std::string>{base + "nested/", base + "to-outside/"}));

    std::vector<String> names = FileUtil::listFileNames(temp.item("tree/nested"), FileFilterType::All, false);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<String>{U"empty", U"inner"}));

    std::vector<File> kept{File(U"/first")};
    tree.listFilesToBuffer(&kept, FileFilterType::FilesOnly, false);
    EXPECT_EQ(kept.size(), 4u);
    EXPECT_EQ(u8(kept[0].toString()), "/first");
    tree.listFilesToBuffer(nullptr, FileFilterType::All, false);

    EXPECT_TRUE(at("missing").listFiles(FileFilterType::All, false).empty());
    EXPECT_TRUE(at("tree/top.txt").listFiles(FileFilterType::All, false).empty());
    Exception root = thrown([] { File(U"").listFiles(FileFilterType::All, false); });
    EXPECT_EQ(root.getCode(), kInvalidParameter);
    EXPECT_EQ(u8(root.getMessage()), "[File::listFiles] The root directory cannot be enumerated.");
}

TEST_F(FileTree, ListingErrors) {
    temp.write("tree/\xff\xfe", "not a UTF-8 name");
    const File tree = at("tree");
    EXPECT_THROW(tree.listFiles(FileFilterType::All, false), Exception);
    EXPECT_EQ(tree.listFiles(FileFilterType::All, true).size(), 5u);

    chmod(temp.path().c_str(), 0755);
    chmod(temp.path("tree/nested").c_str(), 0);
    Exception denied(0, String());
    withoutPermissionOverride([&] { denied = thrown([&] { at("tree/nested").listFiles(FileFilterType::All, false); }); });
    chmod(temp.path("tree/nested").c_str(), 0700);
    EXPECT_EQ(denied.getCode(), kOpen);
    EXPECT_EQ(u8(denied.getMessage()), "[File::listFiles] Failed to open directory. error: Permission denied (13), "
                                       "path: " + temp.path("tree/nested") + ".");
}

TEST_F(FileTree, ListingHoldsTheFolderLock) {
    Lock* lock = at("tree").getPathLock();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(File(temp.item("tree/")).getPathLock(), lock);
    EXPECT_NE(at("tree/nested").getPathLock(), lock);
    // The lock is recursive: a listing inside a held lock of the same folder goes on.
    LockScope held(lock);
    EXPECT_EQ(at("tree").listFiles(FileFilterType::All, false).size(), 5u);
    EXPECT_TRUE(lock->tryLock());
    lock->unlock();
}

TEST_F(FileTree, RecursiveListingIsDepthFirstPreOrder) {
    std::vector<File> all;
    at("tree/nested").listFilesRecursively(&all);
    std::vector<std::string> texts;
    for (const File& file : all) {
        texts.push_back(u8(file.toString()));
    }
    const std::string base = temp.path("tree/nested/");
    std::vector<std::string> sorted = texts;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{base + "empty/", base + "inner/", base + "inner/deep.bin"}));
    // A folder is followed at once by what lies below it.
    auto inner = std::find(texts.begin(), texts.end(), base + "inner/");
    ASSERT_NE(inner, texts.end());
    ASSERT_NE(inner + 1, texts.end());
    EXPECT_EQ(*(inner + 1), base + "inner/deep.bin");

    std::vector<File> none;
    at("tree/top.txt").listFilesRecursively(&none);
    at("missing").listFilesRecursively(&none);
    EXPECT_TRUE(none.empty());
}

TEST_F(FileTree, TotalLengths) {
    EXPECT_EQ(at("tree/top.txt").getTotalLength(nullptr, false), 3);
    EXPECT_EQ(at("missing").getTotalLength(nullptr, false), 0);
    // top 3, deep 4, the linked file 3 and the linked folder 4.
    EXPECT_EQ(at("tree").getTotalLength(nullptr, false), 14);
    EXPECT_EQ(at("tree").getTotalLength(nullptr, true), 10);

    int asked = 0;
    File::CancelTest cancel = [&asked] { return ++asked >= 2; };
    EXPECT_EQ(at("tree").getTotalLength(&cancel, false), 0);
    File::CancelTest never = [] { return false; };
    EXPECT_EQ(at("tree").getTotalLength(&never, false), 14);
}

TEST_F(FileTree, ItemTestsAndUnavailablePaths) {
    EXPECT_TRUE(at("tree").exists());
    EXPECT_TRUE(at("tree").isDirectory());
    EXPECT_TRUE(at("tree/top.txt").isFile());
    EXPECT_TRUE(at("tree/to-outside").isSymbolicLink());
    EXPECT_EQ(at("tree/top.txt").getLength(), 3);
    EXPECT_TRUE(at("tree/top.txt").isWritable());
    EXPECT_EQ(at("missing").getLastModifiedTime(), 0.0);
    at("missing").setLastModifiedTime(5.0);
    at("missing").giveReadWritePermission();
    EXPECT_FALSE(temp.exists("missing"));
    at("tree/top.txt").setLastModifiedTime(1234567890.0);
    EXPECT_EQ(at("tree/top.txt").getLastModifiedTime(), 1234567890.0);

    at("made/a/b").createDirectories();
    EXPECT_TRUE(at("made/a/b").isDirectory());
    EXPECT_TRUE(at("made/a/b").removeDirectoryIfEmpty());
    EXPECT_FALSE(at("made").removeDirectoryIfEmpty());

    struct Case {
        std::function<void(const File&)> operation;
        const char* prefix;
    };
    const Case cases[] = {
        {[](const File& f) { f.exists(); }, "[File::exists] This item is unavailable: "},
        {[](const File& f) { f.isFile(); }, "[File::isFile] This item is unavailable: "},
        {[](const File& f) { f.isDirectory(); }, "[File::isDirectory] This item is unavailable: "},
        {[](const File& f) { f.isSymbolicLink(); }, "[File::isSymbolicLink] This item is unavailable: "},
        {[](const File& f) { f.createDirectories(); }, "[File::createDirectories] This item is unavailable: "},
        {[](const File& f) { f.remove(); }, "[File::remove] This item is unavailable: "},
        {[](const File& f) { f.moveTo(File(U"/tmp/x")); }, "[File::moveTo] This item is unavailable: "},
        {[](const File& f) { f.listFiles(FileFilterType::All, false); }, "[File::listFiles] This item is unavailable: "},
    };
    for (const Case& c : cases) {
        Exception share = thrown([&] { c.operation(File(U"//server")); });
        EXPECT_EQ(share.getCode(), kInvalidParameter);
        EXPECT_EQ(u8(share.getMessage()), std::string(c.prefix) + "//server");
        // The root has no platform form: the conversion refuses it first.
        Exception root = thrown([&] { c.operation(File(U"/")); });
        EXPECT_EQ(root.getCode(), kInvalidParameter);
        EXPECT_EQ(u8(root.getMessage()), "[FU::toPlatformPath] This path cannot be converted: /");
    }
}

TEST(FileTypeTest, ByExtensionAndByHeader) {
    EXPECT_EQ(File(U"/x/a.ZIP").getFileType(), FileType::Zip);
    EXPECT_EQ(File(U"/x/b.Jpeg").getFileTypeByExtension(), FileType::Jpeg);
    EXPECT_EQ(File(U"/x/b.jpg").getFileTypeByExtension(), FileType::Jpg);
    EXPECT_EQ(File(U"/x/b.tar.zef").getFileTypeByExtension(), FileType::Zef);
    EXPECT_EQ(File(U"/x/b.text").getFileTypeByExtension(), FileType::Unrecognized);

    TempFolder temp;
    struct Case {
        const char* name;
        std::string bytes;
        FileType type;
    };
    const Case cases[] = {
        {"data", std::string("PK\x03\x04rest", 8), FileType::Zip},
        {"font", std::string("\x00\x01\x00\x00", 4), FileType::Ttf},
        {"open", "OTTO....", FileType::Otf},
        {"collection", "ttcf", FileType::Ttc},
        {"settings.bak", "KWCF\x01", FileType::Zcfg},
        {"blank", "", FileType::Unrecognized},
        {"short", "PK", FileType::Unrecognized},
        {"image", "\x89PNG\r\n\x1a\n", FileType::Unrecognized},
    };
    for (const Case& c : cases) {
        temp.write(c.name, c.bytes);
        EXPECT_EQ(File(temp.item(c.name)).getFileType(), c.type) << c.name;
    }
    Exception missing = thrown([&] { File(temp.item("missing")).getFileType(); });
    EXPECT_EQ(missing.getCode(), kOpen);

    const uint8_t otf[4] = {'O', 'T', 'T', 'O'};
    EXPECT_EQ(File::getFileTypeByHeader(otf), FileType::Otf);

    EXPECT_EQ(u8(File::getFileTypeExtension(FileType::Jpeg)), "jpeg");
    EXPECT_EQ(u8(File::getFileTypeExtension(FileType::Jpg)), "jpg");
    EXPECT_EQ(u8(File::getFileTypeExtension(FileType::Zip)), "zip");
    EXPECT_EQ(u8(File::getFileTypeExtension(FileType::Unrecognized)), "");
    EXPECT_EQ(u8(File::getFileTypeExtension(static_cast<FileType>(12))), "");
    EXPECT_EQ(u8(File::getFileTypeExtension(static_cast<FileType>(-1))), "");

    EXPECT_EQ(u8(File(U"page.HTM").getMimeType()), "text/html");
    EXPECT_EQ(u8(File(U"page.html").getMimeType()), "text/html");
    EXPECT_EQ(u8(File(U"a.TXT").getMimeType()), "text/plain");
    EXPECT_EQ(u8(File(U"note.text").getMimeType()), "");
}

TEST(FileReadTest, WholeFilesAndAssets) {
    TempFolder temp;
    std::string content;
    for (int i = 0; i < 3000; ++i) {
        content.push_back(static_cast<char>(i * 7));
    }
    temp.write("data", content);
    Buffer buffer = FileUtil::readFile(temp.item("data"));
    ASSERT_EQ(buffer.getSize(), content.size());
    EXPECT_EQ(std::memcmp(buffer.getData(), content.data(), content.size()), 0);
    Exception missing = thrown([&] { FileUtil::readFile(temp.item("missing")); });
    EXPECT_EQ(missing.getCode(), kOpen);

    int32_t count = -1;
    EXPECT_EQ(FileUtil::readAssetFile(U"", &count), nullptr);
    EXPECT_EQ(FileUtil::readAssetFile(U"x", nullptr), nullptr);
    std::unique_ptr<uint8_t[]> none = FileUtil::readAssetFile(U"no-such-asset-file.txt", &count);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none[0], 0);
    EXPECT_EQ(count, 0);

    // Asset names are taken relative to the folder of the running program.
    temp.write("asset.txt", "key = value");
    std::string executable = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    std::string relative = std::filesystem::relative(temp.path("asset.txt"), executable).string();
    std::unique_ptr<uint8_t[]> asset = FileUtil::readAssetFile(String::fromUtf8Text(relative), &count);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(count, 11);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(asset.get())), "key = value");
}

}  // namespace
