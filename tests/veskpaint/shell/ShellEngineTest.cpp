#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/util/StringUtil.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"
#include "compat/uet/UetClient.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/config/ConfigurationSettingsReader.h"
#include "veskpaint/shell/VeskPaintBreloApplication.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/shell/BlankScreenView.h"
#include "veskpaint/shell/InitialViewFactory.h"
#include "veskpaint/shell/LaunchNotificationAlertManager.h"
#include "veskpaint/shell/VeskPaintEngine.h"
#include "veskpaint/shell/VeskPaintWindow.h"
#include "brelo/platform/win32/Win32FileSaveDialog.h"

namespace veskpaint {
namespace {

using brelo::String;

// The settings of this program live in a folder of its own, set before the configuration
// is first read.
class SettingsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/shell-engine-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        setenv("XDG_CONFIG_HOME", pattern, 1);
        setenv("XDG_DATA_HOME", pattern, 1);
        brelo::FileSystem::clearCache();
    }
};

const ::testing::Environment* const settingsEnvironment =
    ::testing::AddGlobalTestEnvironment(new SettingsEnvironment());

std::vector<uint8_t> stateOf(const std::function<void(brelo::DataOutputStream&)>& write) {
    brelo::ByteArrayOutputStream bytes;
    brelo::DataOutputStream out(&bytes, false);
    write(out);
    out.flush();
    const uint8_t* buffer = bytes.getBuffer();
    return buffer != nullptr ? std::vector<uint8_t>(buffer, buffer + bytes.getLength()) : std::vector<uint8_t>();
}

void restore(VeskPaintEngine& engine, const std::vector<uint8_t>& bytes) {
    brelo::ByteArrayInputStream source(bytes.data(), static_cast<int32_t>(bytes.size()));
    brelo::DataInputStream in(&source, false);
    engine.restoreApplicationState(&in);
}

class CountingFactory : public InitialViewFactory {
public:
    std::unique_ptr<brelo::EngineView> createInitialView() override {
        ++made;
        return std::make_unique<BlankScreenView>();
    }
    int made = 0;
};

class ShellEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        brelo::ThreadManager::setMainThread();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        brelo::test::GlTestContext::makeCurrent();
        brelo::test::bindTestGlState(false);
    }
    void TearDown() override {
        VeskPaintEngine::installInitialViewFactory(nullptr);
        if (engine && engine->isInitialized()) {
            engine->finalize();
        }
        engine.reset();
        brelo::ThreadManager::terminate();
        brelo::GlState::destroyInstance();
    }
    std::unique_ptr<VeskPaintEngine> engine;
};

TEST_F(ShellEngineTest, FirstStartChoosesTheDefaultStylusOnceAndShowsOneFirstScreen) {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    configuration->setSelectionDigitalStylusType(0);
    configuration->save(true);
    CountingFactory factory;
    VeskPaintEngine::installInitialViewFactory(&factory);

    engine = std::make_unique<VeskPaintEngine>();
    engine->setViewSize(brelo::Vector(64.0f, 64.0f));
    engine->initialize(nullptr);
    engine->initialize(nullptr);

    EXPECT_EQ(1, engine->getInitializeCount());
    EXPECT_EQ(1, factory.made);
    EXPECT_EQ(1, engine->getViewCount());
    EXPECT_EQ(16, engine->getSelectionDigitalStylusType());
    EXPECT_EQ(16, configuration->getSelectionDigitalStylusType());
    // The choice reached the file.
    std::unique_ptr<ConfigurationChunk> stored = ConfigurationChunk::loadConfigurationChunk();
    ASSERT_NE(nullptr, stored);
    EXPECT_EQ(16, stored->getSelectionDigitalStylusType());
}

