#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/runtime/BreloEngine.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/brelo/runtime/EngineTestSupport.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"
#include "tests/support/GlPixelCheck.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {
namespace {

// An application engine whose screens are test screens of the real view.
class ScreenEngine : public BreloEngine {
public:
    explicit ScreenEngine(EventLog* log) : log(log) {}
    void loadTexture() override {}
    void unloadTexture() override {}
    std::unique_ptr<EngineView> createFirstView() override {
        auto screen = std::make_unique<TestScreen>(log);
        screen->setInputReady(true);
        first = screen.get();
        button = first->add(first, "button", 10, 10, 100, 50);
        button->setBackgroundColor(Color(0, 200, 0, 255));
        return screen;
    }
    String getViewIdentifier(EngineView* view) override { return String("screen"); }
    std::unique_ptr<EngineView> createView(const String& identifier) override {
        auto screen = std::make_unique<TestScreen>(log);
        screen->setInputReady(true);
        return screen;
    }
    bool openScreen(int kind, Object* parameter, bool hasView) override { return false; }
    String getExceptionMessage(const Exception& exception, String* title) override { return exception.getMessage(); }
    void terminate() override { ++terminations; }

    EventLog* log;
    TestScreen* first = nullptr;
    LoggingControl* button = nullptr;
    int terminations = 0;
};

class ViewEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        DrawingShaderRegistration::registerShaderClasses();
        GlTestContext::makeCurrent();
        bindTestGlState(false);
        AlertBox::setAlertBoxAdapter(&alerts);
        engine = std::make_unique<ScreenEngine>(&log);
        engine->setViewSize(Vector(64.0f, 64.0f));
        engine->initialize(nullptr);
        engine->startExecution();
        engine->startDraw();
        engine->resumeExecution();
    }

    void TearDown() override {
        if (engine && engine->isInitialized()) {
            engine->finalize();
        }
        engine.reset();
        AlertBox::setAlertBoxAdapter(nullptr);
        ThreadManager::terminate();
        GlState::destroyInstance();
    }

    ClockTimerService timers;
    TestAlerts alerts;
    EventLog log;
    std::unique_ptr<ScreenEngine> engine;
};

TEST_F(ViewEngineTest, TheEngineDrivesTheScreenViewFromPointersToKeys) {
    TestScreen* screen = engine->first;
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(screen, engine->getCurrentView());
    EXPECT_EQ(View::kStateForeground, screen->getLifecycleState());
    EXPECT_TRUE(screen->isAttached());
    EXPECT_NE(nullptr, screen->getCommandSelector());

    ASSERT_TRUE(engine->draw());
    // The screen clears to its light grey and draws the button in green.
    const std::vector<uint8_t> buttonPixel = readBoundPixels(20, GlTestContext::kPbufferSize - 1 - 20, 1, 1);
    EXPECT_TRUE(pixelsNear(buttonPixel, solidPixels(1, 1, 0, 200, 0, buttonPixel[3]), 1, 1));

    // A window draws over the screen's children.
    auto sheet = std::make_unique<TestWindow>("sheet", &log, 0, 0, 16, 16);
    sheet->setBackgroundColor(Color(200, 0, 0, 255));
    TestWindow* opened = sheet.get();
    screen->openWindow(std::move(sheet), ViewWindow::kShowNone);
    ASSERT_TRUE(engine->draw());
    const std::vector<uint8_t> windowPixel = readBoundPixels(12, GlTestContext::kPbufferSize - 1 - 12, 1, 1);
    EXPECT_TRUE(pixelsNear(windowPixel, solidPixels(1, 1, 200, 0, 0, windowPixel[3]), 1, 1));
    std::unique_ptr<ViewWindow> closed = opened->close(false);
    ASSERT_NE(nullptr, closed);

    engine->beginPointers(makePointers({makePointer(1, 20, 20)}), 1.0);
    engine->endPointers(makePointers({makePointer(1, 20, 20, false)}), 1.1);
    engine->draw();
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "button:tap@10,10"));

    // The Back key on the only screen asks the engine to terminate.
    engine->notifyKeyDown(static_cast<KeyCodeType>(BreloEngine::kBackKeyCode), 2.0);
    engine->notifyKeyPress(static_cast<KeyCodeType>(BreloEngine::kBackKeyCode), 0, 2.0);
    engine->notifyKeyUp(static_cast<KeyCodeType>(BreloEngine::kBackKeyCode), 0, 2.0);
    EXPECT_EQ(1, engine->terminations);
}

}  // namespace
}  // namespace brelo::test
