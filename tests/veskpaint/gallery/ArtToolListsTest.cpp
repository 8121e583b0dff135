#include <filesystem>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "brelo/thread/LockScope.h"
#include "tests/veskpaint/gallery/GalleryTestSupport.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/gallery/ArtToolListener.h"

namespace veskpaint::test {
namespace {

std::vector<std::string> namesOf(const ArtTool::FileInfoList& list) {
    std::vector<std::string> names;
    for (const auto& entry : list) {
        names.push_back(entry->getFileName().toUtf8());
    }
    return names;
}

class ArtToolListsTest : public ::testing::Test {
protected:
    std::string listPath(const std::string& folder = ".") const {
        return fixture.gallery() + (folder == "." ? "" : "/" + folder) + "/.thumbs/list.dat";
    }
    // What a second store reads from disk for the folder.
    std::vector<std::string> onDisk(const brelo::File& folder) const {
        FixedArtTool reader(text(fixture.gallery()), text(fixture.data()));
        return namesOf(reader.getFileInfoList(folder, true));
    }

    GalleryFixture fixture;
    ArtTool& tool = *fixture.tool;
    const brelo::File top = ArtTool::getRootDirectory();
};

TEST_F(ArtToolListsTest, AddingPutsEntriesInFrontAndKeepsOlderKeys) {
    tool.addFileInfo(top, artEntry("cat", 1, 5));
    auto added = tool.addFileInfo(top, artEntry("Cat", 2, 0));
    tool.addFileInfo(top, artEntry("cat", 3, 5));
    EXPECT_EQ(added->getArtInfo()->getArtName().toUtf8(), "Cat");
    EXPECT_EQ(tool.addFileInfo(top, nullptr), nullptr);
    brelo::LockScope scope(tool.getFileInfoListLock());
    const auto* list = tool.getFileInfoListPointer(top, false);
    EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"cat.art", "Cat.art", "cat.art"}));
    EXPECT_EQ(list->front()->getListIndex(), -1);
    // The older entry keeps its name and id.
    EXPECT_EQ(tool.getFileInfoMap(top, false)->at(U"cat.art")->getArtInfo()->getStartDate(), 1);
    EXPECT_EQ(tool.getFileIdMap(top, false)->at(5)->getArtInfo()->getStartDate(), 1);
    EXPECT_EQ(tool.getFileInfoNameCountMap(top, false)->at(U"CAT.ART"), 3);
    tool.reserveFileInfoList(top, 0);
    EXPECT_EQ(tool.getFileInfoListPointer(top, false)->size(), 3u);
}

TEST_F(ArtToolListsTest, SavingARecordAddsOrUpdatesItsEntryAndWrites) {
    std::filesystem::create_directories(fixture.gallery());
    tool.loadFileInfoList(top, true);
    ArtInfoSubChunk record;
    record.setArtName(U"new", false);
    record.setArtInfoSaveListener(&tool);
    record.setWidth(10, false);
    record.save(top);
    EXPECT_EQ(onDisk(top), std::vector<std::string>{"new.art"});
    record.setWidth(20, false);
    record.save(top);
    ASSERT_EQ(tool.getFileInfoCount(top), 1);
    EXPECT_EQ(tool.findFileInfo(top, U"new.art", true)->getArtInfo()->getWidth(), 20);
    // The list's own record saved again writes without copying.
    auto held = tool.findFileInfo(top, U"new.art", true);
    EXPECT_TRUE(tool.updateFileInfo(top, held.get(), nullptr, true));
    EXPECT_EQ(tool.getFileInfoCount(top), 1);
}