TEST_F(ShellEngineTest, AChosenStylusIsKeptAndTheBlankScreenStandsInForTheTitle) {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    configuration->setSelectionDigitalStylusType(3);
    configuration->save(true);
    const std::string path = ApplicationUtil::getMainSettingsFilePath().toUtf8();
    struct stat before {};
    ASSERT_EQ(0, stat(path.c_str(), &before)) << path;

    engine = std::make_unique<VeskPaintEngine>();
    engine->setViewSize(brelo::Vector(64.0f, 64.0f));
    engine->initialize(nullptr);

    EXPECT_EQ(3, engine->getSelectionDigitalStylusType());
    EXPECT_EQ(3, configuration->getSelectionDigitalStylusType());
    ASSERT_NE(nullptr, dynamic_cast<BlankScreenView*>(engine->getCurrentView()));
    EXPECT_EQ(String(U"Title"), engine->getViewIdentifier(engine->getCurrentView()));
    EXPECT_NE(nullptr, engine->createView(String(U"Title")));
    EXPECT_EQ(nullptr, engine->createView(String(U"Canvas0")));
    engine->startExecution();
    engine->startDraw();
    engine->resumeExecution();
    EXPECT_TRUE(engine->draw());
}

TEST_F(ShellEngineTest, ErrorAlertSaysWhetherTheUserCanGoBack) {
    engine = std::make_unique<VeskPaintEngine>();
    EXPECT_EQ(String(U"Error_BreloScreen_CannotBack"), engine->getErrorContextKey());
    engine->setViewSize(brelo::Vector(64.0f, 64.0f));
    engine->initialize(nullptr);
    EXPECT_EQ(String(U"Error_BreloScreen_CannotBack"), engine->getErrorContextKey());
    engine->pushView(std::make_unique<BlankScreenView>(), brelo::BreloEngine::kTransitionNone, true);
    EXPECT_EQ(2, engine->getViewCount());
    EXPECT_EQ(String(U"Error_BreloScreen_CanBack"), engine->getErrorContextKey());

    String title;
    const String message =
        engine->getExceptionMessage(brelo::Exception(0x0001000200000000ULL, String(U"broken")), &title);
    EXPECT_EQ(brelo::StringUtil::localize(String(U"Error")), title);
    EXPECT_FALSE(message.empty());
}

TEST(ShellEngineStateTest, SavedStateRoundTrips) {
    VeskPaintEngine saved;
    saved.setCanvasShown(true);
    saved.setPhotoImagePickerActive(true);
    auto token = std::make_unique<VeskPaintEngine::DeviceToken>();
    token->bytes = {1, 2, 3, 0, 255};
    saved.setPendingDeviceToken(std::move(token));
    saved.setPendingFcmToken(std::make_unique<String>(U"fcm:トークン"));
    const std::vector<uint8_t> bytes = stateOf([&](brelo::DataOutputStream& out) { saved.saveApplicationState(&out); });

    VeskPaintEngine restored;
    restore(restored, bytes);
    EXPECT_TRUE(restored.isCanvasShown());
    EXPECT_TRUE(restored.isPhotoImagePickerActive());
    ASSERT_NE(nullptr, restored.getPendingDeviceToken());
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 0, 255}), restored.getPendingDeviceToken()->bytes);
    ASSERT_NE(nullptr, restored.getPendingFcmToken());
    EXPECT_EQ(String(U"fcm:トークン"), *restored.getPendingFcmToken());
    EXPECT_FALSE(restored.hasPhotoImagePickerWaitScope());

    // An empty state clears what was pending; a zero-length token stays a record without bytes.
    const std::vector<uint8_t> empty = stateOf([](brelo::DataOutputStream& out) {
        out.writeBoolean(false);
        out.writeBoolean(false);
        out.writeBoolean(true);
        out.writeInt(0);
        out.writeBoolean(false);
        out.writeBoolean(true);
        out.writeBoolean(true);
        out.writeBoolean(false);
        out.writeBoolean(false);
    });
    restore(restored, empty);
    EXPECT_FALSE(restored.isCanvasShown());
    ASSERT_NE(nullptr, restored.getPendingDeviceToken());
    EXPECT_TRUE(restored.getPendingDeviceToken()->bytes.empty());
    EXPECT_EQ(nullptr, restored.getPendingFcmToken());
    EXPECT_TRUE(restored.getLaunchNotificationAlertManager()->getHasNotification());
    EXPECT_TRUE(restored.getLaunchNotificationAlertManager()->getIsDismissed());
}

