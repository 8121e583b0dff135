#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brelo/io/File.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/platform/win32/FrameEngine.h"
#include "brelo/platform/win32/FrameView.h"
#include "brelo/platform/win32/ScreenWindow.h"
#include "compat/win32/Message.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Window.h"
#include "compat/winrt/datatransfer/SharePresenter.h"

namespace brelo::testing {

// Closes the share sheets of this process that are still open and drops the messages
// still queued for the calling thread; returns how many sheets there were. A sheet that
// a test left open took the next test's scripted answer and the foreground, so that
// later share, screen and frame tests failed depending on the order.
inline int closeLeftoverShareSheets() {
    std::vector<HWND> sheets;
    EnumWindows(
        [](HWND hwnd, LPARAM parameter) -> BOOL {
            WCHAR name[64] = {};
            DWORD processId = 0;
            GetWindowThreadProcessId(hwnd, &processId);
            if (processId == GetCurrentProcessId() && GetClassNameW(hwnd, name, 64) > 0 &&
                std::u16string(name) == compat::winrt::kShareSheetClassName) {
                reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&sheets));
    for (HWND sheet : sheets) {
        DestroyWindow(sheet);
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    return static_cast<int>(sheets.size());
}

// Records what the frame window tells its view, in order.
class RecordingView : public FrameView {
public:
    explicit RecordingView(std::vector<std::string>* log) : log(log) {}
    HWND getWindow() const override { return nullptr; }
    void create() override { log->push_back("view.create"); }
    void destroy() override { log->push_back("view.destroy"); }
    void setEngine(FrameEngine* engine) override { log->push_back(engine ? "view.setEngine" : "view.clearEngine"); }
    void updateScaleFactor() override { log->push_back("view.scale"); }
    bool onFrameKeyDown(WPARAM wParam, LPARAM) override {
        log->push_back("view.keyDown " + std::to_string(wParam));
        return takeKeys;
    }
    void onWindowShown() override { log->push_back("shown"); }
    void onWindowHidden() override { log->push_back("hidden"); }
    void onWindowClosing() override { log->push_back("closing"); }
    void onWindowActivated() override { log->push_back("activated"); }
    void onWindowDeactivated() override { log->push_back("deactivated"); }
    void onWindowMaximized() override { log->push_back("maximized"); }
    void onWindowMinimized() override { log->push_back("minimized"); }
    void onWindowRestored() override { log->push_back("restored"); }
    void onCoveredByScreenWindow() override { log->push_back("covered"); }
    void onUncoveredByScreenWindow() override { log->push_back("uncovered"); }
    // The frame window's tests use no engine services of the view.
    void requestRendering(int) override {}
    void raiseRenderingCount(int) override {}
    void setRenderingInterval(double) override {}
    double getRenderingInterval() override { return 0.0; }
    void wakeUp() override {}
    void clearActivePointers() override {}
    void setWaitIndicatorVisible(bool, double) override {}
    void setWaitIndicatorMessageVisible(bool) override {}
    void setWaitIndicatorMessage(const String&) override {}
    void setWaitIndicatorProgressBarVisible(bool) override {}
    void setWaitIndicatorProgressValue(float) override {}
    bool takeKeys = true;

private:
    std::vector<std::string>* log;
};

class RecordingEngine : public FrameEngine {
public:
    explicit RecordingEngine(std::vector<std::string>* log) : log(log) {}
    void initialize(DataInputStream*) override {
        log->push_back("engine.initialize");
        initialized = true;
    }
    bool isInitialized() const override { return initialized; }
    void terminate() override {
        log->push_back("engine.terminate");
        initialized = false;
    }
    void setView(FrameView* view) override { log->push_back(view ? "engine.setView" : "engine.clearView"); }
    void onDropFiles(const std::vector<File>& files) override {
        for (const File& file : files) {
            log->push_back("engine.drop " + file.toPathString().toUtf8());
        }
    }
    // The frame window itself never drives execution, frames or input.
    ExecutionStateType getExecutionState() override { return Stopped; }
    void startExecution() override {}
    void resumeExecution() override {}
    void pauseExecution() override {}
    void stopExecution() override {}
    bool isDrawStarted() override { return false; }
    void startDraw() override {}
    void stopDraw() override {}
    void onBeforeDraw() override {}
    bool draw() override { return false; }
    void onAfterDraw() override {}
    void setViewPosition(const Vector&) override {}
    void setViewSize(const Vector&) override {}
    void beginPointers(const PointerInformation&, double) override {}
    void movePointers(const PointerInformation&, double) override {}
    void updatePointers(const PointerInformation&, double) override {}
    void scrollPointers(const PointerInformation&, const Vector&, double) override {}
    void endPointers(const PointerInformation&, double) override {}
    void cancelPointers(const PointerInformation&, double) override {}
    void notifyKeyDown(KeyCodeType, double) override {}
    void notifyKeyPress(KeyCodeType, int, double) override {}
    void notifyKeyUp(KeyCodeType, int, double) override {}
    void notifyKeyCancel(KeyCodeType, int, double) override {}
    bool isPointerInputAccepted(HWND, WPARAM, LPARAM) override { return true; }

private:
    std::vector<std::string>* log;
    bool initialized = false;
};

// A frame window whose hooks record and whose set-up can be made to fail.
class TestFrame : public BreloWindow {
public:
    explicit TestFrame(void* module = nullptr) : BreloWindow(module) {}
    ~TestFrame() override {
        destroyWindow();
        if (destroyed != nullptr) {
            *destroyed = true;
        }
    }

    void createView() override {
        auto recording = std::make_unique<RecordingView>(&log);
        recordingView = recording.get();
        view = std::move(recording);
    }
    void createEngine() override { engine = std::make_unique<RecordingEngine>(&log); }
    String getWindowTitle() override { return String(U"Test frame"); }
    // Screen windows come from the factory a test installs; none without one.
    std::unique_ptr<ScreenWindow> createScreenWindow(int type, const Object*) override {
        return screenWindowFactory ? screenWindowFactory(type) : nullptr;
    }
    String getErrorMessage(const Exception& exception) override {
        return String(U"error: ") + exception.getMessage();
    }
    void initialize() override {
        BreloWindow::initialize();
        if (failInitialize) {
            throw Exception(0x0001001000000000ULL, U"set-up failed");
        }
        if (afterInitialize) {
            afterInitialize(this);
        }
    }
    bool canAcceptDrop(IDataObject*, DWORD, POINTL) override { return acceptDrops; }
    // Only images are taken.
    std::vector<File> filterDropFiles(const std::vector<File>& files) override {
        std::vector<File> images;
        for (const File& file : files) {
            if (file.getExtension().toUtf8() == "png") {
                images.push_back(file);
            }
        }
        return images;
    }
    bool onCopyData(HWND sender, int kind, const void* data, DWORD size) override {
        copied.emplace_back(static_cast<const char*>(data), size);
        copiedKinds.push_back(kind);
        return true;
    }

    std::vector<std::string> log;
    RecordingView* recordingView = nullptr;
    bool failInitialize = false;
    std::function<std::unique_ptr<ScreenWindow>(int type)> screenWindowFactory;
    bool acceptDrops = true;
    bool* destroyed = nullptr;
    void (*afterInitialize)(TestFrame*) = nullptr;
    std::vector<std::string> copied;
    std::vector<int> copiedKinds;
};

}  // namespace brelo::testing