TEST_F(ArtToolListsTest, UpdateFailuresAreReported) {
    brelo::String error;
    EXPECT_FALSE(tool.updateFileInfo(top, nullptr, &error, true));
    EXPECT_FALSE(error.empty());
    EXPECT_THROW(tool.updateFileInfo(top, nullptr, nullptr, true), brelo::Exception);
    auto entry = artEntry("a");
    try {
        tool.updateFileInfo(folderOf("../outside"), entry.get(), nullptr, true);
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getMessage().toUtf8().rfind("Unknown list dir: ", 0), 0u);
    }
    EXPECT_FALSE(tool.saveFileInfoList(folderOf("never/loaded"), &error, true));
    // A list that cannot be written: its directory is a file.
    writeFile(fixture.gallery() + "/Blocked/.thumbs", "file in the way");
    tool.addFileInfo(folderOf("Blocked"), artEntry("x"));
    error.clear();
    EXPECT_FALSE(tool.saveFileInfoList(folderOf("Blocked"), &error, true));
    EXPECT_FALSE(error.empty());
    EXPECT_THROW(tool.saveFileInfoList(folderOf("Blocked"), nullptr, true), brelo::Exception);
    EXPECT_EQ(readFile(fixture.gallery() + "/Blocked/.thumbs"), "file in the way");
}

TEST_F(ArtToolListsTest, ReplacingRemovingAndLookingUp) {
    auto cloudOnly = artEntry("cloudOnly");
    cloudOnly->getArtInfo()->setArtFlag(ArtTool::kArtFlagNotDownloaded, false);
    auto cloudKnown = artEntry("cloudKnown", 0, 7);
    cloudKnown->getArtInfo()->setArtFlag(ArtTool::kArtFlagNotDownloaded, false);
    auto cat = artEntry("Cat");
    auto upper = artEntry("CAT");
    tool.setFileInfoList(top, {cloudOnly, cloudKnown, cat, upper, folderEntry("Sub", 9)}, true);
    EXPECT_EQ(namesOf(tool.getFileInfoList(top, true)),
              (std::vector<std::string>{"cloudKnown.art", "Cat.art", "CAT.art", "Sub.folder"}));
    tool.removeFileInfo(top, cat.get());
    {
        brelo::LockScope scope(tool.getFileInfoListLock());
        EXPECT_EQ(tool.getFileInfoNameCountMap(top, false)->at(U"CAT.ART"), 1);
        EXPECT_EQ(tool.getFileInfoMap(top, false)->count(U"Cat.art"), 0u);
        EXPECT_EQ(tool.countArts(top, true), 2);
        EXPECT_EQ(tool.countArts(top, false), 1);
    }
    EXPECT_EQ(tool.getSubFolderNameSet(top), std::unordered_set<brelo::String>{U"Sub"});
    std::unordered_set<brelo::String> names{U"old"};
    tool.collectArtNames(top, &names);
    EXPECT_EQ(names, (std::unordered_set<brelo::String>{U"old", U"cloudKnown", U"CAT"}));
    tool.collectArtNames(folderOf("../nowhere"), &names);
    EXPECT_TRUE(names.empty());

    ArtTool::FileInfoList found;
    std::vector<brelo::String> missing;
    tool.getFileInfos(top, {U"CAT.art", U"b.art"}, &found, &missing, true);
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(missing, std::vector<brelo::String>{U"b.art"});
    tool.getFileInfos(top, {U"b.art"}, nullptr, &missing, true);
    EXPECT_EQ(missing.size(), 1u);

    // The fixed Downloads entry without touching any list.
    FixedArtTool fresh(text(fixture.gallery()), text(fixture.data()));
    auto downloads = fresh.findFileInfo(top, U"Downloads.folder", true);
    ASSERT_NE(downloads, nullptr);
    EXPECT_EQ(downloads->getFolderInfo()->folderName.toUtf8(), "Downloads");
    EXPECT_FALSE(fresh.isFileInfoListLoaded(top, true));

    // A file id found in a sub-folder reports that folder.
    tool.setFileInfoList(folderOf("Sub"), {artEntry("deep", 0, 42), artEntry("deep2", 0, 7)}, true);
    brelo::File where;
    auto hit = tool.findFileInfoByFileId(42, &where, true);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(where, folderOf("Sub"));
    EXPECT_EQ(tool.findFileInfoByFileId(7, &where, true)->getFileName().toUtf8(), "cloudKnown.art");
    EXPECT_EQ(where, top);
    {
        brelo::LockScope scope(tool.getFileInfoListLock());
        EXPECT_EQ(tool.countArts(top, true), 4);
    }
    // After removing the only entry nothing is marked.
    auto only = artEntry("only");
    tool.setFileInfoList(folderOf("One"), {only}, true);
    tool.removeFileInfo(folderOf("One"), only.get());
    EXPECT_EQ(tool.getFileInfoCount(folderOf("One")), 0);
}

