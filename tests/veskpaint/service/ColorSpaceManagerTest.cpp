#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/image/ColorSpaceTransform.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/io/File.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/ui/view/View.h"
#include "brelo/util/StringUtil.h"
#include "tests/veskpaint/online/OnlineTestSupport.h"
#include "tests/veskpaint/online/RemoteParameterTable.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/chunk/ColorProfileCatalog.h"
#include "veskpaint/online/OnlineResourceManager.h"
#include "veskpaint/service/ColorSpaceManager.h"
#include "veskpaint/service/ColorSpaceManagerListener.h"

namespace veskpaint {
namespace {

namespace fs = std::filesystem;
using brelo::String;
using testing::readBytes;
using testing::writeBytes;

const fs::path kGhostscriptProfiles = "/usr/share/color/icc/ghostscript";

std::string profile(const std::string& name, const std::string& fileName, const std::string& iccKey,
                    const std::string& licenseKey, const std::string& region) {
    return "{\"name\":\"" + name + "\",\"url\":\"https://127.0.0.1/p\",\"file_name\":\"" + fileName +
           "\",\"icc_resource_key\":\"" + iccKey + "\",\"license_resource_key\":\"" + licenseKey +
           "\",\"region\":\"" + region + "\"}";
}

class RecordingListener : public ColorSpaceManagerListener, public brelo::WeakProvider {
public:
    ~RecordingListener() override { setDestroyed<ColorSpaceManagerListener>(); }
    void onColorSpaceManagerProfileDownloaded(String name) override { told.push_back(name.toUtf8()); }
    std::vector<std::string> told;
};

class ColorSpaceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kGhostscriptProfiles / "default_cmyk.icc")) {
            GTEST_SKIP() << "the CMYK profiles of libgs-common are not installed";
        }
        parameters.set("color_profiles_cmyk",
                       "[" + profile("Web CMYK", "default_cmyk.icc", "", "", "jp") + "," +
                           profile("Resource CMYK", "", "icc_cmyk", "license_a", "us") + "," +
                           profile("Second resource", "", "icc_second", "license_a", "JP") + "," +
                           profile("Wrong space", "default_rgb.icc", "", "", "eu") + "," +
                           profile("Web CMYK", "other.icc", "", "", "us") + "," +
                           profile("Climbing", "../../outside.icc", "", "", "us") + "]");
        parameters.set("cmyk_profile_settings", "{\"default_profile\":\"Web CMYK\",\"region\":\"us\"}");
        resources = std::make_unique<OnlineResourceManager>();
        resources->setResourceKeySeed(String::fromUtf8Text(testing::kSeed));
        manager = std::make_unique<ColorSpaceManager>();
        profileFolder = fs::path(ApplicationUtil::getColorProfilesDirectory(0).toString().toUtf8());
    }
    void TearDown() override {
        manager.reset();
        resources.reset();
    }

    // Puts a Ghostscript profile where the service's enciphered resource would be.
    void storeResource(const std::string& key, const std::string& source) {
        const fs::path plain = fs::path(folder.getPath()) / "plain.bin";
        writeBytes(plain, std::string(16, 'L') + readBytes(kGhostscriptProfiles / source));
        const fs::path target =
            fs::path(resources->getResourceDirectoryPath().toUtf8()) / (key + "_1.dat");
        fs::create_directories(target.parent_path());
        const std::string command = "openssl enc -aes-256-cbc -K " + testing::keyHex(testing::seedBytes(), key, 1) +
                                    " -iv 00000000000000000000000000000000 -in " + plain.string() + " -out " +
                                    target.string();
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    testing::DataFolder folder;
    testing::RemoteParameterTable parameters;
    std::unique_ptr<OnlineResourceManager> resources;
    std::unique_ptr<ColorSpaceManager> manager;
    fs::path profileFolder;
};

