#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ConfigurationTestSupport.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/io/File.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/config/ConfigurationErrorReporter.h"
#include "veskpaint/config/ConfigurationServices.h"
#include "tests/support/ProcessKillSupport.h"

namespace veskpaint {
namespace {

using configtest::Bytes;
using configtest::bodyOf;
using configtest::cutAfter;
using configtest::framed;

class RecordingReporter : public ConfigurationErrorReporter {
public:
    void report(int32_t code, const brelo::String& text) override {
        std::lock_guard<std::mutex> guard(mutex);
        codes.push_back(code);
        texts.push_back(text);
    }
    std::vector<int32_t> takeCodes() {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<int32_t> result;
        result.swap(codes);
        texts.clear();
        return result;
    }

    std::mutex mutex;
    std::vector<int32_t> codes;
    std::vector<brelo::String> texts;
};

class ConfigurationFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/configuration-file-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        scope = std::make_unique<configtest::DataFolderScope>(folder);
        ConfigurationChunk::setErrorReporter(&reporter);
        ConfigurationChunk::takeLastConfigurationError();
    }
    void TearDown() override {
        ConfigurationChunk::setErrorReporter(nullptr);
        ConfigurationChunk::takeLastConfigurationError();
        scope.reset();
        brelo::File(brelo::String::fromUtf8Text(folder)).remove();
    }

    std::string settings(const std::string& name) const { return folder + "/.settings/" + name; }
    static bool exists(const std::string& path) {
        struct stat status {};
        return stat(path.c_str(), &status) == 0;
    }
    static Bytes readAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void writeAll(const std::string& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The file of a record that is told apart by its upload service.
    static Bytes fileOf(int32_t uploadService) {
        ConfigurationChunk record;
        record.setUploadServiceId(uploadService);
        return configtest::serialized(record);
    }
    void makeSettingsFolder(const std::string& name = ".settings") const {
        ASSERT_EQ(mkdir((folder + "/" + name).c_str(), 0700), 0);
    }

    std::string folder;
    std::unique_ptr<configtest::DataFolderScope> scope;
    RecordingReporter reporter;
};

TEST_F(ConfigurationFileTest, PathsLieInTheRoamingDataFolder) {
    EXPECT_EQ(ApplicationUtil::getSettingsDirectoryPath().toUtf8(), folder + "/.settings");
    EXPECT_EQ(ApplicationUtil::getSettingsFilePath(-1).toUtf8(), folder + "/.settings/settings.dat");
    EXPECT_EQ(ApplicationUtil::getSettingsFilePath(0).toUtf8(), folder + "/.settings/settings0.dat");
    EXPECT_EQ(ApplicationUtil::getSettingsFilePath(1).toUtf8(), folder + "/.settings/settings1.dat");
    EXPECT_EQ(ApplicationUtil::getLegacySettingsDirectoryPath().toUtf8(), folder + "/settings");
}

TEST_F(ConfigurationFileTest, NothingStoredGivesDefaultsWithoutAnError) {
    auto record = ConfigurationChunk::loadConfigurationChunk();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getUploadServiceId(), 3);
    EXPECT_EQ(ConfigurationChunk::takeLastConfigurationError(), nullptr);
    EXPECT_FALSE(exists(folder + "/.settings"));
    EXPECT_TRUE(reporter.takeCodes().empty());
}

TEST_F(ConfigurationFileTest, LegacyFolderIsMovedAndRead) {
    makeSettingsFolder("settings");
    writeAll(folder + "/settings/settings.dat", fileOf(5));
    auto record = ConfigurationChunk::loadConfigurationChunk();
    EXPECT_EQ(record->getUploadServiceId(), 5);
    EXPECT_TRUE(exists(settings("settings.dat")));
    EXPECT_FALSE(exists(folder + "/settings"));
}

