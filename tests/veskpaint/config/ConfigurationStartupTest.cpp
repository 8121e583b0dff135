#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "ConfigurationTestSupport.h"
#include "brelo/engine/DeviceInformation.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/config/ConfigurationServices.h"

namespace veskpaint {
namespace {

using configtest::Bytes;
using configtest::bodyOf;
using configtest::framed;
using configtest::readConfiguration;

Bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A stored record as an older version left it: its version text and settings that the
// migration steps look at.
std::unique_ptr<ConfigurationChunk> olderRecord(const char32_t* appVersion) {
    ConfigurationChunk defaults;
    const Bytes version = configtest::written([appVersion](ChunkOutputStream& out) { out.writeString(appVersion); });
    // Files of older versions could hold the palm rejection switch on; this version writes it off.
    const Bytes palmRejectionOn = configtest::withPositions(bodyOf(defaults), 70, 70, Bytes{1});
    auto record = readConfiguration(framed(configtest::withPositions(palmRejectionOn, 1, 1, version)));
    record->setGoogleId(U"google-user");
    record->setEnablePressureSensitivity(false);
    record->setDigitalStylusButton1Function(4);
    record->setDigitalStylusButton2Function(0);
    record->setSelectionDigitalStylusType(11);
    record->setUserCountry(U"JP");
    record->setAppleToken(U"apple-old-token");
    record->setPrivacyConfirmedCountry(U"JP");
    record->setLayerItemHeight(50);
    std::vector<std::unique_ptr<ArtInfoSubChunk>> arts;
    arts.push_back(std::make_unique<ArtInfoSubChunk>());
    arts.back()->setRestoreFlag(0x7);
    record->setArtInfoArray(std::move(arts));
    return record;
}

class ConfigurationStartupTest : public ::testing::Test {
protected:
    // The version number is known only once the application information is set up; a test that
    // runs first in a shuffled order would otherwise store version "-1".
    void SetUp() override { ApplicationUtil::initialize(); }

    void TearDown() override {
        ConfigurationServices::setArtInfoOrdering(nullptr);
        ConfigurationServices::setAccountMigration(nullptr);
    }

    std::string brushPreviewCache() const { return folder.folder + "/brush_preview"; }
    void makeBrushPreviewCache() const {
        brelo::File(brelo::String::fromUtf8Text(brushPreviewCache() + "/a")).createDirectories();
    }
    bool brushPreviewCacheExists() const {
        return brelo::File(brelo::String::fromUtf8Text(brushPreviewCache())).exists();
    }