TEST(ShellEngineStateTest, DamagedStatesAreRefusedBeforeAllocating) {
    auto head = [](brelo::DataOutputStream& out) {
        out.writeBoolean(true);
        out.writeBoolean(false);
    };
    struct Case {
        const char* name;
        std::function<void(brelo::DataOutputStream&)> write;
        bool damagedCode;
    };
    const std::vector<Case> cases = {
        {"empty", [](brelo::DataOutputStream&) {}, false},
        {"negative token length",
         [&](brelo::DataOutputStream& out) {
             head(out);
             out.writeBoolean(true);
             out.writeInt(-5);
         },
         true},
        {"token length above the bytes left",
         [&](brelo::DataOutputStream& out) {
             head(out);
             out.writeBoolean(true);
             out.writeInt(0x7FFFFFFF);
             out.writeInt(0);
         },
         true},
        {"token one byte short",
         [&](brelo::DataOutputStream& out) {
             head(out);
             out.writeBoolean(true);
             out.writeInt(4);
             out.writeShort(1);
             out.writeByte(2);
         },
         true},
        {"messaging token cut",
         [&](brelo::DataOutputStream& out) {
             head(out);
             out.writeBoolean(false);
             out.writeBoolean(true);
             out.writeShort(10);
             out.writeByte('a');
         },
         false},
        {"ends inside the launch notice",
         [&](brelo::DataOutputStream& out) {
             head(out);
             out.writeBoolean(false);
             out.writeBoolean(false);
             out.writeBoolean(true);
         },
         false},
        {"artwork record that cannot be read",
         [&](brelo::DataOutputStream& out) {
             head(out);
             out.writeBoolean(false);
             out.writeBoolean(false);
             out.writeShort(0);
             out.writeBoolean(true);
         },
         true},
        {"ends before the wait indicator flag",
         [&](brelo::DataOutputStream& out) {
             head(out);
             out.writeBoolean(false);
             out.writeBoolean(false);
             out.writeShort(0);
             out.writeBoolean(false);
         },
         false},
    };
    for (const Case& c : cases) {
        VeskPaintEngine engine;
        const std::vector<uint8_t> bytes = stateOf(c.write);
        try {
            restore(engine, bytes);
            ADD_FAILURE() << c.name << ": taken";
        } catch (const brelo::Exception& e) {
            if (c.damagedCode) {
                EXPECT_EQ(VeskPaintEngine::kErrorDamagedState, e.getCode()) << c.name;
            }
        }
        EXPECT_EQ(nullptr, engine.getPendingDeviceToken()) << c.name;
    }
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

TEST(ShellDropFilterTest, OneUnsuitableFileRefusesTheDrop) {
    char pattern[] = "/tmp/shell-drop-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string folder = pattern;
    for (const char* name : {"a.zef", "b c.PNG", "font.ttf", "brushes.zip", "settings.zcfg", "notes.txt", "photo.jpeg"}) {
        std::ofstream(folder + "/" + name) << "x";
    }
    mkdir((folder + "/folder.zef").c_str(), 0700);
    auto files = [&](std::initializer_list<const char*> names) {
        std::vector<brelo::File> list;
        for (const char* name : names) {
            list.emplace_back(String::fromUtf8Text(folder + "/" + name));
        }
        return list;
    };
    struct Case {
        const char* name;
        std::vector<brelo::File> dropped;
        std::vector<brelo::File> taken;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}},
        {"artwork and picture", files({"a.zef", "b c.PNG"}), files({"a.zef", "b c.PNG"})},
        {"fonts and archives", files({"font.ttf", "brushes.zip", "photo.jpeg"}), files({"font.ttf", "brushes.zip", "photo.jpeg"})},
        {"settings file alone", files({"settings.zcfg"}), files({"settings.zcfg"})},
        {"settings file among others", files({"settings.zcfg", "a.zef"}), files({"a.zef"})},
        {"unknown kind", files({"a.zef", "notes.txt"}), {}},
        {"missing file", files({"a.zef", "gone.png"}), {}},
        {"folder", files({"folder.zef"}), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.taken, VeskPaintEngine::filterDroppedFiles(c.dropped)) << c.name;
    }
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

