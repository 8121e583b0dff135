#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/input/PointerInformation.h"
#include "brelo/io/FileSystem.h"
#include "brelo/thread/ThreadManager.h"
#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/Pointer.h"
#include "compat/win32/PointerDevice.h"
#include "tests/brelo/platform/win32/display/DisplayTestSupport.h"
#include "tests/brelo/platform/win32/view/ViewTestSupport.h"
#include "tests/veskpaint/app/StylusTestSupport.h"
#include "veskpaint/app/DigitalStylusControllerAdapter.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/shell/VeskPaintEngine.h"
#include "veskpaint/shell/VeskPaintView.h"

// GTK, the libraries under it and Mesa's driver keep allocations for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libdbus-1.so\n"
           "leak:libfontconfig.so\nleak:libEGL_mesa.so\nleak:_dri.so\nleak:libgallium\nleak:libglapi.so\n"
           "leak:libX11.so\nleak:libxcb.so\n";
}

namespace veskpaint {
namespace {

using brelo::PointerInformation;
using brelo::PointerPosition;
using brelo::String;
using brelo::testing::pumpUntil;
using testing::RecordingStylusListener;

class SettingsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        char pattern[] = "/tmp/pen-frames-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        setenv("XDG_CONFIG_HOME", pattern, 1);
        setenv("XDG_DATA_HOME", pattern, 1);
        brelo::FileSystem::clearCache();
    }
};

const ::testing::Environment* const settingsEnvironment =
    ::testing::AddGlobalTestEnvironment(new SettingsEnvironment());

constexpr POINTER_FLAGS kContact = POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON;

// The application's engine, writing down each pen pressure its framework handling receives.
class RecordingEngine : public VeskPaintEngine {
public:
    void beginPointersMain(const PointerInformation& pointers, double time) override {
        record(pointers);
        VeskPaintEngine::beginPointersMain(pointers, time);
    }
    void movePointersMain(const PointerInformation& pointers, double time) override {
        record(pointers);
        VeskPaintEngine::movePointersMain(pointers, time);
    }
    void updatePointersMain(const PointerInformation& pointers, double time) override {
        record(pointers);
        VeskPaintEngine::updatePointersMain(pointers, time);
    }
    std::vector<float> pressures;

private:
    void record(const PointerInformation& pointers) {
        for (const PointerPosition& pointer : pointers.getPositions()) {
            pressures.push_back(pointer.pressure);
        }
    }
};

// The main window's share of the work: the application's view and engine in a frame.
class PenFrame : public brelo::BreloWindow {
public:
    PenFrame() : BreloWindow(nullptr) {}
    ~PenFrame() override { destroyWindow(); }

    void createView() override {
        auto created = std::make_unique<VeskPaintView>(nullptr, this);
        applicationView = created.get();
        view = std::move(created);
    }
    void createEngine() override {
        auto created = std::make_unique<RecordingEngine>();
        applicationEngine = created.get();
        engine = std::move(created);
    }
    void destroyEngine() override {
        applicationView->stopStylusAdapter();
        BreloWindow::destroyEngine();
    }
    String getWindowTitle() override { return String(U"Pen test"); }
    std::unique_ptr<brelo::ScreenWindow> createScreenWindow(int, const brelo::Object*) override { return nullptr; }
    String getErrorMessage(const brelo::Exception& exception) override { return exception.getMessage(); }
    bool canAcceptDrop(IDataObject*, DWORD, POINTL) override { return false; }
    std::vector<brelo::File> filterDropFiles(const std::vector<brelo::File>&) override { return {}; }
    void handleException(const brelo::Exception& exception) override { errors.push_back(exception.getMessage().toUtf8()); }

    VeskPaintView* applicationView = nullptr;
    RecordingEngine* applicationEngine = nullptr;
    std::vector<std::string> errors;
};

POINTER_DEVICE_PROPERTY digitizerUsage(uint16_t id, int32_t minimum, int32_t maximum) {
    POINTER_DEVICE_PROPERTY property{};
    property.usagePageId = 0x0D;
    property.usageId = id;
    property.logicalMin = minimum;
    property.logicalMax = maximum;
    return property;
}

class PenFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the pen frame tests need one (run under xvfb-run -a).";
        }
        brelo::ThreadManager::setMainThread();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        ConfigurationChunk::getConfigurationChunk()->setSelectionDigitalStylusType(16);
        brelo::BreloWindow::setWindowClassName(String(U"PenFrameTestFrame"));
        brelo::BreloView::setWindowClassName(String(U"PenFrameTestView"));
        frame = std::make_unique<PenFrame>();
        try {
            frame->initialize();
        } catch (const brelo::Exception& exception) {
            FAIL() << exception.getMessage().toUtf8();
        }
        brelo::testing::keepGlDriverLoaded();
        ShowWindow(frame->getWindow(), SW_SHOW);
        view = frame->applicationView;
        engine = frame->applicationEngine;
        view->startStylusAdapter();
        ASSERT_TRUE(pumpUntil([&] { return view->getStylusAdapter()->getStylusType() == 16; }, true));
        engine->addDigitalStylusEventListener(&listener);
    }
    void TearDown() override {
        if (engine != nullptr) {
            engine->removeDigitalStylusEventListener(&listener);
        }
        if (frame) {
            frame->terminate();
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        compat::win32::clearPointerDevices();
        brelo::ThreadManager::terminate();
    }

    HANDLE addPen(int32_t minimum, int32_t maximum) {
        compat::win32::PointerDeviceDescription description;
        description.name = u"Studio Pen";
        description.pointerDeviceRect = RECT{0, 0, 50800, 28575};
        description.displayRect = RECT{0, 0, 1920, 1080};
        description.properties = {digitizerUsage(0x30, minimum, maximum), digitizerUsage(0x44, 0, 1)};
        HANDLE device = compat::win32::addPointerDevice(description);
        pumpUntil([&] { return engine->hasCurrentDigitalStylus(); });
        return device;
    }

    void pen(UINT message, HANDLE device, uint32_t pointerId, uint32_t platformPressure, LONG raw, bool barrel) {
        compat::win32::PointerFrame data;
        data.pointerId = pointerId;
        data.type = PT_PEN;
        data.flags = message == WM_POINTERUP ? POINTER_FLAG_INRANGE : message == WM_POINTERLEAVE ? 0 : kContact;
        POINT at{40, 40};
        MapWindowPoints(view->getWindow(), nullptr, &at, 1);
        data.x = at.x;
        data.y = at.y;
        data.penMask = PEN_MASK_PRESSURE;
        data.pressure = platformPressure;
        data.penFlags = barrel ? PEN_FLAG_BARREL : 0;
        data.device = device;
        data.rawValues[0xD0030] = raw;
        compat::win32::injectPointerFrame(view->getWindow(), message, data);
        brelo::testing::pumpMessages();
    }

    std::unique_ptr<PenFrame> frame;
    VeskPaintView* view = nullptr;
    RecordingEngine* engine = nullptr;
    RecordingStylusListener listener;
};

TEST_F(PenFrameTest, RawPressureOfInjectedFramesReachesTheEngineInTheDeviceRange) {
    struct Row {
        const char* what;
        int32_t minimum;
        int32_t maximum;
        LONG raw;
        uint32_t platformPressure;
        float expected;
    };
    const Row rows[] = {
        {"the middle of 0..1024", 0, 1024, 512, 1000, 0.5f},
        {"above the range", 0, 1024, 2000, 1000, 1.0f},
        {"a minimum of 100 is subtracted", 100, 1124, 612, 1000, 0.5f},
        {"at the minimum", 100, 1124, 100, 1000, 0.0f},
        {"equal ends keep the platform's pressure", 300, 300, 300, 256, 0.25f},
    };
    uint32_t pointerId = 40;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        HANDLE device = addPen(row.minimum, row.maximum);
        ASSERT_TRUE(engine->hasCurrentDigitalStylus());
        EXPECT_EQ(engine->getCurrentDigitalStylusType(), 16);
        engine->pressures.clear();
        pen(WM_POINTERDOWN, device, pointerId, row.platformPressure, row.raw, false);
        pen(WM_POINTERUPDATE, device, pointerId, row.platformPressure, row.raw, false);
        pen(WM_POINTERUP, device, pointerId, row.platformPressure, row.raw, false);
        ASSERT_GE(engine->pressures.size(), 2u);
        EXPECT_FLOAT_EQ(engine->pressures[0], row.expected);
        EXPECT_FLOAT_EQ(engine->pressures[1], row.expected);
        compat::win32::removePointerDevice(device);
        pumpUntil([&] { return !engine->hasCurrentDigitalStylus(); });
        EXPECT_FALSE(engine->hasCurrentDigitalStylus());
        ++pointerId;
    }
    EXPECT_TRUE(frame->errors.empty());
}

