#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "brelo/io/File.h"
#include "brelo/io/ZipFile.h"

using namespace brelo;
using brelo::filetest::TempFolder;

namespace {

constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
// Reserved by the format; 99 would announce encryption.
constexpr uint16_t kUnknownMethod = 17;
constexpr uint16_t kMadeByUnix = 0x031E;
constexpr uint32_t kUnixRegularFile = 0100644u << 16;
constexpr uint32_t kUnixSymbolicLink = 0120777u << 16;

struct ZipEntry {
    std::string name;
    std::string data;
    uint16_t method = kStored;
    uint32_t externalAttributes = kUnixRegularFile;
    // Damage: added to the stored checksum; a count of compressed bytes left out while
    // the headers keep the full sizes; bytes added to the declared uncompressed size.
    uint32_t checksumDelta = 0;
    size_t droppedBytes = 0;
    uint32_t sizeExcess = 0;
    // Both headers give their sizes as 0xFFFFFFFF and the real ones in a zip64 extra
    // field, as for entries over 4 GiB.
    bool zip64 = false;
};

constexpr uint16_t kZip64ExtraTag = 0x0001;
constexpr uint16_t kZip64ExtraSize = 16;
constexpr uint32_t kZip64SizeMarker = 0xFFFFFFFF;
constexpr uint16_t kVersionZip64 = 45;

void putLe(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::string deflateRaw(const std::string& data) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The bytes of a zip archive: local headers with their data, the central directory and
// its end record.
std::string buildZip(const std::vector<ZipEntry>& entries) {
    std::string archive;
    std::string directory;
    for (const ZipEntry& entry : entries) {
        const std::string packed = entry.method == kDeflated ? deflateRaw(entry.data) : entry.data;
        const uint32_t checksum =
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                                        static_cast<uInt>(entry.data.size()))) +
            entry.checksumDelta;
        const uint64_t offset = archive.size();
        const uint64_t size = entry.data.size() + entry.sizeExcess;
        std::string extra;
        if (entry.zip64) {
            putLe(extra, kZip64ExtraTag, 2);
            putLe(extra, kZip64ExtraSize, 2);
            putLe(extra, size, 8);
            putLe(extra, packed.size(), 8);
        }
        auto common = [&](std::string& out) {
            putLe(out, entry.zip64 ? kVersionZip64 : 20, 2);  // version needed
            putLe(out, 0, 2);                                  // flags
            putLe(out, entry.method, 2);
            putLe(out, 0, 4);  // time and date
            putLe(out, checksum, 4);
            putLe(out, entry.zip64 ? kZip64SizeMarker : packed.size(), 4);
            putLe(out, entry.zip64 ? kZip64SizeMarker : size, 4);
            putLe(out, entry.name.size(), 2);
            putLe(out, extra.size(), 2);
        };
        putLe(archive, 0x04034B50, 4);
        common(archive);
        archive += entry.name;
        archive += extra;
        archive += packed.substr(0, packed.size() - std::min(entry.droppedBytes, packed.size()));

        putLe(directory, 0x02014B50, 4);
        putLe(directory, kMadeByUnix, 2);
        common(directory);
        putLe(directory, 0, 2);  // comment
        putLe(directory, 0, 2);  // disk
        putLe(directory, 0, 2);  // internal attributes
        putLe(directory, entry.externalAttributes, 4);
        putLe(directory, offset, 4);
        directory += entry.name;
        directory += extra;
    }
    const uint64_t directoryOffset = archive.size();
    archive += directory;
    putLe(archive, 0x06054B50, 4);
    putLe(archive, 0, 4);  // disks
    putLe(archive, entries.size(), 2);
    putLe(archive, entries.size(), 2);
    putLe(archive, directory.size(), 4);
    putLe(archive, directoryOffset, 4);
    putLe(archive, 0, 2);  // comment
    return archive;
}

std::string patterned(size_t length) {
    std::string text(length, '\0');
    uint32_t state = 12345;
    for (char& c : text) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>((state >> 16) % 7 == 0 ? state >> 8 : 'a' + (state >> 16) % 5);
    }
    return text;
}

