#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brelo/component/Component.h"
#include "brelo/component/GestureTouchEventListener.h"
#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/image/Color.h"
#include "brelo/input/PointerInformation.h"
#include "brelo/runtime/EngineView.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"

namespace brelo::test {

// A screen that records what the engine asks of it. Its saved state is its payload number.
class TestView : public Component, public EngineView, public GestureTouchEventListener {
public:
    bool onGestureTouch(int gesture) override {
        note("gesture " + std::to_string(gesture));
        return true;
    }
    // The journal is shared so that it outlives whichever of engine and view goes last.
    explicit TestView(std::string name, std::shared_ptr<std::vector<std::string>> journal = nullptr)
        : name(std::move(name)), journal(std::move(journal)) {}
    ~TestView() override { note("destroyed"); }

    void note(const std::string& what) {
        if (journal != nullptr) {
            journal->push_back(name + ":" + what);
        }
    }

    Component* getComponent() override { return this; }
    void getBackgroundColor(Color* out) const override { *out = background; }
    bool isLargeScreen() const override { return false; }
    void onThemeChanged(ThemeValueTable* table) override {}

    void setEngine(BreloEngine* value) override { engine = value; }
    void setSafeAreaInsets(float left, float top, float right, float bottom) override { insetLeft = left; }
    void setRightToLeft(bool value) override {}
    void setViewFlag(bool on) override { viewFlag = on; }
    void getContentInsets(Rectangle* out) override { *out = Rectangle(0.0f, 0.0f, 0.0f, 0.0f); }
    void layoutSubComponents() override { ++layouts; }
    void refreshLayout() override {}

    int getForegroundState() const override { return foreground; }
    void onEnteringForeground() override {
        foreground = kEnteringForeground;
        note("enteringForeground");
    }
    void onEnteredForeground() override {
        foreground = kForeground;
        note("enteredForeground");
    }
    void onEnteringBackground() override {
        foreground = kEnteringForeground;
        note("enteringBackground");
    }
    void onEnteredBackground() override {
        foreground = kBackground;
        note("enteredBackground");
    }

    bool isDrawStarted() const override { return drawStarted; }
    void onDrawStart() override { drawStarted = true; }
    void onDrawEnd() override { drawStarted = false; }
    bool beginDraw() override { return true; }
    void endDraw() override { ++endDraws; }
    void drawCore() override {
        ++draws;
        if (throwOnDraw) {
            throwOnDraw = false;
            throw Exception(0x0001000300000000ULL, U"drawing failed");
        }
    }

    bool isShown() const override { return shown; }
    void onAppear() override { shown = true; }
    void onDisappear() override { shown = false; }

    void beginPointers(const PointerInformation& pointers, double time) override {
        record("begin", pointers);
        if (onBegin) {
            std::function<void()> action = std::move(onBegin);
            action();
        }
    }
    void movePointers(const PointerInformation& pointers, double time) override { record("move", pointers); }
    void updatePointers(const PointerInformation& pointers, double time) override { record("update", pointers); }
    void scrollPointers(const PointerInformation& pointers, const Vector& amount, double time) override {
        record("scroll", pointers);
    }
    void endPointers(const PointerInformation& pointers, double time) override { record("end", pointers); }
    void cancelPointers(const PointerInformation& pointers, double time) override { record("cancel", pointers); }
    void cancelCurrentPointers() override {}

    void onKeyDown(KeyCodeType key, double time) override { note("keyDown " + std::to_string(key)); }
    bool onKeyPress(KeyCodeType key, int value, double time) override {
        note("keyPress " + std::to_string(key));
        return consumeKeys;
    }
    bool onKeyUp(KeyCodeType key, int value, double time) override {
        note("keyUp " + std::to_string(key));
        return consumeKeys;
    }
    void onKeyCancel(KeyCodeType key, int value, double time) override { note("keyCancel " + std::to_string(key)); }

    void initializeState(DataInputStream* state, bool restoring) override {}
    void saveState(DataOutputStream* out) override {
        if (failSave) {
            throw Exception(0x1001002900000000ULL, U"disk full");
        }
        out->writeInt(payload);
    }
    void restoreState(DataInputStream* in) override { payload = in->readInt(); }
    void closeWindows() override {}

    bool canStartBackSwipe(const Vector& location) override { return true; }

    void onScreenResult(int kind, int result, int64_t value) override {
        note("screenResult " + std::to_string(kind) + " " + std::to_string(result));
        lastScreenValue = value;
    }
    void onException(const Exception& exception) override { note("exception"); }
    bool canClose() override { return closable; }
    void requestClose(int result) override { ++closeRequests; }
    bool isReadyForShareResult() const override { return true; }

    std::string name;
    std::shared_ptr<std::vector<std::string>> journal;
    BreloEngine* engine = nullptr;
    Color background{10, 20, 30, 255};
    int foreground = kBackground;
    bool drawStarted = false;
    bool shown = false;
    bool throwOnDraw = false;
    bool consumeKeys = false;
    bool failSave = false;
    bool closable = true;
    int64_t lastScreenValue = 0;
    bool viewFlag = false;
    float insetLeft = 0.0f;
    int draws = 0;
    int endDraws = 0;
    int layouts = 0;
    int closeRequests = 0;
    int payload = 0;
    // Runs once inside the next pointer begin, as a nested message loop would.
    std::function<void()> onBegin;
    // One line per pointer delivery: kind and the ids, e.g. "begin 3,4".
    std::vector<std::string> pointerEvents;
    std::vector<int> pointerFlags;

private:
    void record(const char* kind, const PointerInformation& pointers) {
        std::string line = kind;
        line += ' ';
        for (int i = 0; i < pointers.getCount(); ++i) {
            line += (i > 0 ? "," : "") + std::to_string(pointers.get(i).pointerId);
            pointerFlags.push_back(pointers.get(i).flags);
        }
        pointerEvents.push_back(line);
    }
};

}  // namespace brelo::test
