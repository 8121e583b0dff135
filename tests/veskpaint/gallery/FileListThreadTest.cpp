#include <memory>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "brelo/thread/LockScope.h"
#include "tests/veskpaint/gallery/GalleryTestSupport.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/FileInfoSubChunk.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/gallery/FileListManager.h"

namespace veskpaint::test {
namespace {

// The main thread, a gallery worker and the drawing file's IO thread all change one folder's
// list: the additions, record saves and removals of each land, and the indexes agree with it.
TEST(FileListThreadTest, ThreeThreadsChangeOneFolderList) {
    GalleryFixture fixture;
    ArtTool& tool = *fixture.tool;
    const brelo::File folder = folderOf("Shared");
    tool.loadFileInfoList(folder, true);
    constexpr int kPerThread = 150;

    std::thread worker([&] {
        for (int i = 0; i < kPerThread; ++i) {
            tool.addFileInfo(folder, artEntry("worker" + std::to_string(i), i, 1000 + i));
            if (i % 10 == 0) {
                tool.saveFileInfoList(folder, nullptr, true);
            }
        }
    });
    std::thread io([&] {
        for (int i = 0; i < kPerThread; ++i) {
            ArtInfoSubChunk record;
            record.setArtName(text("io" + std::to_string(i)), false);
            record.setArtInfoSaveListener(&tool);
            record.save(folder);
        }
    });
    for (int i = 0; i < kPerThread; ++i) {
        auto entry = tool.addFileInfo(folder, artEntry("main" + std::to_string(i)));
        if (i % 2 == 0) {
            tool.removeFileInfo(folder, entry.get());
        }
        tool.getFileInfoCount(folder);
    }
    worker.join();
    io.join();

    brelo::LockScope scope(tool.getFileInfoListLock());
    const auto* list = tool.getFileInfoListPointer(folder, false);
    ASSERT_EQ(list->size(), static_cast<size_t>(3 * kPerThread - kPerThread / 2));
    const auto* names = tool.getFileInfoMap(folder, false);
    const auto* counts = tool.getFileInfoNameCountMap(folder, false);
    EXPECT_EQ(names->size(), list->size());
    EXPECT_EQ(counts->size(), list->size());
    EXPECT_EQ(tool.getFileIdMap(folder, false)->size(), static_cast<size_t>(kPerThread));
    for (const auto& entry : *list) {
        ASSERT_EQ(names->at(entry->getFileName()), entry);
        ASSERT_EQ(counts->at(FileListManager::toUpperName(entry->getFileName())), 1);
    }
    // The last save holds everything.
    ASSERT_TRUE(tool.saveFileInfoList(folder, nullptr, false));
    FixedArtTool reader(text(fixture.gallery()), text(fixture.data()));
    EXPECT_EQ(reader.getFileInfoCount(folder), static_cast<int32_t>(list->size()));
}

}  // namespace
}  // namespace veskpaint::test
