#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ProcessKillSupport.h"
#include "tests/veskpaint/gallery/GalleryTestSupport.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint::test {
namespace {

// A child saves a folder's list with one entry more over and over and is killed at a random
// moment: the next reader always finds the old or the new list whole.
TEST(FileListKillTest, KilledSaveLeavesTheOldOrTheNewList) {
    GalleryFixture fixture;
    const brelo::File folder = folderOf("Killed");
    {
        FixedArtTool first(text(fixture.gallery()), text(fixture.data()));
        ArtTool::FileInfoList list;
        for (int i = 0; i < 50; ++i) {
            list.push_back(artEntry("a" + std::to_string(i)));
        }
        first.setFileInfoList(folder, list, true);
        ASSERT_TRUE(first.saveFileInfoList(folder, nullptr, true));
    }
    std::mt19937 random(12345);
    std::uniform_int_distribution<int64_t> delay(0, 3000);
    // A full run (1000 kills or more) is asked for with VESKPAINT_KILL_RUNS; each fork of a
    // sanitized test program costs a quarter second.
    const char* configured = std::getenv("VESKPAINT_KILL_RUNS");
    const int runs = configured != nullptr ? std::max(1, std::atoi(configured)) : 40;
    int killed = 0;
    for (int run = 0; run < runs; ++run) {
        const bool ended = brelo::test::killChildWhileWorking(
            [&](auto markReady) {
                FixedArtTool saver(text(fixture.gallery()), text(fixture.data()));
                saver.addFileInfo(folder, artEntry("extra"));
                markReady();
                for (;;) {
                    saver.saveFileInfoList(folder, nullptr, true);
                }
            },
            delay(random));
        killed += ended ? 1 : 0;
        FixedArtTool reader(text(fixture.gallery()), text(fixture.data()));
        const int32_t count = reader.getFileInfoCount(folder);
        // Each run adds one entry to what it found: the list grows or stays, never shrinks.
        ASSERT_GE(count, 50) << "run " << run;
        ASSERT_LE(count, 51 + run) << "run " << run;
        ASSERT_TRUE(reader.findFileInfo(folder, U"a0.art", true) != nullptr) << "run " << run;
    }
    EXPECT_GT(killed, runs * 9 / 10);
}

}  // namespace
}  // namespace veskpaint::test
