#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/input/PointerInformation.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/util/StringUtil.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"
#include "tests/veskpaint/app/StylusTestSupport.h"
#include "veskpaint/app/StylusTool.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/shell/BlankScreenView.h"
#include "veskpaint/shell/InitialViewFactory.h"
#include "veskpaint/shell/VeskPaintEngine.h"

namespace veskpaint {
namespace {

using brelo::PointerInformation;
using brelo::PointerPosition;
using brelo::String;
using testing::RecordingStylusListener;
using testing::TestStylus;

// The first screen, writing down what reaches it.
class RecordingScreen : public BlankScreenView {
public:
    void beginPointers(const PointerInformation& info, double time) override {
        record("begin", info);
        BlankScreenView::beginPointers(info, time);
    }
    void endPointers(const PointerInformation& info, double time) override {
        record("end", info);
        BlankScreenView::endPointers(info, time);
    }
    void cancelPointers(const PointerInformation& info, double time) override {
        record("cancel", info);
        BlankScreenView::cancelPointers(info, time);
    }
    std::vector<std::string> log;

private:
    void record(const char* kind, const PointerInformation& info) {
        for (const PointerPosition& pointer : info.getPositions()) {
            log.push_back(std::string(kind) + " " + std::to_string(pointer.pointerId));
        }
    }
};

class RecordingScreenFactory : public InitialViewFactory {
public:
    std::unique_ptr<brelo::EngineView> createInitialView() override {
        auto screen = std::make_unique<RecordingScreen>();
        made = screen.get();
        return screen;
    }
    RecordingScreen* made = nullptr;
};

// The engine, writing down the pressures its framework handling receives.
class PressureRecordingEngine : public VeskPaintEngine {
public:
    void beginPointersMain(const PointerInformation& pointers, double time) override {
        for (const PointerPosition& pointer : pointers.getPositions()) {
            pressures.push_back(pointer.pressure);
        }
        VeskPaintEngine::beginPointersMain(pointers, time);
    }
    std::vector<float> pressures;
};

PointerInformation single(int32_t id, int32_t device, float pressure = 1.0f, double time = 1.0) {
    PointerInformation list;
    const int32_t end = device == PointerPosition::kDevicePen ? PointerPosition::kPenEndTip : PointerPosition::kPenEndNone;
    list.add(brelo::Vector(10.0f, 10.0f), brelo::Vector(10.0f, 10.0f), pressure, 90.0f, 0.0f, 0.0f, time, end, device,
             1, id);
    return list;
}

class StylusHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        brelo::ThreadManager::setMainThread();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        brelo::test::GlTestContext::makeCurrent();
        brelo::test::bindTestGlState(false);
        configuration = ConfigurationChunk::getConfigurationChunk();
        savedSelection = configuration->getSelectionPalmRejectionType();
        savedStylusType = configuration->getSelectionDigitalStylusType();
        savedPressureSensitivity = configuration->getEnablePressureSensitivity();
        configuration->setSelectionDigitalStylusType(16);
        VeskPaintEngine::installInitialViewFactory(&factory);
        engine = std::make_unique<PressureRecordingEngine>();
        engine->setViewSize(brelo::Vector(64.0f, 64.0f));
        engine->initialize(nullptr);
        engine->startExecution();
        engine->startDraw();
        engine->resumeExecution();
        engine->draw();
    }
    void TearDown() override {
        VeskPaintEngine::installInitialViewFactory(nullptr);
        if (engine && engine->isInitialized()) {
            engine->finalize();
        }
        engine.reset();
        for (int32_t type : {10, 12, 16, 17}) {
            configuration->setLastSelectionPalmRejectionType(type, 0);
        }
        configuration->setSelectionPalmRejectionType(savedSelection);
        configuration->setSelectionDigitalStylusType(savedStylusType);
        configuration->setEnablePressureSensitivity(savedPressureSensitivity);
        brelo::ThreadManager::terminate();
        brelo::GlState::destroyInstance();
    }

    ConfigurationChunk* configuration = nullptr;
    int32_t savedSelection = 0;
    int32_t savedStylusType = 0;
    bool savedPressureSensitivity = true;
    RecordingScreenFactory factory;
    std::unique_ptr<PressureRecordingEngine> engine;
};

