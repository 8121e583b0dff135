#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "brelo/component/Component.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/image/Color.h"
#include "brelo/input/PointerInformation.h"
#include "brelo/runtime/BreloEngine.h"
#include "brelo/runtime/EngineView.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"

namespace brelo::test {

// A screen that records what the engine asks of it. Its saved state is its payload number.
class TestView : public Component, public EngineView {
public:
    explicit TestView(std::string name, std::vector<std::string>* journal = nullptr)
        : name(std::move(name)), journal(journal) {}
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

    void beginPointers(const PointerInformation& pointers, double time) override { record("begin", pointers); }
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

    void onException(const Exception& exception) override { note("exception"); }
    void requestClose(int result) override { ++closeRequests; }
    bool isReadyForShareResult() const override { return true; }

    std::string name;
    std::vector<std::string>* journal;
    BreloEngine* engine = nullptr;
    Color background{10, 20, 30, 255};
    int foreground = kBackground;
    bool drawStarted = false;
    bool shown = false;
    bool throwOnDraw = false;
    bool consumeKeys = false;
    bool failSave = false;
    bool viewFlag = false;
    float insetLeft = 0.0f;
    int draws = 0;
    int endDraws = 0;
    int layouts = 0;
    int closeRequests = 0;
    int payload = 0;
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

// An application engine over test views: the views it can create again are named in
// knownViews; terminate is counted instead of ending the process.
class TestEngine : public BreloEngine {
public:
    void loadTexture() override {}
    void unloadTexture() override {}
    std::unique_ptr<EngineView> createFirstView() override {
        if (firstView.empty()) {
            return nullptr;
        }
        return std::make_unique<TestView>(firstView, &journal);
    }
    String getViewIdentifier(EngineView* view) override {
        return String::fromUtf8Text(static_cast<TestView*>(view)->name);
    }
    std::unique_ptr<EngineView> createView(const String& identifier) override {
        const std::string name = identifier.toUtf8();
        if (knownViews.count(name) == 0) {
            return nullptr;
        }
        return std::make_unique<TestView>(name, &journal);
    }
    bool openScreen(int kind, Object* parameter, bool hasView) override { return screenOpens; }
    String getExceptionMessage(const Exception& exception, String* title) override { return exception.getMessage(); }
    void terminate() override { ++terminations; }
    void log(const char* signature, const char32_t* text) override { logLines.push_back(String(std::u32string(text)).toUtf8()); }

    TestView* current() const { return static_cast<TestView*>(getCurrentView()); }
    std::unique_ptr<TestView> makeView(const std::string& name) {
        return std::make_unique<TestView>(name, &journal);
    }

    std::string firstView = "first";
    std::set<std::string> knownViews{"first", "a", "b", "c"};
    bool screenOpens = true;
    int terminations = 0;
    std::vector<std::string> journal;
    std::vector<std::string> logLines;
};

// One pointer record for scripted input.
inline PointerPosition makePointer(int id, float x, float y, bool pressed = true) {
    PointerPosition pointer;
    pointer.position = Vector(x, y);
    pointer.secondPosition = pointer.position;
    pointer.previousPosition = pointer.position;
    pointer.pointerId = id;
    pointer.flags = pressed ? BreloEngine::kPointerPressed : 0;
    return pointer;
}

inline PointerInformation makePointers(std::initializer_list<PointerPosition> records) {
    PointerInformation list;
    for (const PointerPosition& record : records) {
        list.add(record);
    }
    return list;
}

}  // namespace brelo::test