// Every item below the folder, as paths relative to it ("a/b.txt"), links included.
std::set<std::string> listTree(const std::string& folder) {
    std::set<std::string> items;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        items.insert(std::filesystem::relative(item.path(), folder).string());
    }
    return items;
}

// The archive lies beside an intermediate folder that holds the destination, so that a
// name climbing one or two levels would land inside the temporary folder where the
// test sees it.
class ZipFileTest : public ::testing::Test {
protected:
    void SetUp() override { temp.makeFolder("outer/dest"); }

    File archiveFile() const { return File(temp.item("archive.zip")); }
    File destination() const { return File(temp.item("outer/dest") + U"/"); }
    std::string destinationPath(const std::string& name) const { return temp.path("outer/dest/" + name); }

    bool extract(const std::string& bytes) {
        temp.write("archive.zip", bytes);
        ZipFile zip;
        if (!zip.open(archiveFile())) {
            return false;
        }
        return zip.extractAll(destination());
    }

    // Everything in the temporary folder apart from the archive and the two folders.
    std::set<std::string> written() const {
        std::set<std::string> items = listTree(temp.path());
        items.erase("archive.zip");
        items.erase("outer");
        items.erase("outer/dest");
        return items;
    }

    TempFolder temp;
};

TEST_F(ZipFileTest, ExtractsNestedFoldersByteExact) {
    const std::string large = patterned(10000);
    const std::vector<ZipEntry> entries = {
        {"top.txt", "top level"},
        {"a/", ""},
        {"a/b/c.bin", large, kDeflated},
        {"a/b/empty.txt", ""},
        {"only/", ""},
        {"dir\\f.txt", "backslash", kDeflated},
        {"f\xC3\xA9", "encoded"},
    };
    temp.makeFolder("outer/dest");
    temp.write("outer/dest/top.txt", "an older and longer content");

    EXPECT_TRUE(extract(buildZip(entries)));

    EXPECT_EQ(written(), (std::set<std::string>{"outer/dest/top.txt", "outer/dest/a", "outer/dest/a/b",
                                                "outer/dest/a/b/c.bin", "outer/dest/a/b/empty.txt",
                                                "outer/dest/only", "outer/dest/dir", "outer/dest/dir/f.txt",
                                                "outer/dest/f%c3%a9"}));
    EXPECT_EQ(TempFolder::readPath(destinationPath("top.txt")), "top level");
    EXPECT_EQ(TempFolder::readPath(destinationPath("a/b/c.bin")), large);
    EXPECT_EQ(TempFolder::readPath(destinationPath("a/b/empty.txt")), "");
    EXPECT_EQ(TempFolder::readPath(destinationPath("dir/f.txt")), "backslash");
    EXPECT_EQ(TempFolder::readPath(destinationPath("f%c3%a9")), "encoded");
    EXPECT_TRUE(std::filesystem::is_directory(destinationPath("only")));

    ZipFile zip;
    ASSERT_TRUE(zip.open(archiveFile()));
    EXPECT_EQ(zip.getTotalUncompressedSize(), static_cast<int64_t>(9 + large.size() + 9 + 7));
}