TEST_F(ColorSpaceManagerTest, TheListAndSettingsComeFromTheConfigurationOnce) {
    EXPECT_EQ(manager->getDefaultProfileName(1), String());
    ASSERT_EQ(ColorSpaceManager::getInstance(), manager.get());
    const std::vector<ColorProfileInfo> profiles = manager->getProfiles();
    ASSERT_EQ(profiles.size(), 6u);
    EXPECT_EQ(profiles[0].name, String(U"sRGB"));
    // A second profile of a known name is listed but cannot be found by name.
    EXPECT_EQ(profiles[5].fileName, String(U"other.icc"));
    EXPECT_EQ(manager->findProfile(String(U"Web CMYK")).fileName, String(U"default_cmyk.icc"));
    const std::vector<std::tuple<std::string, std::string, int, int>> lookups = {
        {"Web CMYK", "Web CMYK", 1, ColorProfileInfo::kRegionJapan},
        {"Resource CMYK", "Resource CMYK", 1, ColorProfileInfo::kRegionUs},
        {"Second resource", "Second resource", 1, ColorProfileInfo::kRegionOther},
        {"Climbing", "sRGB", 0, ColorProfileInfo::kRegionBuiltIn},
        {"unknown", "sRGB", 0, ColorProfileInfo::kRegionBuiltIn},
        {"", "sRGB", 0, ColorProfileInfo::kRegionBuiltIn},
    };
    for (const auto& [asked, found, space, region] : lookups) {
        SCOPED_TRACE(asked);
        const ColorProfileInfo info = manager->findProfile(String::fromUtf8Text(asked));
        EXPECT_EQ(info.name, String::fromUtf8Text(found));
        EXPECT_EQ(info.colorSpace, space);
        EXPECT_EQ(info.region, region);
    }
    EXPECT_EQ(manager->getDefaultProfileName(1), String(U"Web CMYK"));
    EXPECT_EQ(manager->getDefaultProfileName(0), String(U"sRGB"));
    EXPECT_EQ(manager->getDefaultProfileName(2), String());
    EXPECT_EQ(manager->getRegion(), ColorProfileInfo::kRegionUs);

    // A refreshed configuration does not replace a loaded list.
    parameters.set("color_profiles_cmyk", "[" + profile("New", "new.icc", "", "", "jp") + "]");
    ColorSpaceManager::getInstance();
    EXPECT_EQ(manager->getProfiles().size(), 6u);

    // Stored records learn a profile's colour space through the installed catalog.
    const auto catalog = ColorProfileCatalog::getInstalled();
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(catalog->getProfileColorSpace(String(U"Resource CMYK")), 1);
    EXPECT_EQ(catalog->getProfileColorSpace(String(U"sRGB")), 0);
    EXPECT_EQ(catalog->getProfileColorSpace(String(U"unknown")), ColorProfileCatalog::kUnknownProfile);
    manager.reset();
    EXPECT_EQ(ColorProfileCatalog::getInstalled(), nullptr);
}