    configtest::SettingsFolder folder;
};

TEST_F(ConfigurationStartupTest, FirstStartSetsUpTheDeviceAndSaves) {
    ConfigurationServices::setTextureMemoryEstimate([] { return int64_t{512} << 20; });
    auto record = ConfigurationChunk::createConfigurationChunk();
    ConfigurationServices::setTextureMemoryEstimate(nullptr);
    const int32_t version = ApplicationUtil::getVersionNumber();
    EXPECT_TRUE(record->getIsFirstLaunch());
    EXPECT_TRUE(record->isDeviceIdentifierNew());
    EXPECT_FALSE(record->getIsUpdatedFromPreviousVersion());
    EXPECT_EQ(record->getFirstBootVersion(), version);
    EXPECT_EQ(record->getAppVersion(), brelo::String::fromInt(version));
    EXPECT_EQ(record->getDeviceUuid().size(), 36u);
    EXPECT_TRUE(record->getGreetingVariant() == 1 || record->getGreetingVariant() == 255);
    EXPECT_EQ(record->getTextureCacheSize(), int64_t{512} << 20);
    EXPECT_EQ(record->getTextureCacheCorrectedBaseSize(), int64_t{512} << 20);
    EXPECT_EQ(record->getRamSize(), static_cast<int64_t>(brelo::DeviceInformation::getTotalMemorySize()));
    EXPECT_EQ(record->getFreeCanvasWidth(), record->getIsLargeMemoryDevice() ? 2000 : 1000);
    EXPECT_NE(record->getFirstBootDate(), 0.0);

    // Saved: the next start finds the same version and a first-boot date and writes nothing.
    const Bytes saved = fileBytes(folder.settingsFile());
    ASSERT_FALSE(saved.empty());
    auto again = ConfigurationChunk::createConfigurationChunk();
    EXPECT_FALSE(again->getIsFirstLaunch());
    EXPECT_FALSE(again->isDeviceIdentifierNew());
    EXPECT_EQ(again->getDeviceUuid(), record->getDeviceUuid());
    EXPECT_EQ(fileBytes(folder.settingsFile()), saved);
}

TEST_F(ConfigurationStartupTest, SameVersionWithoutFirstBootDateSetsItAndSaves) {
    auto stored = olderRecord(brelo::String::fromInt(ApplicationUtil::getVersionNumber()).c_str());
    stored->save(true);
    const Bytes before = fileBytes(folder.settingsFile());
    auto record = ConfigurationChunk::createConfigurationChunk();
    EXPECT_NE(record->getFirstBootDate(), 0.0);
    EXPECT_NE(fileBytes(folder.settingsFile()), before);
    EXPECT_EQ(ConfigurationChunk::loadConfigurationChunk()->getFirstBootDate(), record->getFirstBootDate());
    EXPECT_EQ(record->getGoogleId(), brelo::String(U"google-user")) << "no migration for the same version";
}

TEST_F(ConfigurationStartupTest, MigrationFromEachOlderVersion) {
    struct Row {
        const char32_t* stored;
        bool migratedOld;      // the steps up to the account records ran
        bool palmConverted;    // the palm rejection conversion ran
        bool cacheRemoved;
        bool saved;
        int32_t firstBootVersion;
        std::optional<int32_t> accountMigration;
    };
    const std::vector<Row> rows{
        {U"40000", true, false, true, true, 130103, 40000},
        {U"125000", false, true, true, true, 130103, 125000},
        {U"130110", false, false, true, true, 0, 130110},
        {U"135000", false, false, true, true, 0, 135000},
        {U"150000", false, false, false, true, 0, 150000},
        {U"abc", false, false, false, false, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        const std::string name = brelo::String(row.stored).toUtf8();
        SCOPED_TRACE(name);
        std::optional<int32_t> migratedAccounts;
        int sorted = 0;
        ConfigurationServices::setAccountMigration([&migratedAccounts](ConfigurationChunk&, int32_t previous) {
            migratedAccounts = previous;
            return false;
        });
        ConfigurationServices::setArtInfoOrdering([&sorted](ConfigurationChunk&) { ++sorted; });
        auto stored = olderRecord(row.stored);
        stored->save(true);
        makeBrushPreviewCache();
        const Bytes before = fileBytes(folder.settingsFile());

        // Updated as loaded: files of this version no longer hold the palm rejection switch on.
        ConfigurationChunk* record = stored.get();
        record->updateOnStart();
        const brelo::String running = brelo::String::fromInt(ApplicationUtil::getVersionNumber());
        EXPECT_EQ(record->getAppVersion(), running);
        EXPECT_EQ(record->getPreviousAppVersion(), brelo::String(row.stored));
        EXPECT_TRUE(record->getIsUpdatedFromPreviousVersion());
        EXPECT_EQ(record->getArtInfoArray()[0]->getRestoreFlag(), name == "abc" ? 0x7u : 0x4u);
        EXPECT_EQ(migratedAccounts, row.accountMigration);

        // Steps of versions before the account records.
        EXPECT_EQ(record->getGoogleId().empty(), row.migratedOld);
        EXPECT_EQ(record->getLayerItemHeight(), row.migratedOld ? 75 : 50);
        EXPECT_EQ(record->getDigitalStylusButton1Function(), row.migratedOld ? 11 : 4);
        EXPECT_EQ(record->getDigitalStylusButton2Function(), row.migratedOld ? 11 : 0);
        EXPECT_EQ(record->getInformationDisplayedVersion(), row.migratedOld ? 40000 : 0);
        EXPECT_EQ(sorted, row.migratedOld ? 1 : 0);
        EXPECT_EQ(record->getAppleSelfToken(), row.migratedOld ? brelo::String(U"apple-old-token") : brelo::String());
        EXPECT_EQ(record->getPrivacyConfirmedCountry().empty(), row.migratedOld);
        EXPECT_EQ(record->getIsStatisticsSent(), row.migratedOld);

        // The palm rejection: stylus 11 had it switched off by the old steps; a newer record
        // converts its switch into the stylus's default type.
        if (row.palmConverted) {
            EXPECT_EQ(record->getSelectionPalmRejectionType(), 2);
            EXPECT_EQ(record->getLastSelectionPalmRejectionType(11), 2);
        } else {
            EXPECT_EQ(record->getSelectionPalmRejectionType(), 0);
            EXPECT_EQ(record->getLastSelectionPalmRejectionType(11), 0);
        }
        EXPECT_EQ(record->getFirstBootVersion(), row.firstBootVersion);
        EXPECT_EQ(brushPreviewCacheExists(), !row.cacheRemoved);

        const Bytes after = fileBytes(folder.settingsFile());
        EXPECT_EQ(after != before, row.saved);
        EXPECT_EQ(ConfigurationChunk::loadConfigurationChunk()->getAppVersion(),
                  row.saved ? running : brelo::String(row.stored));
    }
}

TEST_F(ConfigurationStartupTest, MigrationResultSaysWhoSaved) {
    struct Row {
        int32_t previous;
        bool result;
    };
    for (const Row& row : {Row{125000, true}, Row{130000, true}, Row{130121, true}, Row{130122, false},
                           Row{139999, false}, Row{150000, false}}) {
        SCOPED_TRACE(row.previous);
        ConfigurationChunk record;
        EXPECT_EQ(record.migrateFromVersion(row.previous), row.result);
        EXPECT_EQ(record.getFirstBootVersion(), row.previous < 130104 ? 130103 : 0);
    }
    ConfigurationServices::setAccountMigration([](ConfigurationChunk&, int32_t) { return true; });
    ConfigurationChunk saver;
    EXPECT_TRUE(saver.migrateFromVersion(150000)) << "the account migration saved";
}

}  // namespace
}  // namespace veskpaint
