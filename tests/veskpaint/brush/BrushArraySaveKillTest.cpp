#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <random>

#include "brelo/io/File.h"
#include "veskpaint/brush/BrushArrayManager.h"
#include "veskpaint/chunk/BrushArrayChunk.h"

namespace veskpaint {
namespace {

class BrushArraySaveKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/brush-arrays-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = brelo::File(brelo::String::fromUtf8Text(pattern));
    }
    void TearDown() override { folder.remove(); }
    brelo::File file(const char32_t* name) const { return brelo::File(folder.toString() + U"/" + name); }

    brelo::File folder;
};

// Saves interrupted anywhere must leave each kind loadable as the old or the new array.
TEST_F(BrushArraySaveKillTest, SaveKilledAtAnyPointLeavesTheOldOrTheNewArrays) {
    constexpr int32_t kOld = 10001;
    constexpr int32_t kNew = 10002;
    {
        // Arrays without brushes keep each run short; the protocol is the same for any size.
        BrushArrayManager manager(folder);
        for (int32_t kind = 0; kind < 4; ++kind) {
            manager.getBrushArray(kind)->SelectedBrushId = kOld;
        }
        manager.saveBrushArrays();
    }
    std::mt19937 random(4242);
    for (int run = 0; run < 200; ++run) {
        SCOPED_TRACE(run);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            BrushArrayManager manager(folder);
            for (int32_t kind = 0; kind < 4; ++kind) {
                manager.getBrushArray(kind)->SelectedBrushId = kNew;
            }
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1) {
                _exit(2);
            }
            for (int32_t round = 0;; ++round) {
                for (int32_t kind = 0; kind < 4; ++kind) {
                    manager.getBrushArray(kind)->SelectedBrushId = round % 2 == 0 ? kNew : kOld;
                }
                manager.saveBrushArrays();
            }
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        volatile uint64_t spin = 0;
        const uint64_t steps = std::uniform_int_distribution<uint64_t>(0, 3000000)(random);
        for (uint64_t i = 0; i < steps; ++i) {
            spin = spin + i;
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        for (int32_t kind = 0; kind < 4; ++kind) {
            const std::unique_ptr<BrushArrayChunk> loaded = BrushArrayChunk::loadBrushArrayFile(folder, kind);
            ASSERT_NE(loaded, nullptr) << kind;
            EXPECT_TRUE(loaded->SelectedBrushId == kOld || loaded->SelectedBrushId == kNew) << kind;
        }
        ASSERT_FALSE(file(U"BrushParameter.dat.damaged").exists());
    }
}

}  // namespace
}  // namespace veskpaint
