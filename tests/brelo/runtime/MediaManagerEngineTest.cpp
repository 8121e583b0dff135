#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/platform/win32/FrameView.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/runtime/MediaManager.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"
#include "tests/brelo/runtime/EngineFixture.h"

namespace brelo::test {
namespace {

using StateBytes = std::vector<uint8_t>;

class MediaViewWindow : public Win32Window {
public:
    MediaViewWindow() : Win32Window(nullptr, String(U"MediaEngineTestWindow")) {}
    ~MediaViewWindow() override { destroyWindow(); }
};

// Just enough of a platform view to hand the engine a framework window.
class MediaPlatformView : public FrameView {
public:
    explicit MediaPlatformView(HWND window) : window(window) {}
    HWND getWindow() const override { return window; }
    void create() override {}
    void destroy() override {}
    void setEngine(FrameEngine* engine) override {}
    void updateScaleFactor() override {}
    void requestRendering(int count) override {}
    void raiseRenderingCount(int count) override {}
    void setRenderingInterval(double seconds) override {}
    double getRenderingInterval() override { return 0.0; }
    void wakeUp() override {}
    void clearActivePointers() override {}
    void setWaitIndicatorVisible(bool visible, double delaySeconds) override {}
    void setWaitIndicatorMessageVisible(bool visible) override {}
    void setWaitIndicatorMessage(const String& text) override {}
    void setWaitIndicatorProgressBarVisible(bool visible) override {}
    void setWaitIndicatorProgressValue(float value) override {}

    HWND window;
};

// One file save that waits for a permission answer: a cancellation leaves it pending.
StateBytes waitingMediaState() {
    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    out.writeInt(1);
    out.writeInt(15);
    out.writeByte(static_cast<int32_t>(MediaRequestType::SaveFile));
    out.writeInt(15);
    out.writeUTF(String());
    out.writeByte(0);
    out.writeShort(0);
    out.writeFloat(1.0f);
    out.writeUTF(String(U"/pictures/waiting.png"));
    out.writeUTF(String(U"image/png"));
    out.writeBoolean(true);
    out.writeBoolean(false);
    out.writeUTF(String(U"denied"));
    out.writeUTF(String(U"unavailable"));
    out.writeInt(0);
    out.writeInt(15);
    return StateBytes(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
}

class MediaEngineTest : public EngineTest {
protected:
    void TearDown() override {
        engine->setView(nullptr);
        EngineTest::TearDown();
        window.destroyWindow();
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    void stopEngine() {
        engine->pauseExecution();
        engine->stopDraw();
        engine->stopExecution();
    }

    StateBytes saveEngineState() {
        ByteArrayOutputStream bytes;
        DataOutputStream out(&bytes, false);
        engine->saveState(&out);
        return StateBytes(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
    }

    MediaViewWindow window;
};

TEST_F(MediaEngineTest, TheMediaManagerFollowsTheViewsWindowAndTheEnginesPermissionManager) {
    MediaManager* media = engine->getMediaManager();
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->getPermissionManager(), nullptr);

    window.registerWindowClass();
    window.createWindow(String(U"view"), static_cast<DWORD>(WS_OVERLAPPEDWINDOW), 0, nullptr, 0, 0, 320, 480);
    MediaPlatformView view(window.getWindow());
    engine->setView(&view);
    EXPECT_EQ(media->getWindow(), &window);
    engine->setView(nullptr);
    EXPECT_EQ(media->getWindow(), nullptr);
    engine->setView(&view);

    startEngine();
    EXPECT_EQ(media->getPermissionManager(), engine->getPermissionManager());
    engine->finalize();
    EXPECT_EQ(media->getPermissionManager(), nullptr);
    engine->setView(nullptr);
}

TEST_F(MediaEngineTest, PendingMediaRequestsTravelInTheEnginesSavedState) {
    startEngine();
    const StateBytes media = waitingMediaState();
    {
        ByteArrayInputStream input(media.data(), static_cast<int32_t>(media.size()));
        DataInputStream in(&input, false);
        engine->getMediaManager()->restoreState(&in);
    }
    stopEngine();
    // The save first cancels what can be cancelled; the waiting request stays and is written.
    const StateBytes saved = saveEngineState();
    ASSERT_FALSE(saved.empty());
    EXPECT_TRUE(engine->getMediaManager()->isRequestPending(15));

    engine->finalize();
    engine = std::make_unique<TestEngine>();
    ByteArrayInputStream input(saved.data(), static_cast<int32_t>(saved.size()));
    DataInputStream in(&input, false);
    engine->setViewSize(Vector(320.0f, 480.0f));
    engine->initialize(&in);
    EXPECT_TRUE(engine->getMediaManager()->isRequestPending(15));
    EXPECT_EQ(engine->getMediaManager()->createRequestId(), 16);
    // The rows after the media manager's were read in place: the first view came back.
    EXPECT_EQ(engine->getViewCount(), 1);
    ASSERT_NE(engine->current(), nullptr);
    EXPECT_EQ(engine->current()->name, "first");
}

}  // namespace
}  // namespace brelo::test
