#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "brelo/io/File.h"
#include "brelo/thread/LockScope.h"
#include "tests/veskpaint/gallery/GalleryTestSupport.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/ChunkFile.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/chunk/FileListChunk.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/gallery/FileListManager.h"

namespace veskpaint::test {
namespace {

// Writes a folder's index file as the store would, to the given path.
void writeList(const std::string& path, const std::vector<std::shared_ptr<FileInfoSubChunk>>& entries) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FileListChunk chunk;
    chunk.setFileInfoArray(entries);
    ChunkFile file(std::make_unique<FileListChunk>(), brelo::File(text(path)), brelo::File(text(path + ".other")),
                   brelo::String(FileListChunk::kFileTag));
    ASSERT_TRUE(file.save(&chunk, false));
}

std::vector<std::string> namesOf(const ArtTool::FileInfoList& list) {
    std::vector<std::string> names;
    for (const auto& entry : list) {
        names.push_back(entry->getFileName().toUtf8());
    }
    return names;
}

class FileListManagerTest : public ::testing::Test {
protected:
    std::string listPath(const std::string& folder = ".") const {
        return fixture.gallery() + (folder == "." ? "" : "/" + folder) + "/.thumbs/list.dat";
    }

    GalleryFixture fixture;
    ArtTool& tool = *fixture.tool;
};

TEST_F(FileListManagerTest, RoundTripOfTenThousandEntries) {
    const brelo::File folder = folderOf("Big");
    std::filesystem::create_directories(fixture.gallery() + "/Big");
    ArtTool::FileInfoList entries;
    for (int i = 0; i < 10000; ++i) {
        entries.push_back(i % 10 == 0 ? folderEntry("f" + std::to_string(i), i)
                                      : artEntry("art" + std::to_string(i), i, i + 100000));
    }
    tool.setFileInfoList(folder, entries, true);
    ASSERT_TRUE(tool.saveFileInfoList(folder, nullptr, true));

    FixedArtTool reader(text(fixture.gallery()), text(fixture.data()));
    const ArtTool::FileInfoList loaded = reader.getFileInfoList(folder, true);
    ASSERT_EQ(loaded.size(), 10000u);
    EXPECT_EQ(namesOf(loaded), namesOf(entries));
    EXPECT_EQ(reader.findFileInfo(folder, U"art9999.art", true)->getFileId(), 109999);
    EXPECT_EQ(reader.findFileInfoByFileId(folder, 5555 + 100000, nullptr, true)->getFileName().toUtf8(), "art5555.art");
    // Records read back report their saves to the store.
    EXPECT_EQ(loaded[1]->getArtInfo()->getArtInfoSaveListener(), &reader);
    EXPECT_EQ(loaded[0]->getArtInfo(), nullptr);
}

TEST_F(FileListManagerTest, DamagedMainFileFallsBackToTheTemporaryFile) {
    const std::string main = listPath();
    writeList(main + ".tmp", {artEntry("fromTemporary")});
    struct Damage {
        const char* what;
        std::string bytes;
    };
    const Damage damages[] = {
        {"missing", ""},
        {"foreign tag", "XXXX" + std::string(40, '\1')},
        {"truncated", "KWFL\x03\x00"},
        {"other chunk", "KWFL" + std::string("\x03\x00\x12\x10\x00\x00\x00\x04\x00\x00\x00\x00", 12)},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        if (damage.bytes.empty()) {
            std::filesystem::remove(main);
        } else {
            writeFile(main, damage.bytes);
        }
        FixedArtTool reader(text(fixture.gallery()), text(fixture.data()));
        EXPECT_EQ(namesOf(reader.getFileInfoList(ArtTool::getRootDirectory(), true)),
                  std::vector<std::string>{"fromTemporary.art"});
        // Loading writes nothing.
        EXPECT_EQ(readFile(main), damage.bytes);
    }
    // Both unusable: an empty list, and neither file changes.
    writeFile(main, "junk");
    writeFile(main + ".tmp", "KWFLjunk");
    FixedArtTool reader(text(fixture.gallery()), text(fixture.data()));
    EXPECT_EQ(reader.getFileInfoCount(ArtTool::getRootDirectory()), 0);
    EXPECT_EQ(readFile(main), "junk");
    EXPECT_EQ(readFile(main + ".tmp"), "KWFLjunk");
}

TEST_F(FileListManagerTest, DuplicatesAreDroppedOnLoad) {
    writeList(listPath(), {folderEntry("F", 1), artEntry("a", 10), folderEntry("F", 2), artEntry("a", 30),
                           artEntry("b", 5), artEntry("b", 5), artEntry("c", 1)});
    const ArtTool::FileInfoList list = tool.getFileInfoList(ArtTool::getRootDirectory(), true);
    ASSERT_EQ(namesOf(list), (std::vector<std::string>{"F.folder", "a.art", "b.art", "c.art"}));
    EXPECT_EQ(list[0]->getFileId(), 1);
    EXPECT_EQ(list[1]->getArtInfo()->getStartDate(), 30);
    // In Downloads the download time decides.
    auto early = artEntry("d", 100);
    early->getArtInfo()->setDownloadTime(5);
    auto late = artEntry("d", 1);
    late->getArtInfo()->setDownloadTime(50);
    writeList(listPath("Downloads"), {early, late});
    const ArtTool::FileInfoList downloads = tool.getFileInfoList(ArtTool::getDownloadsDirectory(), true);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0]->getArtInfo()->getDownloadTime(), 50);
}

