#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "../FileTestSupport.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"

using namespace brelo;
using brelo::filetest::TempFolder;

namespace {

constexpr int kThreads = 6;
constexpr int kRounds = 40;

TEST(ConcurrentFileTest, ListingsOfSharedAndSeparateFolders) {
    TempFolder temp;
    for (int i = 0; i < kThreads; ++i) {
        temp.makeFolder("shared/sub" + std::to_string(i));
        temp.write("own" + std::to_string(i), "");
        temp.makeFolder("separate" + std::to_string(i) + "/x");
    }
    std::atomic<int> wrongCounts{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&temp, &wrongCounts, i] {
            const File shared(temp.item("shared"));
            const File separate(temp.item("separate" + std::to_string(i)));
            for (int round = 0; round < kRounds; ++round) {
                if (shared.listFiles(FileFilterType::DirectoriesOnly, false).size() != kThreads) {
                    ++wrongCounts;
                }
                if (separate.listFiles(FileFilterType::All, false).size() != 1) {
                    ++wrongCounts;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrongCounts.load(), 0);
}

TEST(ConcurrentFileTest, CachedFoldersWhileTheCacheIsCleared) {
    const String expected = FileSystem::getTemporaryDirectoryPath(0);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&expected, &wrong, i] {
            for (int round = 0; round < kRounds; ++round) {
                if (i == 0) {
                    FileSystem::clearCache();
                } else if (FileSystem::getTemporaryDirectoryPath(0) != expected) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