TEST_F(ArtToolListsTest, SortOrders) {
    std::vector<std::shared_ptr<ArtInfoSubChunk>> owned;
    auto art = [&](const char32_t* name, double start, double download) {
        auto a = std::make_shared<ArtInfoSubChunk>();
        a->setArtName(name, false);
        a->setStartDate(start, false);
        a->setDownloadTime(download);
        owned.push_back(a);
        return a.get();
    };
    std::vector<ArtInfoSubChunk*> arts = {art(U"x10", 10, 3), art(U"x30", 30, 2), art(U"x20", 20, 1), art(U"ab", 5, 0),
                                          art(U"abc", 5, 0)};
    auto order = [&] {
        std::vector<std::string> names;
        for (auto* a : arts) {
            names.push_back(a->getArtName().toUtf8());
        }
        return names;
    };
    const auto before = order();
    ArtTool::sortArtInfoList(2, &arts);
    EXPECT_EQ(order(), before);
    ArtTool::sortArtInfoList(0, &arts);
    EXPECT_EQ(order(), (std::vector<std::string>{"x30", "x20", "x10", "abc", "ab"}));
    ArtTool::sortArtInfoList(1, &arts);
    EXPECT_EQ(order(), (std::vector<std::string>{"x10", "x30", "x20", "abc", "ab"}));

    auto older = artEntry("older", 1);
    older->getArtInfo()->setDownloadTime(100);
    ArtTool::FileInfoList list = {artEntry("newer", 50), folderEntry("A"), older, folderEntry("B")};
    ArtTool::sortFileInfoList(top, list.begin(), list.end(), &list);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"B.folder", "A.folder", "newer.art", "older.art"}));
    EXPECT_EQ(list.front()->getListIndex(), -1);
    ArtTool::sortFileInfoList(folderOf("Downloads/In"), list.begin(), list.end(), nullptr);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"B.folder", "A.folder", "older.art", "newer.art"}));
}

class CountingListener : public ArtToolListener {
public:
    void onArtToolFileListWillChange() override { ++calls; }
    int calls = 0;
};

TEST_F(ArtToolListsTest, BulkAdditionsSaveEveryThousandAndSortTheAddedOnes) {
    CountingListener listener;
    tool.setArtToolListener(&listener);
    const brelo::File folder = folderOf("Bulk");
    tool.setFileInfoList(folder, {artEntry("old2", 2), artEntry("old1", 1)}, true);
    tool.finishBulkAdd();
    EXPECT_FALSE(std::filesystem::exists(listPath("Bulk")));
    tool.startBulkAdd();
    EXPECT_TRUE(tool.isBulkAddMode());
    for (int i = 0; i < 999; ++i) {
        tool.addFileInfo(folder, artEntry("n" + std::to_string(i), i + 10));
        tool.countBulkAddition(folder);
    }
    EXPECT_FALSE(std::filesystem::exists(listPath("Bulk")));
    tool.addFileInfo(folder, artEntry("n999", 1009));
    tool.countBulkAddition(folder);
    EXPECT_EQ(onDisk(folder).size(), 1002u);
    tool.addFileInfo(folder, artEntry("late", 0));
    tool.countBulkAddition(folder);
    tool.finishBulkAdd();
    EXPECT_FALSE(tool.isBulkAddMode());
    const auto names = onDisk(folder);
    ASSERT_EQ(names.size(), 1003u);
    EXPECT_EQ(names[0], "n999.art");
    EXPECT_EQ(names[1000], "late.art");
    // Older entries stay behind in their order.
    EXPECT_EQ(names[1001], "old2.art");
    EXPECT_EQ(names[1002], "old1.art");
    tool.setArtToolListener(nullptr);
}

}  // namespace
}  // namespace veskpaint::test