TEST_F(StylusHubTest, AttachingAStylusChoosesItsPalmRejectionAndRemembersItPerType) {
    struct Row {
        const char* what;
        int32_t selection;
        int32_t remembered;
        std::unordered_set<int32_t> modes;
        int32_t expectedRemembered;
        int32_t expectedSelection;
    };
    const std::vector<Row> rows = {
        {"no palm rejection chosen leaves everything", 0, 2, {3, 2}, 2, 0},
        {"nothing remembered takes the selection", 3, 0, {3, 2}, 3, 3},
        {"a remembered supported mode wins over the selection", 3, 2, {3, 2}, 2, 2},
        {"a remembered unsupported mode gives way to the selection", 2, 1, {3, 2}, 2, 2},
        {"an unsupported selection falls back to the type's default", 1, 0, {3, 2}, 3, 3},
        {"no supported mode at all gives none", 1, 0, {2}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        configuration->setSelectionPalmRejectionType(row.selection);
        configuration->setLastSelectionPalmRejectionType(16, row.remembered);
        TestStylus stylus(16, row.modes);
        engine->onDigitalStylusAttached(&stylus);
        EXPECT_EQ(configuration->getLastSelectionPalmRejectionType(16), row.expectedRemembered);
        EXPECT_EQ(configuration->getSelectionPalmRejectionType(), row.expectedSelection);
        EXPECT_EQ(stylus.activations, 1);
        EXPECT_EQ(engine->isHoverPalmRejectionActive(), row.expectedSelection == 3);
        engine->onDigitalStylusDetached(&stylus);
        EXPECT_FALSE(engine->hasCurrentDigitalStylus());
    }
}

TEST_F(StylusHubTest, EachStylusTypeKeepsItsOwnPalmRejection) {
    configuration->setSelectionPalmRejectionType(3);
    TestStylus first(16, {3, 2});
    engine->onDigitalStylusAttached(&first);
    // The user picks canvas palm rejection for this stylus.
    configuration->setSelectionPalmRejectionType(2);
    engine->onDigitalStylusChanged(&first);
    EXPECT_EQ(configuration->getLastSelectionPalmRejectionType(16), 2);
    engine->onDigitalStylusDetached(&first);

    configuration->setSelectionPalmRejectionType(3);
    TestStylus second(17, {3, 2});
    engine->onDigitalStylusAttached(&second);
    EXPECT_EQ(configuration->getLastSelectionPalmRejectionType(17), 3);
    engine->onDigitalStylusDetached(&second);

    engine->onDigitalStylusAttached(&first);
    EXPECT_EQ(configuration->getSelectionPalmRejectionType(), 2);
    engine->onDigitalStylusDetached(&first);
}

TEST_F(StylusHubTest, ArrivalAndDepartureAreAnnouncedWithTheStylusName) {
    struct Row {
        bool available;
        const char32_t* arrival;
        const char32_t* departure;
    };
    const Row rows[] = {
        {true, U"Canvas_Configuration_Stylus_Available_Message", U"Canvas_Configuration_Stylus_Unavailable_Message"},
        {false, U"Canvas_Configuration_Stylus_Connected_Message", U"Canvas_Configuration_Stylus_Disconnected_Message"},
    };
    for (const Row& row : rows) {
        TestStylus stylus(16, {3, 2});
        stylus.available = row.available;
        stylus.name = String(U"Studio Pen");
        engine->onDigitalStylusAttached(&stylus);
        const String arrival = engine->getLastStylusMessage();
        EXPECT_EQ(arrival, brelo::StringUtil::format(brelo::StringUtil::localize(String(row.arrival)), U"Studio Pen"));
        EXPECT_NE(arrival.find(U"Studio Pen"), String::npos);
        engine->onDigitalStylusDetached(&stylus);
        EXPECT_EQ(engine->getLastStylusMessage(),
                  brelo::StringUtil::format(brelo::StringUtil::localize(String(row.departure)), U"Studio Pen"));
        EXPECT_EQ(stylus.deactivations, 1);
    }
}

TEST_F(StylusHubTest, AListenerAddedLaterHearsTheStateOnceAndThenEveryRelay) {
    TestStylus stylus(16, {3, 2});
    engine->onDigitalStylusAttached(&stylus);
    engine->onDigitalStylusActivated(16, String(U"Pen"));
    RecordingStylusListener listener;
    engine->addDigitalStylusEventListener(&listener);
    engine->addDigitalStylusEventListener(&listener);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"controller none", "activated 16 Pen", "attached"}));
    listener.log.clear();

    // A button up that was never down is nothing.
    engine->onDigitalStylusButtonUp(0);
    engine->onDigitalStylusButtonDown(0);
    engine->onDigitalStylusButtonUp(0);
    engine->onDigitalStylusButtonCancel(0);
    engine->onDigitalStylusConnected(0, String(U"none"));
    engine->onDigitalStylusDetached(&stylus);
    engine->removeDigitalStylusEventListener(&listener);
    engine->onDigitalStylusAttached(&stylus);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"down 0", "up 0", "detached"}));
    engine->onDigitalStylusDetached(&stylus);
}