TEST_F(ZipFileTest, RefusesEntriesThatLeaveTheDestination) {
    struct Case {
        const char* label;
        ZipEntry entry;
    };
    const std::vector<Case> cases = {
        {"parent", {"../x", "escaped"}},
        {"two parents", {"../../x", "escaped"}},
        {"absolute", {"/abs", "escaped"}},
        {"absolute with backslash", {"\\abs", "escaped"}},
        {"drive", {"C:\\x", "escaped"}},
        {"climbing inside", {"a/../../x", "escaped"}},
        {"backslash parent", {"a\\..\\..\\x", "escaped"}},
        {"parent folder", {"../", ""}},
        {"symbolic link", {"link", "/tmp", kStored, kUnixSymbolicLink}},
        {"symbolic link in folder", {"a/link", "../..", kStored, kUnixSymbolicLink}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(temp.path("outer"));
        temp.makeFolder("outer/dest");
        const std::vector<ZipEntry> entries = {{"first.txt", "before"}, c.entry, {"after.txt", "after"}};

        EXPECT_FALSE(extract(buildZip(entries)));

        EXPECT_EQ(written(), (std::set<std::string>{"outer/dest/first.txt"}));
        EXPECT_EQ(TempFolder::readPath(destinationPath("first.txt")), "before");
    }
}

TEST_F(ZipFileTest, DamagedEntriesGiveFalse) {
    const std::string data = patterned(6000);
    struct Case {
        const char* label;
        ZipEntry entry;
    };
    const std::vector<Case> cases = {
        {"stored checksum", {"bad.bin", data, kStored, kUnixRegularFile, 1}},
        {"deflated checksum", {"bad.bin", data, kDeflated, kUnixRegularFile, 0x100}},
        {"stored data cut short", {"bad.bin", data, kStored, kUnixRegularFile, 0, 100}},
        {"deflated data cut short", {"bad.bin", data, kDeflated, kUnixRegularFile, 0, 20}},
        // The checksum is right for the bytes there are, but fewer come than declared.
        {"stored size too large", {"bad.bin", data, kStored, kUnixRegularFile, 0, 0, 10}},
        {"deflated size too large", {"bad.bin", data, kDeflated, kUnixRegularFile, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(temp.path("outer"));
        temp.makeFolder("outer/dest");
        const std::vector<ZipEntry> entries = {{"good.txt", "intact"}, c.entry, {"later.txt", "later"}};

        EXPECT_FALSE(extract(buildZip(entries)));

        EXPECT_EQ(TempFolder::readPath(destinationPath("good.txt")), "intact");
        EXPECT_FALSE(temp.exists("outer/dest/later.txt"));
    }
}

// Each case is extracted after an intact entry; what it leaves in the destination is
// listed in full, so a partial file or a file under a cut name shows.
TEST_F(ZipFileTest, EveryEntryIntactOrFalseWithNothingLeftUnderItsName) {
    const std::string data = patterned(3000);
    const std::string longName(4200, 'n');
    const std::string tooLongForAName(300, 'c');
    // Folders that fit the platform's path limit with room for a short file name, and a
    // file name that takes the path past it.
    constexpr size_t kShortNameRoom = 40;
    const std::string level(200, 'p');
    std::string deepFolders;
    std::set<std::string> deepItems;
    while (destinationPath("").size() + deepFolders.size() + level.size() + 1 + kShortNameRoom < PATH_MAX) {
        deepFolders += level;
        deepItems.insert(deepFolders);
        deepFolders += "/";
    }
    const std::string deepName = deepFolders + std::string(NAME_MAX, 'f');
    struct Case {
        const char* label;
        std::vector<ZipEntry> entries;
        bool extracted;
        std::set<std::string> items;
    };
    const std::vector<Case> cases = {
        {"long names alike up to their ends", {{longName + "1", "one"}, {longName + "2", "two"}}, false, {}},
        {"empty name", {{"", "nameless"}}, false, {}},
        {"the destination itself", {{"./", ""}}, false, {}},
        {"the destination itself by a climb", {{"a/..", "climbed"}}, false, {}},
        {"folder then file of one name", {{"x/", ""}, {"x", "file"}}, false, {"x"}},
        {"file then folder of one name", {{"x", "file"}, {"x/", ""}}, false, {"x"}},
        {"file below a file", {{"x", "file"}, {"x/y", "below"}}, false, {"x"}},
        {"name too long for the file system", {{tooLongForAName, "long"}}, false, {}},
        {"folder name too long for the file system", {{longName + "/f", "deep"}}, false, {}},
        {"path too long for the file system", {{deepName, "deep"}}, false, deepItems},
        {"bad checksum", {{"bad.bin", data, kDeflated, kUnixRegularFile, 7}}, false, {}},
        {"unknown method", {{"odd.bin", data, kUnknownMethod}}, false, {}},
        {"older file replaced", {{"first.txt", "replaced"}}, true, {}},
        {"zip64 sizes", {{"z/stored.bin", data, kStored, kUnixRegularFile, 0, 0, 0, true},
                         {"z/deflated.bin", data, kDeflated, kUnixRegularFile, 0, 0, 0, true}},
         true, {"z", "z/stored.bin", "z/deflated.bin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(temp.path("outer"));
        temp.makeFolder("outer/dest");
        std::vector<ZipEntry> entries = {{"first.txt", "before"}};
        entries.insert(entries.end(), c.entries.begin(), c.entries.end());

        EXPECT_EQ(extract(buildZip(entries)), c.extracted);

        std::set<std::string> expected = {"outer/dest/first.txt"};
        for (const std::string& item : c.items) {
            expected.insert("outer/dest/" + item);
        }
        EXPECT_EQ(written(), expected);
        for (const ZipEntry& entry : c.extracted ? c.entries : std::vector<ZipEntry>{}) {
            EXPECT_EQ(TempFolder::readPath(destinationPath(entry.name)), entry.data) << entry.name;
        }
    }
    ZipFile zip;
    ASSERT_TRUE(zip.open(archiveFile()));
    EXPECT_EQ(zip.getTotalUncompressedSize(), static_cast<int64_t>(6 + 2 * data.size()));
}

TEST_F(ZipFileTest, EmptyArchiveHasNothingToExtract) {
    temp.write("archive.zip", buildZip({}));
    ZipFile zip;
    // The library may already refuse an archive that is nothing but its end record.
    zip.open(archiveFile());
    EXPECT_FALSE(zip.extractAll(destination()));
    EXPECT_EQ(zip.getTotalUncompressedSize(), 0);
    EXPECT_TRUE(written().empty());
}

TEST_F(ZipFileTest, TruncatedArchiveNeverReportsAnIncompleteExtraction) {
    const std::string second = patterned(300);
    const std::string whole = buildZip({{"a/one.txt", "first entry"}, {"two.bin", second, kDeflated}});
    constexpr size_t kEndRecordSize = 22;
    constexpr size_t kSignatureSize = 4;
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        std::filesystem::remove_all(temp.path("outer"));
        temp.makeFolder("outer/dest");
        temp.write("archive.zip", whole.substr(0, length));
        ZipFile zip;
        const bool extracted = zip.open(archiveFile()) && zip.extractAll(destination());
        const int64_t total = zip.getTotalUncompressedSize();
        if (length < whole.size() - kEndRecordSize + kSignatureSize) {
            EXPECT_FALSE(extracted);
            EXPECT_EQ(total, 0);
        }
        // Past the end record's signature a reader may still make sense of the cut record;
        // where it does, the archive must read whole and intact.
        if (extracted) {
            EXPECT_EQ(TempFolder::readPath(destinationPath("a/one.txt")), "first entry");
            EXPECT_EQ(TempFolder::readPath(destinationPath("two.bin")), second);
        }
        for (const std::string& item : written()) {
            EXPECT_EQ(item.rfind("outer/dest/", 0), 0u) << item;
        }
    }
}

TEST_F(ZipFileTest, NothingOpenOrClosedReadsNothing) {
    ZipFile zip;
    EXPECT_FALSE(zip.extractAll(destination()));
    EXPECT_EQ(zip.getTotalUncompressedSize(), 0);
    EXPECT_FALSE(zip.open(File(temp.item("missing.zip"))));

    temp.write("archive.zip", buildZip({{"one.txt", "1"}}));
    temp.write("outer/other.zip", buildZip({{"two.txt", "22"}}));
    ASSERT_TRUE(zip.open(archiveFile()));
    ASSERT_TRUE(zip.open(File(temp.item("outer/other.zip"))));
    EXPECT_EQ(zip.getTotalUncompressedSize(), 2);
    zip.close();
    EXPECT_FALSE(zip.extractAll(destination()));
    EXPECT_EQ(written(), (std::set<std::string>{"outer/other.zip"}));
}

TEST(ZipFileEncodeTest, KeepsPrintableAsciiAndEncodesOtherBytes) {
    struct Case {
        std::string name;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"plain Name_09.txt", "plain Name_09.txt"},
        {" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", " !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
        {"f\xC3\xA9", "f%c3%a9"},
        {std::string("a\0b", 3), "a%00b"},
        {"\x01\x1F\x7F\xFF", "%01%1f%7f%ff"},
        {"%41", "%41"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZipFile::encodeEntryName(c.name), c.expected) << c.name;
    }
}

}  // namespace