TEST_F(ConfigurationFileTest, FallBacksTakeOverFromADamagedOrMissingFile) {
    makeSettingsFolder();
    struct Case {
        const char* name;
        std::optional<Bytes> file;
        std::optional<Bytes> temporary;
        std::optional<Bytes> backup;
        int32_t expected;
        bool backupKept;
    };
    Bytes truncated = fileOf(4);
    truncated.resize(truncated.size() - 3);
    Bytes foreign = fileOf(4);
    foreign[3] = 0x01;  // another type id, framed correctly
    ConfigurationChunk defaults;
    const Bytes unreadable = framed(cutAfter(bodyOf(defaults), 30));
    const Case cases[] = {
        {"missing file, temporary present", std::nullopt, fileOf(6), fileOf(7), 6, true},
        {"truncated file, backup present", truncated, std::nullopt, fileOf(7), 7, true},
        {"foreign file", foreign, fileOf(8), std::nullopt, 8, false},
        {"unreadable body", unreadable, std::nullopt, fileOf(9), 9, true},
        {"damaged temporary", Bytes{}, truncated, fileOf(10), 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"settings.dat", "settings0.dat", "settings1.dat"}) {
            unlink(settings(name).c_str());
        }
        if (c.file) {
            writeAll(settings("settings.dat"), *c.file);
        }
        if (c.temporary) {
            writeAll(settings("settings0.dat"), *c.temporary);
        }
        if (c.backup) {
            writeAll(settings("settings1.dat"), *c.backup);
        }
        auto record = ConfigurationChunk::loadConfigurationChunk();
        EXPECT_EQ(record->getUploadServiceId(), c.expected);
        EXPECT_EQ(readAll(settings("settings.dat")), fileOf(c.expected));
        if (c.expected == 6) {
            EXPECT_FALSE(exists(settings("settings0.dat")));
        }
        EXPECT_EQ(exists(settings("settings1.dat")), c.backupKept);
        // A fall-back that gave a record clears what the failed file reported.
        EXPECT_EQ(ConfigurationChunk::takeLastConfigurationError(), nullptr);
    }
    const std::vector<int32_t> codes = reporter.takeCodes();
    EXPECT_EQ(codes, std::vector<int32_t>({ConfigurationChunk::kReportLoadFailed}));
}

TEST_F(ConfigurationFileTest, UnreadableFilesWithoutFallBackGiveDefaultsAndKeepTheError) {
    makeSettingsFolder();
    ConfigurationChunk defaults;
    writeAll(settings("settings.dat"), framed(cutAfter(bodyOf(defaults), 38)));
    auto record = ConfigurationChunk::loadConfigurationChunk();
    EXPECT_EQ(record->getUploadServiceId(), 3);
    auto error = ConfigurationChunk::takeLastConfigurationError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getMessage(), brelo::String(U"Can't read data for 4byte at ChunkInputStream::readBinaryLength()"));
    EXPECT_EQ(ConfigurationChunk::takeLastConfigurationError(), nullptr);
    EXPECT_EQ(reporter.takeCodes(), std::vector<int32_t>({ConfigurationChunk::kReportLoadFailed}));
}

TEST_F(ConfigurationFileTest, SaveWritesOnlyWhatChangedAndReplacesTheFile) {
    ConfigurationChunk record;
    record.save(false);
    EXPECT_FALSE(exists(settings("settings.dat")));

    record.setUploadServiceId(5);
    record.save(false);
    EXPECT_EQ(readAll(settings("settings.dat")), fileOf(5));
    EXPECT_FALSE(exists(settings("settings0.dat")));

    unlink(settings("settings.dat").c_str());
    record.save(false);
    EXPECT_FALSE(exists(settings("settings.dat")));
    record.setUploadServiceId(5);
    record.save(false);
    EXPECT_FALSE(exists(settings("settings.dat")));

    record.save(true);
    record.save(true);
    EXPECT_EQ(readAll(settings("settings.dat")), fileOf(5));
    EXPECT_FALSE(exists(settings("settings0.dat")));
    EXPECT_TRUE(reporter.takeCodes().empty());
}

TEST_F(ConfigurationFileTest, FailedWriteKeepsTheFileAndTheModifiedMark) {
    makeSettingsFolder();
    writeAll(settings("settings.dat"), fileOf(5));
    // The temporary name is taken by a folder, so it cannot be written.
    ASSERT_EQ(mkdir(settings("settings0.dat").c_str(), 0700), 0);
    ConfigurationChunk record;
    record.setUploadServiceId(6);
    EXPECT_THROW(record.save(false), brelo::Exception);
    EXPECT_EQ(readAll(settings("settings.dat")), fileOf(5));
    EXPECT_EQ(reporter.takeCodes(), std::vector<int32_t>({ConfigurationChunk::kReportSaveFailed}));

    record.saveWithoutThrowing(false);
    EXPECT_EQ(reporter.takeCodes(),
              std::vector<int32_t>({ConfigurationChunk::kReportSaveFailed, ConfigurationChunk::kReportSaveWithoutThrowing}));
    EXPECT_NE(ConfigurationChunk::takeLastConfigurationError(), nullptr);

    ASSERT_EQ(rmdir(settings("settings0.dat").c_str()), 0);
    record.save(false);
    EXPECT_EQ(readAll(settings("settings.dat")), fileOf(6));
}