// A screen whose handling of a new stylus fails.
class ThrowingListener : public DigitalStylusEventListener {
public:
    void onDigitalStylusAttached(DigitalStylus*) override {
        throw brelo::Exception(0x0001000200000000ULL, String(U"broken screen"));
    }
};

TEST_F(StylusHubTest, AFailingListenerRaisesTheErrorAlertAndNothingIsRelayedWhileItShows) {
    ThrowingListener failing;
    RecordingStylusListener recording;
    engine->addDigitalStylusEventListener(&failing);
    engine->addDigitalStylusEventListener(&recording);
    recording.log.clear();
    TestStylus stylus(16, {3, 2});
    engine->onDigitalStylusAttached(&stylus);
    EXPECT_TRUE(engine->isErrorShown());
    // The engine's own state still follows the stylus.
    EXPECT_TRUE(engine->hasCurrentDigitalStylus());
    engine->onDigitalStylusConnected(16, String(U"Pen"));
    engine->onDigitalStylusDetached(&stylus);
    EXPECT_FALSE(engine->hasCurrentDigitalStylus());
    EXPECT_TRUE(recording.log.empty());
    engine->removeDigitalStylusEventListener(&failing);
    engine->removeDigitalStylusEventListener(&recording);
}

TEST_F(StylusHubTest, AHeldButtonIsCancelledWhenInputStopsAndPressedAgainWhenItResumes) {
    TestStylus stylus(16, {3, 2});
    engine->onDigitalStylusAttached(&stylus);
    RecordingStylusListener listener;
    engine->addDigitalStylusEventListener(&listener);
    listener.log.clear();
    engine->onDigitalStylusButtonDown(0);
    engine->cancelCurrentEvents();
    engine->resumeCurrentEvents();
    engine->onDigitalStylusButtonUp(0);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"down 0", "cancel 0", "down 0", "up 0"}));
    engine->removeDigitalStylusEventListener(&listener);
    engine->onDigitalStylusDetached(&stylus);
}

TEST_F(StylusHubTest, PenPressureIsRescaledToTheStylusRange) {
    struct Row {
        const char* what;
        bool pressureSupported;
        float minimum;
        float maximum;
        int32_t device;
        float in;
        float out;
    };
    const Row rows[] = {
        {"the middle of 0..1024", true, 0.0f, 1024.0f, PointerPosition::kDevicePen, 512.0f, 0.5f},
        {"above the range", true, 0.0f, 1024.0f, PointerPosition::kDevicePen, 2000.0f, 1.0f},
        {"below the range", true, 100.0f, 200.0f, PointerPosition::kDevicePen, 50.0f, 0.0f},
        {"a minimum above 0", true, 100.0f, 200.0f, PointerPosition::kDevicePen, 150.0f, 0.5f},
        {"equal ends give 0", true, 5.0f, 5.0f, PointerPosition::kDevicePen, 5.0f, 0.0f},
        {"no pressure support keeps it", false, 0.0f, 1024.0f, PointerPosition::kDevicePen, 0.25f, 0.25f},
        {"a finger keeps it", true, 0.0f, 1024.0f, PointerPosition::kDeviceTouch, 0.75f, 0.75f},
    };
    int32_t id = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TestStylus stylus(16, {3, 2});
        stylus.pressure = row.pressureSupported;
        stylus.minimum = row.minimum;
        stylus.maximum = row.maximum;
        engine->onDigitalStylusAttached(&stylus);
        engine->pressures.clear();
        engine->beginPointers(single(id, row.device, row.in), 1.0);
        engine->endPointers(single(id, row.device, row.in), 1.1);
        ++id;
        ASSERT_EQ(engine->pressures.size(), 1u);
        EXPECT_FLOAT_EQ(engine->pressures[0], row.out);
        engine->onDigitalStylusDetached(&stylus);
    }
    // Without a stylus, pointers pass as they came.
    engine->pressures.clear();
    engine->beginPointers(single(id, PointerPosition::kDevicePen, 700.0f), 1.0);
    engine->endPointers(single(id, PointerPosition::kDevicePen, 700.0f), 1.1);
    ASSERT_EQ(engine->pressures.size(), 1u);
    EXPECT_FLOAT_EQ(engine->pressures[0], 700.0f);
}