TEST_F(FileListManagerTest, IndexesCountNamesWithoutCase) {
    const brelo::File top = ArtTool::getRootDirectory();
    tool.setFileInfoList(top, {artEntry("Cat", 1, 7), artEntry("CAT", 2, 7), folderEntry("x", 0)}, true);
    brelo::LockScope scope(tool.getFileInfoListLock());
    const auto* counts = tool.getFileInfoNameCountMap(top, false);
    ASSERT_NE(counts, nullptr);
    EXPECT_EQ(counts->at(U"CAT.ART"), 2);
    EXPECT_EQ(tool.getFileInfoMap(top, false)->size(), 3u);
    const auto* ids = tool.getFileIdMap(top, false);
    ASSERT_EQ(ids->size(), 1u);
    EXPECT_EQ(ids->at(7)->getFileName().toUtf8(), "Cat.art");
    EXPECT_TRUE(FileListManager::isSameFileName(U"abc", U"ABC"));
    EXPECT_FALSE(FileListManager::isSameFileName(U"abc", U"abcd"));
}

TEST_F(FileListManagerTest, MovingAFolderRekeysItsLoadedLists) {
    FileListManager manager(&tool);
    const brelo::File a = folderOf("A");
    const brelo::File ax = folderOf("A/x");
    const brelo::File b = folderOf("B");
    writeList(listPath("A"), {artEntry("inA")});
    writeList(listPath("A/x"), {artEntry("inAx")});
    writeList(listPath("B"), {artEntry("inB")});
    for (const auto& folder : {a, ax, b}) {
        manager.loadFileInfoList(folder);
    }
    manager.moveFileInfoList(a, b);
    EXPECT_FALSE(manager.isFileInfoListLoaded(a));
    EXPECT_FALSE(manager.isFileInfoListLoaded(ax));
    ASSERT_TRUE(manager.isFileInfoListLoaded(b));
    ASSERT_TRUE(manager.isFileInfoListLoaded(folderOf("B/x")));
    EXPECT_EQ(namesOf(*manager.getFileInfoList(b)), std::vector<std::string>{"inA.art"});
    EXPECT_EQ(manager.getFileInfoMap(folderOf("B/x")).count(U"inAx.art"), 1u);
    EXPECT_THROW(manager.getFileInfoMap(a), std::out_of_range);
    EXPECT_FALSE(manager.saveFileInfoList(folderOf("never"), true));
    EXPECT_FALSE(std::filesystem::exists(fixture.gallery() + "/never"));
}

TEST_F(FileListManagerTest, PositionsAreRenumbered) {
    ArtTool::FileInfoList list = {folderEntry("f1"), artEntry("a1"), artEntry("a2"), folderEntry("f2")};
    ArtTool::updateFileInfoIndexes(&list);
    std::vector<int32_t> positions;
    std::vector<int32_t> arts;
    std::vector<int32_t> folders;
    for (const auto& entry : list) {
        positions.push_back(entry->getListIndex());
        arts.push_back(entry->artIndex);
        folders.push_back(entry->folderIndex);
    }
    EXPECT_EQ(positions, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(arts, (std::vector<int32_t>{-1, 0, 1, 1}));
    EXPECT_EQ(folders, (std::vector<int32_t>{0, 0, 0, 1}));
}

TEST_F(FileListManagerTest, HostileEntriesInAListFileStayInside) {
    // A list file is outside input too: folder and art names from it lead nowhere.
    writeList(listPath(), {folderEntry("..", 1), folderEntry("../sentinel", 2), artEntry("../sentinel/a", 0, 3),
                           artEntry(std::string(4000, 'n'), 0, 4)});
    EXPECT_EQ(tool.getFileInfoCount(ArtTool::getRootDirectory()), 4);
    {
        brelo::LockScope scope(tool.getFileInfoListLock());
        EXPECT_EQ(tool.countArts(ArtTool::getRootDirectory(), true), 2);
    }
    EXPECT_EQ(tool.findFileInfoByFileId(99, nullptr, true), nullptr);
    // A folder list cannot be had for a folder outside the gallery.
    EXPECT_EQ(tool.getFileInfoListPointer(folderOf("../sentinel"), true), nullptr);
    EXPECT_FALSE(tool.saveFileInfoList(folderOf("../sentinel"), nullptr, true));
    EXPECT_TRUE(fixture.sentinelIntact());
    EXPECT_TRUE(fixture.nothingOutside());
}

}  // namespace
}  // namespace veskpaint::test
