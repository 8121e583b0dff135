#pragma once

#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <link.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brelo/input/PointerInformation.h"
#include "brelo/io/File.h"
#include "brelo/platform/win32/BreloView.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/platform/win32/FrameEngine.h"
#include "brelo/platform/win32/ScreenWindow.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"

namespace brelo::testing {

// One pointer or key call as the engine received it.
struct EngineInput {
    std::string kind;
    std::vector<PointerPosition> positions;
    Vector scroll;
    KeyCodeType key = static_cast<KeyCodeType>(0);
    int count = 0;
    double time = 0.0;
};

// An engine that keeps its execution state as the view drives it, clears each frame to
// one colour for real and records every call in order. A hook runs inside each input
// entry, standing in for a modal loop or a message sent from inside the engine.
class TestEngine : public FrameEngine {
public:
    void initialize(DataInputStream*) override { initialized = true; }
    bool isInitialized() const override { return initialized; }
    void terminate() override { initialized = false; }
    void setView(FrameView* newView) override {
        view = newView;
        log.push_back(newView != nullptr ? "setView" : "clearView");
    }
    void onDropFiles(const std::vector<File>&) override {}

    ExecutionStateType getExecutionState() override { return state; }
    void startExecution() override {
        log.push_back("start");
        state = Running;
    }
    void resumeExecution() override {
        log.push_back("resume");
        state = Active;
    }
    void pauseExecution() override {
        log.push_back("pause");
        state = Running;
    }
    void stopExecution() override {
        log.push_back("stop");
        state = Stopped;
    }
    bool isDrawStarted() override { return drawStarted; }
    void startDraw() override {
        log.push_back("startDraw");
        drawStarted = true;
    }
    void stopDraw() override {
        log.push_back("stopDraw");
        drawStarted = false;
    }
    void onBeforeDraw() override { ++beforeDraws; }
    bool draw() override {
        ++draws;
        if (!ready) {
            return false;
        }
        glClearColor(colour[0], colour[1], colour[2], colour[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        if (afterClear) {
            afterClear();
        }
        return true;
    }
    void onAfterDraw() override { ++afterDraws; }
    void setViewPosition(const Vector& position) override { viewPosition = position; }
    void setViewSize(const Vector& size) override { viewSize = size; }

    void beginPointers(const PointerInformation& p, double t) override { record("begin", p, Vector(), t); }
    void movePointers(const PointerInformation& p, double t) override { record("move", p, Vector(), t); }
    void updatePointers(const PointerInformation& p, double t) override { record("update", p, Vector(), t); }
    void scrollPointers(const PointerInformation& p, const Vector& s, double t) override { record("scroll", p, s, t); }
    void endPointers(const PointerInformation& p, double t) override { record("end", p, Vector(), t); }
    void cancelPointers(const PointerInformation& p, double t) override { record("cancel", p, Vector(), t); }
    void notifyKeyDown(KeyCodeType key, double t) override { recordKey("keyDown", key, 0, t); }
    void notifyKeyPress(KeyCodeType key, int count, double t) override { recordKey("keyPress", key, count, t); }
    void notifyKeyUp(KeyCodeType key, int count, double t) override { recordKey("keyUp", key, count, t); }
    void notifyKeyCancel(KeyCodeType key, int count, double t) override { recordKey("keyCancel", key, count, t); }
    bool isPointerInputAccepted(HWND, WPARAM, LPARAM) override { return acceptsPointers; }

    std::vector<std::string> kinds() const {
        std::vector<std::string> result;
        for (const EngineInput& entry : inputs) {
            result.push_back(entry.kind);
        }
        return result;
    }

    bool initialized = false;
    FrameView* view = nullptr;
    ExecutionStateType state = Stopped;
    bool drawStarted = false;
    bool ready = true;
    bool acceptsPointers = true;
    std::array<float, 4> colour{0.0f, 0.5f, 1.0f, 1.0f};
    int draws = 0;
    int beforeDraws = 0;
    int afterDraws = 0;
    Vector viewPosition;
    Vector viewSize;
    std::vector<std::string> log;
    std::vector<EngineInput> inputs;
    // Runs inside every input entry with the entry's kind.
    std::function<void(const std::string&)> inside;
    std::function<void()> afterClear;

private:
    void record(const char* kind, const PointerInformation& pointers, const Vector& scroll, double time) {
        inputs.push_back(EngineInput{kind, pointers.getPositions(), scroll, static_cast<KeyCodeType>(0), 0, time});
        runInside(kind);
    }
    void recordKey(const char* kind, KeyCodeType key, int count, double time) {
        inputs.push_back(EngineInput{kind, {}, Vector(), key, count, time});
        runInside(kind);
    }
    void runInside(const std::string& kind) {
        if (inside) {
            auto hook = std::move(inside);
            hook(kind);
        }
    }
};

// A frame window with a real GL view and the test engine.
class ViewFrame : public BreloWindow {
public:
    ViewFrame() : BreloWindow(nullptr) {}
    ~ViewFrame() override { destroyWindow(); }

    void createView() override {
        auto created = std::make_unique<BreloView>(nullptr, this);
        glView = created.get();
        view = std::move(created);
    }
    void createEngine() override {
        auto created = std::make_unique<TestEngine>();
        testEngine = created.get();
        engine = std::move(created);
    }
    String getWindowTitle() override { return String(U"View test"); }
    std::unique_ptr<ScreenWindow> createScreenWindow(int, const Object*) override { return nullptr; }
    String getErrorMessage(const Exception& exception) override { return exception.getMessage(); }
    bool canAcceptDrop(IDataObject*, DWORD, POINTL) override { return false; }
    std::vector<File> filterDropFiles(const std::vector<File>&) override { return {}; }
    void handleException(const Exception& exception) override { errors.push_back(exception.getMessage().toUtf8()); }

    BreloView* glView = nullptr;
    TestEngine* testEngine = nullptr;
    std::vector<std::string> errors;
};

// Each view terminates its EGL display, and with the last display Mesa unloads its driver:
// the leak checker would then meet the driver's never-freed allocations in a module that is
// gone, where no suppression can name it. Pinning the loaded driver keeps them nameable.
inline void keepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos) {
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            }
            return 0;
        },
        nullptr);
}

// Handles every message that is there now (paints included), then returns; bounded so
// that a view that never validates fails instead of hanging.
inline int pumpMessages() {
    constexpr int kBound = 10000;
    MSG message;
    int handled = 0;
    while (handled < kBound && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        ++handled;
    }
    return handled;
}

}  // namespace brelo::testing