TEST_F(PenFrameTest, BarrelPressesBecomeButtonNotificationsInOrderAlsoAcrossASuspension) {
    HANDLE device = addPen(0, 1024);
    ASSERT_TRUE(engine->hasCurrentDigitalStylus());
    listener.log.clear();
    pen(WM_POINTERDOWN, device, 60, 500, 500, false);
    pen(WM_POINTERUPDATE, device, 60, 500, 500, true);
    pen(WM_POINTERUPDATE, device, 60, 500, 500, true);
    pen(WM_POINTERUPDATE, device, 60, 500, 500, false);
    pen(WM_POINTERUPDATE, device, 60, 500, 500, true);
    // The framework stops input (a modal wait) and takes it up again with the barrel held.
    engine->setUserInteractionEnabled(false, true);
    engine->updateInputState();
    engine->setUserInteractionEnabled(true, true);
    engine->updateInputState();
    pen(WM_POINTERUPDATE, device, 60, 500, 500, true);
    // Lifted, the pen still hovers with the barrel held; leaving the range releases it.
    pen(WM_POINTERUP, device, 60, 500, 500, true);
    pen(WM_POINTERLEAVE, device, 60, 500, 500, true);
    const std::vector<std::string> expected = {"down 0", "up 0", "down 0", "cancel 0", "down 0", "up 0"};
    EXPECT_EQ(listener.log, expected);
    EXPECT_EQ(engine->getStylusButtonStates(), std::vector<bool>{false});
}

TEST_F(PenFrameTest, ThePenComesAndGoesWithTheDeviceAndTheScreensHearIt) {
    listener.log.clear();
    HANDLE device = addPen(0, 1024);
    compat::win32::removePointerDevice(device);
    pumpUntil([&] { return !engine->hasCurrentDigitalStylus(); });
    const std::vector<std::string> expected = {"connected 16 Studio Pen", "activated 16 Studio Pen", "attached",
                                               "detached", "disconnected 16 Studio Pen"};
    EXPECT_EQ(listener.log, expected);
    EXPECT_NE(engine->getLastStylusMessage().find(U"Studio Pen"), String::npos);
}

TEST_F(PenFrameTest, ChoosingAnotherStylusTypeLetsThePenGoAndChoosingItAgainFindsTheDevicesAgain) {
    addPen(0, 1024);
    ASSERT_TRUE(engine->hasCurrentDigitalStylus());
    DigitalStylusControllerAdapter* adapter = view->getStylusAdapter();
    listener.log.clear();
    engine->setSelectionDigitalStylusType(0);
    ASSERT_TRUE(pumpUntil([&] { return adapter->getStylusType() == 0; }));
    EXPECT_FALSE(engine->hasCurrentDigitalStylus());
    EXPECT_EQ(adapter->getWindowsInk(), nullptr);
    engine->setSelectionDigitalStylusType(16);
    ASSERT_TRUE(pumpUntil([&] { return engine->hasCurrentDigitalStylus(); }));
    const std::vector<std::string> expected = {"type 16 0", "detached", "disconnected 16 Studio Pen", "type 0 16",
                                               "connected 16 Studio Pen", "activated 16 Studio Pen", "attached"};
    EXPECT_EQ(listener.log, expected);
}

}  // namespace
}  // namespace veskpaint