TEST_F(ConfigurationFileTest, DailyBackupIsTakenOnlyWhenOld) {
    ConfigurationChunk record;
    record.setUploadServiceId(5);
    record.save(false);
    record.backupConfigurationFile();
    EXPECT_EQ(readAll(settings("settings1.dat")), fileOf(5));

    record.setUploadServiceId(6);
    record.save(false);
    const brelo::File backup(brelo::String::fromUtf8Text(settings("settings1.dat")));
    const double now = brelo::SystemClock::getCurrentTime();
    backup.setLastModifiedTime(now - 3600);
    record.backupConfigurationFile();
    EXPECT_EQ(readAll(settings("settings1.dat")), fileOf(5));

    backup.setLastModifiedTime(now - ConfigurationChunk::kBackupInterval - 3600);
    record.backupConfigurationFile();
    EXPECT_EQ(readAll(settings("settings1.dat")), fileOf(6));
    EXPECT_TRUE(reporter.takeCodes().empty());

    unlink(settings("settings.dat").c_str());
    unlink(settings("settings1.dat").c_str());
    record.backupConfigurationFile();
    EXPECT_EQ(reporter.takeCodes(), std::vector<int32_t>({ConfigurationChunk::kReportBackupFailed}));
}

TEST_F(ConfigurationFileTest, StartupUpdateFailureKeepsTheRecordAsFarAsItGot) {
    makeSettingsFolder();
    writeAll(settings("settings.dat"), fileOf(5));
    // The first start stops when it asks for the texture memory.
    ConfigurationServices::setTextureMemoryEstimate(
        []() -> int64_t { throw brelo::Exception(0x0001000100000000ULL, U"update stopped"); });
    auto record = ConfigurationChunk::createConfigurationChunk();
    ConfigurationServices::setTextureMemoryEstimate(nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->getIsFirstLaunch());
    EXPECT_FALSE(record->getDeviceUuid().empty()) << "the steps before the failure stay done";
    EXPECT_EQ(record->getTextureCacheSize(), -1);
    EXPECT_EQ(reporter.takeCodes(), std::vector<int32_t>({ConfigurationChunk::kReportStartupUpdateFailed}));
    auto error = ConfigurationChunk::takeLastConfigurationError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getMessage(), brelo::String(U"update stopped"));
}

// A saving process killed at any moment leaves the old or the new settings loadable.
TEST_F(ConfigurationFileTest, SurvivesAKillDuringSave) {
    ConfigurationChunk first;
    first.setUploadServiceId(100);
    first.save(true);
    std::mt19937 random(20261217);
    constexpr int kRuns = 40;
    for (int run = 0; run < kRuns; ++run) {
        const bool killed = brelo::test::killChildWhileWorking(
            [](auto markReady) {
                ConfigurationChunk::setErrorReporter(nullptr);
                auto saver = ConfigurationChunk::loadConfigurationChunk();
                markReady();
                for (int32_t value = 0;; value ^= 1) {
                    saver->setUploadServiceId(value == 0 ? 200 : 100);
                    saver->save(false);
                }
            },
            random() % 4000);
        ASSERT_TRUE(killed) << "run " << run;

        auto loaded = ConfigurationChunk::loadConfigurationChunk();
        const int32_t value = loaded->getUploadServiceId();
        ASSERT_TRUE(value == 100 || value == 200) << "run " << run << " read " << value;
        ASSERT_EQ(ConfigurationChunk::takeLastConfigurationError(), nullptr) << "run " << run;
    }
}

TEST_F(ConfigurationFileTest, OneRecordPerProcess) {
    ConfigurationChunk seed;
    seed.setUploadServiceId(12);
    seed.save(true);
    std::vector<ConfigurationChunk*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = ConfigurationChunk::getConfigurationChunk(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    ASSERT_NE(seen[0], nullptr);
    for (ConfigurationChunk* record : seen) {
        EXPECT_EQ(record, seen[0]);
    }
    EXPECT_TRUE(ConfigurationChunk::isConfigurationChunkCreated());
    EXPECT_EQ(seen[0]->getUploadServiceId(), 12);
}

}  // namespace
}  // namespace veskpaint