TEST(SaveDialogConfigurationTest, TheKindsFilterAndTheLastChoiceAreRemembered) {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    configuration->setFileDialogLastFilterIndex(5, 1);
    VeskPaintWindow window(nullptr);

    brelo::Win32FileSaveDialog zef;
    window.configureFileDialog(&zef, String(U"/home/u/Pictures/Sunset.zef"), String());
    EXPECT_EQ(String(U"Sunset.zef"), zef.defaultFileName);
    EXPECT_EQ(0xDA3C3A4Eu, zef.clientGuid.Data1);
    ASSERT_EQ(2u, zef.filters.size());
    EXPECT_EQ(String(U"*.zef"), zef.filters[0].spec);
    EXPECT_EQ(String(U"*.*"), zef.filters[1].spec);
    EXPECT_EQ(1, zef.filterIndex);

    brelo::Win32FileSaveDialog png;
    window.configureFileDialog(&png, String(U"/tmp/out"), String(U"image/png"));
    png.resultFilterIndex = 1;
    window.onFileDialogClosed(&png, false);
    EXPECT_EQ(1, configuration->getFileDialogLastFilterIndex(1));
    // A cancelled dialog, and one that was never configured, change nothing.
    brelo::Win32FileSaveDialog again;
    window.configureFileDialog(&again, String(U"/tmp/out.png"), String());
    EXPECT_EQ(1, again.filterIndex);
    again.resultFilterIndex = 0;
    window.onFileDialogClosed(&again, true);
    window.onFileDialogClosed(&again, false);
    EXPECT_EQ(1, configuration->getFileDialogLastFilterIndex(1));

    brelo::Win32FileSaveDialog other;
    other.filterIndex = 3;
    window.configureFileDialog(&other, String(U"/tmp/readme"), String(U"text/plain"));
    ASSERT_EQ(1u, other.filters.size());
    EXPECT_EQ(String(U"*.*"), other.filters[0].spec);
    EXPECT_EQ(3, other.filterIndex);
}

class ApplicationObjectsTest : public ::testing::Test {
protected:
    void TearDown() override {
        brelo::BreloApplication::setInstance(nullptr);
        ConfigurationChunk::getConfigurationChunk()->setProvideAnalyticsData(false);
        ConfigurationSettingsReader::uninstall();
        ApplicationUtil::initializeConversionTracking();
        uet::UetClient::clearRecordedEvents();
    }
};

TEST_F(ApplicationObjectsTest, UtilitiesReadTheConfigurationAndTheApplicationObjectsServices) {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    ConfigurationSettingsReader::install();
    // The April-1st name variant is seeded from the installation's identifier.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    ASSERT_EQ(36u, configuration->getDeviceUuid().size());
    EXPECT_EQ(ApplicationUtil::getAprilFoolNameIndex(configuration->getDeviceUuid(), local.tm_year),
              ApplicationUtil::getAprilFoolNameIndex());

    // The analytics choice is read at every event, so a change takes effect at once.
    configuration->setProvideAnalyticsData(false);
    ApplicationUtil::trackConversionEvent(String(U"refused"), nullptr);
    configuration->setProvideAnalyticsData(true);
    ApplicationUtil::trackConversionEvent(String(U"taken"), nullptr);
    const auto events = uet::UetClient::getRecordedEvents();
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(u"taken", events[0].name);

    // Services that are not built yet are null, with and without an application object.
    EXPECT_EQ(nullptr, ApplicationUtil::getArtTool());
    EXPECT_EQ(nullptr, ApplicationUtil::getDownloader());
    std::unique_ptr<VeskPaintBreloApplication> application = VeskPaintBreloApplication::makeInstance();
    EXPECT_EQ(nullptr, ApplicationUtil::getArtTool());
    EXPECT_EQ(nullptr, ApplicationUtil::getShareTool());
    EXPECT_EQ(nullptr, ApplicationUtil::getDownloader());
    EXPECT_EQ(application->brelo::BreloApplication::getDownloader(), ApplicationUtil::getFrameworkDownloader());
}

}  // namespace
}  // namespace veskpaint