TEST_F(ColorSpaceManagerTest, MalformedConfigurationTexts) {
    manager.reset();
    struct Case {
        const char* label;
        std::string list;
        bool throws;
        size_t profiles;
    };
    const std::vector<Case> cases = {
        {"not JSON", "[{", false, 1},
        {"a number beyond the double range", "[{\"name\":1e400}]", false, 1},
        {"an object", "{}", true, 1},
        {"an element that is not an object", "[" + profile("A", "a.icc", "", "", "jp") + ",5]", true, 2},
        {"a null member", "[{\"name\":null}]", true, 1},
        {"a number for a text",
         "[{\"name\":\"A\",\"url\":1,\"file_name\":\"a.icc\",\"icc_resource_key\":\"\",\"license_resource_key\":\"\","
         "\"region\":\"jp\"}]",
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        parameters.set("color_profiles_cmyk", c.list);
        ColorSpaceManager fresh;
        if (c.throws) {
            EXPECT_THROW(ColorSpaceManager::getInstance(), brelo::Exception);
        } else {
            EXPECT_NO_THROW(ColorSpaceManager::getInstance());
        }
        EXPECT_EQ(fresh.getProfiles().size(), c.profiles);
    }
    parameters.set("color_profiles_cmyk", "");
    parameters.set("cmyk_profile_settings", "{\"region\":-1e999}");
    {
        ColorSpaceManager unreadable;
        EXPECT_NO_THROW(ColorSpaceManager::getInstance());
        EXPECT_EQ(unreadable.getRegion(), ColorProfileInfo::kRegionBuiltIn);
    }
    parameters.set("cmyk_profile_settings", "{\"default_profile\":\"X\",\"region\":3}");
    ColorSpaceManager fresh;
    EXPECT_THROW(ColorSpaceManager::getInstance(), brelo::Exception);
    // The default name was set before the region failed.
    EXPECT_EQ(fresh.getDefaultProfileName(1), String(U"X"));
    EXPECT_EQ(fresh.getRegion(), ColorProfileInfo::kRegionBuiltIn);
}

TEST_F(ColorSpaceManagerTest, NamesOfColourSpacesAndIntents) {
    EXPECT_EQ(ColorSpaceManager::getColorSpaceName(1), String(U"CMYK"));
    EXPECT_EQ(ColorSpaceManager::getColorSpaceName(2),
              brelo::StringUtil::localize(String(U"ExportColorSpaceGrayscale")));
    EXPECT_EQ(ColorSpaceManager::getColorSpaceName(7), String(U"RGB"));
    EXPECT_EQ(ColorSpaceManager::getRenderingIntentName(-1), String(U"RenderingIntentPerceptual"));
    EXPECT_EQ(ColorSpaceManager::getRenderingIntentName(3), String(U"RenderingIntentAbsoluteColorimetric"));
}

TEST_F(ColorSpaceManagerTest, ExportConvertsThroughRealProfiles) {
    ColorSpaceManager::getInstance();
    brelo::PlainImageInner<1> image(2, 1, brelo::PixelDataFormat::RGBA8bit);
    uint8_t* pixels = image.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    const uint8_t source[8] = {255, 255, 255, 255, 0, 0, 0, 255};
    std::copy(std::begin(source), std::end(source), pixels);

    // sRGB to 8-bit RGBA: nothing to do.
    EXPECT_TRUE(manager->convertImage({String(), 264, 0, false}, 0, &image));
    EXPECT_TRUE(std::equal(std::begin(source), std::end(source), pixels));

    // Not yet downloaded: no transform.
    EXPECT_FALSE(manager->isProfileAvailable(String(U"Web CMYK"), 0));
    EXPECT_FALSE(manager->convertImage({String(U"Web CMYK"), 520, 0, false}, 0, &image));

    fs::create_directories(profileFolder);
    fs::copy_file(kGhostscriptProfiles / "default_cmyk.icc", profileFolder / "default_cmyk.icc");
    fs::copy_file(kGhostscriptProfiles / "default_rgb.icc", profileFolder / "default_rgb.icc");
    EXPECT_TRUE(manager->isProfileAvailable(String(U"Web CMYK"), 0));
    std::unique_ptr<brelo::ColorSpaceTransform> transform;
    EXPECT_TRUE(manager->prepareTransform({String(U"Web CMYK"), 520, 1, true}, 0, transform));
    EXPECT_NE(transform, nullptr);
    ASSERT_TRUE(manager->convertImage({String(U"Web CMYK"), 520, 0, false}, 0, &image));
    const uint8_t* converted = image.getPixelsWithFormat(brelo::PixelDataFormat::CMYK8bit);
    // White takes no ink; black takes much of it.
    EXPECT_LE(converted[0] + converted[1] + converted[2] + converted[3], 4);
    EXPECT_GT(converted[7], 128);

    // An RGB profile named as a CMYK one makes no transform.
    EXPECT_FALSE(manager->prepareTransform({String(U"Wrong space"), 520, 0, false}, 0, transform));
    EXPECT_EQ(transform, nullptr);
}

TEST_F(ColorSpaceManagerTest, ResourceProfilesAreDecipheredFromTheOnlineResources) {
    ColorSpaceManager::getInstance();
    storeResource("icc_cmyk", "default_cmyk.icc");
    storeResource("license_a", "default_gray.icc");
    storeResource("icc_second", "ps_cmyk.icc");
    ASSERT_TRUE(resources->parseResourceInfo(
        "{\"download_path\":\"x\",\"resources\":[{\"name\":\"icc_cmyk\",\"version\":1},"
        "{\"name\":\"license_a\",\"version\":1},{\"name\":\"icc_second\",\"version\":1}]}"));
    EXPECT_TRUE(manager->isProfileAvailable(String(U"Resource CMYK"), -1));
    EXPECT_EQ(manager->readProfileData(String(U"Resource CMYK"), -1),
              [] {
                  const std::string bytes = readBytes(kGhostscriptProfiles / "default_cmyk.icc");
                  return std::vector<uint8_t>(bytes.begin(), bytes.end());
              }());
    EXPECT_NE(manager->createTransform({String(U"Resource CMYK"), 520, 0, false}, -1), nullptr);

    // The shared licence stays while the other profile is downloaded.
    manager->deleteProfile(String(U"Resource CMYK"), -1);
    EXPECT_EQ(resources->getResourceState(String(U"icc_cmyk")), OnlineResourceManager::NotDownloaded);
    EXPECT_EQ(resources->getResourceState(String(U"license_a")), OnlineResourceManager::Ready);
    manager->deleteProfile(String(U"Second resource"), -1);
    EXPECT_EQ(resources->getResourceState(String(U"license_a")), OnlineResourceManager::NotDownloaded);
}

TEST_F(ColorSpaceManagerTest, WebDownloadsAreAcceptedByTypeOrExtension) {
    const std::vector<std::tuple<std::string, std::string, std::string, bool>> cases = {
        {"https://h/x", "application/vnd.iccprofile", "", true},
        {"https://h/x", "Application/ZIP", "", true},
        {"https://h/x", "application/octet-stream", "Profile.ICC", true},
        {"https://h/p.zip", "application/octet-stream", "", true},
        {"https://h/p.png", "image/png", "p.png", false},
    };
    for (const auto& [url, mime, name, accepted] : cases) {
        SCOPED_TRACE(url + " " + mime + " " + name);
        EXPECT_EQ(ColorSpaceManager::isAcceptableDownload(String::fromUtf8Text(url), String::fromUtf8Text(mime),
                                                          String::fromUtf8Text(name)),
                  accepted);
    }
}

TEST_F(ColorSpaceManagerTest, DownloadedArchivesGiveUpTheirProfileAndNothingClimbsOut) {
    ColorSpaceManager::getInstance();
    RecordingListener listener;
    const fs::path root = folder.getPath();
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> entries;
        bool zipped;
        bool moved;
    };
    const std::string icc = readBytes(kGhostscriptProfiles / "default_cmyk.icc");
    const std::vector<Case> cases = {
        {"an archive with the profile in a sub-folder", {{"inner/default_cmyk.icc", icc}}, true, true},
        {"a plain profile file", {{"default_cmyk.icc", icc}}, false, true},
        {"another name only", {{"inner/cmyk.icc", icc}}, true, false},
        {"a climbing entry", {{"../../../escaped/default_cmyk.icc", icc}}, true, false},
    };
    int counter = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(profileFolder);
        manager->confirmDownload(String(U"Web CMYK"), brelo::Weak<brelo::View>(),
                                 listener.getWeak<ColorSpaceManagerListener>());
        const fs::path downloadFolder = root / ("download" + std::to_string(++counter));
        const fs::path staging = root / ("staging" + std::to_string(counter)) / "a" / "b" / "c";
        fs::create_directories(downloadFolder);
        fs::path downloaded;
        if (c.zipped) {
            for (const auto& [name, bytes] : c.entries) {
                writeBytes(staging / name, bytes);
            }
            downloaded = downloadFolder / "profiles.zip";
            std::string command = "cd " + staging.string() + " && zip -q " + downloaded.string();
            for (const auto& entry : c.entries) {
                command += " " + entry.first;
            }
            ASSERT_EQ(std::system(command.c_str()), 0);
        } else {
            downloaded = downloadFolder / c.entries[0].first;
            writeBytes(downloaded, c.entries[0].second);
        }
        EXPECT_EQ(manager->moveDownloadedFile(brelo::File(String::fromUtf8Text(downloaded.string())), 0), c.moved);
        EXPECT_EQ(fs::exists(profileFolder / "default_cmyk.icc"), c.moved);
        EXPECT_FALSE(fs::exists(downloadFolder));
        EXPECT_FALSE(fs::exists(root / "escaped"));
        EXPECT_FALSE(fs::exists(staging.parent_path().parent_path() / "escaped"));
    }
}