TEST_F(StylusHubTest, HoverPalmRejectionDropsFingersWhileAPenIsDownAndLetsThemThroughAfter) {
    configuration->setSelectionPalmRejectionType(3);
    TestStylus stylus(16, {3, 2});
    engine->onDigitalStylusAttached(&stylus);
    ASSERT_TRUE(engine->isHoverPalmRejectionActive());
    RecordingScreen* screen = factory.made;
    ASSERT_NE(screen, nullptr);
    screen->log.clear();

    engine->beginPointers(single(1, PointerPosition::kDeviceTouch, 1.0f, 1.0), 1.0);
    engine->beginPointers(single(2, PointerPosition::kDevicePen, 1.0f, 2.0), 2.0);
    EXPECT_EQ(engine->getStylusPointerCount(), 1);
    engine->beginPointers(single(3, PointerPosition::kDeviceTouch, 1.0f, 3.0), 3.0);
    engine->endPointers(single(1, PointerPosition::kDeviceTouch, 1.0f, 3.5), 3.5);
    engine->endPointers(single(2, PointerPosition::kDevicePen, 1.0f, 4.0), 4.0);
    // An end the engine never saw begin leaves the count at 0.
    engine->endPointers(single(2, PointerPosition::kDevicePen, 1.0f, 4.1), 4.1);
    EXPECT_EQ(engine->getStylusPointerCount(), 0);
    engine->endPointers(single(3, PointerPosition::kDeviceTouch, 1.0f, 4.5), 4.5);
    engine->beginPointers(single(4, PointerPosition::kDeviceTouch, 1.0f, 5.0), 5.0);
    engine->endPointers(single(4, PointerPosition::kDeviceTouch, 1.0f, 6.0), 6.0);
    // The finger is cancelled as the pen registers, before the pen's own begin.
    const std::vector<std::string> expected = {"begin 1", "cancel 1", "begin 2", "end 2", "begin 4", "end 4"};
    EXPECT_EQ(screen->log, expected);
    engine->onDigitalStylusDetached(&stylus);
}

TEST_F(StylusHubTest, ThePositionMarkFollowsAHoveringPenOnlyWhileItIsDown) {
    TestStylus stylus(16, {3, 2});
    engine->onDigitalStylusAttached(&stylus);
    ASSERT_NE(engine->getDigitalStylusPositionMark(), nullptr);
    EXPECT_FALSE(engine->getDigitalStylusPositionMark()->visible);
    PointerInformation pen = single(7, PointerPosition::kDevicePen);
    engine->beginPointers(pen, 1.0);
    EXPECT_TRUE(engine->getDigitalStylusPositionMark()->visible);
    EXPECT_FLOAT_EQ(engine->getDigitalStylusPositionMark()->frame.x, 9.5f);
    engine->endPointers(pen, 1.5);
    EXPECT_FALSE(engine->getDigitalStylusPositionMark()->visible);
    engine->onDigitalStylusDetached(&stylus);
    EXPECT_EQ(engine->getDigitalStylusPositionMark(), nullptr);
}

TEST_F(StylusHubTest, TheStylusToolGetsNoCurveWhilePressureSensitivityIsOff) {
    TestStylus stylus(16, {3, 2});
    engine->onDigitalStylusAttached(&stylus);
    StylusTool* tool = engine->getStylusTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(engine->getPressureCurveKind(tool, true, false), 11);
    EXPECT_EQ(engine->getPressureCurveKind(tool, false, true), 0);
    configuration->setEnablePressureSensitivity(false);
    EXPECT_EQ(engine->getPressureCurveKind(tool, true, false), 0);
    EXPECT_EQ(engine->getPressureCurveKind(tool, false, true), 0);
    engine->onDigitalStylusDetached(&stylus);
}

}  // namespace
}  // namespace veskpaint