TEST_F(ColorSpaceManagerTest, ConfirmationAlertsAndTheResourceDownloadTheyStart) {
    ColorSpaceManager::getInstance();
    RecordingListener listener;
    manager->confirmDownload(String(U"Web CMYK"), brelo::Weak<brelo::View>(), listener.getWeak<ColorSpaceManagerListener>());
    ASSERT_NE(manager->getAlert(), nullptr);
    EXPECT_EQ(manager->getAlert()->getTag(), ColorSpaceManager::kWebProfileAlertTag);
    manager->confirmDownload(String(U"Resource CMYK"), brelo::Weak<brelo::View>(),
                             listener.getWeak<ColorSpaceManagerListener>());
    EXPECT_EQ(manager->getAlert()->getTag(), ColorSpaceManager::kLicensedProfileAlertTag);
    // Cancel ends the question without telling anyone.
    manager->onAlertBoxButtonTapped(manager->getAlert(), 1);
    EXPECT_TRUE(manager->getDownloadProfileName().empty());
    EXPECT_TRUE(listener.told.empty());

    // A failed resource download shows the error alert.
    manager->confirmDownload(String(U"Resource CMYK"), brelo::Weak<brelo::View>(),
                             listener.getWeak<ColorSpaceManagerListener>());
    manager->onOnlineResourceDownloadFailed(String(U"icc_cmyk"), String(U"Failed to download resource file."));
    EXPECT_TRUE(manager->getDownloadProfileName().empty());
    ASSERT_NE(manager->getAlert(), nullptr);
    EXPECT_EQ(manager->getAlert()->getTag(), ColorSpaceManager::kDownloadErrorAlertTag);

    // The web page's downloads: taken only while a download is pending; a cancel or a
    // failure ends it with the error alert.
    EXPECT_FALSE(manager->onWebViewWindowDownloadRequest(String(U"https://h/p.icc"), String(), String()));
    manager->confirmDownload(String(U"Web CMYK"), brelo::Weak<brelo::View>(), listener.getWeak<ColorSpaceManagerListener>());
    EXPECT_TRUE(manager->onWebViewWindowDownloadRequest(String(U"https://h/p.icc"), String(), String()));
    EXPECT_FALSE(manager->onWebViewWindowDownloadRequest(String(U"https://h/p.png"), String(U"image/png"), String()));
    manager->onWebViewWindowDownloadFail(0, "refused");
    EXPECT_TRUE(manager->getDownloadProfileName().empty());
    ASSERT_NE(manager->getAlert(), nullptr);
    EXPECT_EQ(manager->getAlert()->getTag(), ColorSpaceManager::kDownloadErrorAlertTag);
    manager->confirmDownload(String(U"Web CMYK"), brelo::Weak<brelo::View>(), listener.getWeak<ColorSpaceManagerListener>());
    manager->onWebViewWindowDownloadCancel();
    EXPECT_TRUE(manager->getDownloadProfileName().empty());
    EXPECT_TRUE(listener.told.empty());

    // A successful one tells the listener the profile's name.
    manager->confirmDownload(String(U"Resource CMYK"), brelo::Weak<brelo::View>(),
                             listener.getWeak<ColorSpaceManagerListener>());
    manager->onOnlineResourceDownloadSucceeded(String(U"icc_cmyk"));
    EXPECT_EQ(listener.told, std::vector<std::string>{"Resource CMYK"});
}

}  // namespace
}  // namespace veskpaint
