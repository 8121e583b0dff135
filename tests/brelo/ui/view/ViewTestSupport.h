#pragma once

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "brelo/input/PointerInformation.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/view/ViewData.h"
#include "brelo/ui/view/ViewEditField.h"
#include "brelo/ui/view/ViewWindow.h"
#include "tests/brelo/ui/view/CommandTestSupport.h"

namespace brelo::test {

using EventLog = std::vector<std::string>;

inline std::string formatPoint(const Vector& v) {
    char text[48];
    std::snprintf(text, sizeof(text), "%g,%g", static_cast<double>(v.x), static_cast<double>(v.y));
    return text;
}

// A control that writes every pointer and touch event it receives into a shared log, as
// "name:event@x,y" with the position in its own coordinates.
class LoggingControl : public Control {
public:
    LoggingControl(std::string name, EventLog* log, float x, float y, float w, float h)
        : Control(0, x, y, w, h), name(std::move(name)), log(log) {}

    void note(const std::string& what, const PointerPosition* p = nullptr) {
        if (log != nullptr && (!quietMoves || what.rfind("move", 0) != 0)) {
            log->push_back(name + ":" + what + (p != nullptr ? "@" + formatPoint(p->position) : std::string()));
        }
    }

    void handlePointerPressed(int32_t slot, const PointerPosition& p, PointerButtonType b, double t) override {
        note("press" + std::to_string(static_cast<int>(b)), &p);
    }
    void handlePointerReleased(int32_t slot, const PointerPosition& p, PointerButtonType b, double t) override {
        note("release" + std::to_string(static_cast<int>(b)), &p);
    }
    void handlePointerClicked(int32_t slot, const PointerPosition& p, PointerButtonType b, double t) override {
        note("click" + std::to_string(static_cast<int>(b)));
    }
    void handlePointerDoubleClicked(int32_t slot, const PointerPosition& p, PointerButtonType b, double t) override {
        note("doubleclick" + std::to_string(static_cast<int>(b)));
    }
    void handlePointerCancelled(int32_t slot, const PointerPosition& p, PointerButtonType b, double t) override {
        note("cancel" + std::to_string(static_cast<int>(b)));
    }
    void handlePointerMoved(int32_t slot, const PointerPosition& p, double t) override { note("move", &p); }
    void handlePointerUpdated(int32_t slot, const PointerPosition& p, double t) override {
        note("update p" + std::to_string(static_cast<int>(std::lround(p.pressure * 100.0f))));
    }
    void handlePointerEntered(int32_t slot, const PointerPosition& p, double t) override {
        note("enter" + std::to_string(slot));
    }
    void handlePointerExited(int32_t slot, const PointerPosition& p, double t) override {
        note("leave" + std::to_string(slot));
    }
    bool handlePointerScrolled(int32_t slot, const PointerPosition& p, const Vector& d, double t) override {
        note("scroll");
        return passesScroll;
    }
    void handleTouchPressed(const PointerPosition& p, double t, uint64_t count) override {
        note("touchPress" + std::to_string(count), &p);
        Control::handleTouchPressed(p, t, count);
    }
    void handleTouchReleased(const PointerPosition& p, double t, uint64_t count) override {
        note("touchRelease" + std::to_string(count), &p);
        Control::handleTouchReleased(p, t, count);
    }
    void handleTouchCancelled(const PointerPosition& p, double t, uint64_t count) override {
        note("touchCancel" + std::to_string(count));
        Control::handleTouchCancelled(p, t, count);
    }
    void handleTouchMoved(const PointerPosition& p, double t) override {
        note("touchMove", &p);
        Control::handleTouchMoved(p, t);
    }
    void handleMultiTouchMoved(const PointerPosition& p, double t, uint64_t count) override {
        note("multiMove" + std::to_string(count));
    }
    void handleTouchEntered(const PointerPosition& p, double t) override { note("touchEnter"); }
    void handleTouchExited(const PointerPosition& p, double t) override { note("touchExit"); }
    void onTap(const PointerPosition& p, double t) override { note("tap", &p); }
    void onDoubleTap(const PointerPosition& p, double t) override { note("doubleTap"); }
    void handleTouchRetargeted(const PointerPosition& p, double t) override { note("longPress", &p); }
    void handleTwoFingerTouchBegan() override { note("twoBegin"); }
    void handleTwoFingerTouchMoved(const PointerPosition& a, const PointerPosition& b, double t, bool close) override {
        note("twoMove " + formatPoint(a.position) + " " + formatPoint(b.position));
    }
    void handleTwoFingerRotated(float degrees, const Vector& centre, double t, bool close) override {
        char text[32];
        std::snprintf(text, sizeof(text), "rotate %.1f", static_cast<double>(degrees));
        note(text);
    }
    void handleTwoFingerCenterMoved(const PointerPosition& centre, double t, bool close) override {
        note("centre " + formatPoint(centre.position) + (close ? " close" : " far"));
    }
    int32_t getPointerPriority() const override { return priority; }
    int32_t getScrollableDirections() const override { return scrollDirections; }
    int32_t getDragDirections() const override { return dragDirections; }
    bool isFocusable() const override { return focusable; }

    std::string name;
    EventLog* log;
    bool passesScroll = true;
    bool quietMoves = false;
    bool focusable = false;
    int32_t priority = 0;
    int32_t scrollDirections = 0;
    int32_t dragDirections = 0;
};

// A focusable edit field with a return key type.
class TestEditField : public LoggingControl, public ViewEditField {
public:
    using LoggingControl::LoggingControl;
    int getReturnKeyType() const override { return returnKeyType; }
    int returnKeyType = 0;
};

// A window as the window classes will be: a control that leaves its screen through the
// screen's removeWindow, at once or when its close animation is finished by the test.
class TestWindow : public LoggingControl, public ViewWindow {
public:
    TestWindow(std::string name, EventLog* log, float x, float y, float w, float h)
        : LoggingControl(std::move(name), log, x, y, w, h) {}
    ~TestWindow() override { note("destroyed" + std::string(getView() == nullptr ? " detached" : " attached")); }

    Control* getControl() override { return this; }
    bool isWindow() const override { return true; }
    bool isClosedByOutsideTap() const override { return outsideTap; }
    bool isPassive() const override { return passive; }
    bool isInputBlocking() const override { return blocking; }
    bool isFloating() const override { return floating; }
    bool isModalBar() const override { return modalBar; }
    void showWindow(int animationType) override { note("show" + std::to_string(animationType)); }
    void onOpened() override { note("opened"); }
    std::unique_ptr<ViewWindow> close(bool animated) override {
        note(animated ? "close animated" : "close");
        closing = true;
        if (animated) {
            animating = true;
            return nullptr;
        }
        auto* screen = dynamic_cast<View*>(getView());
        return screen != nullptr ? screen->removeWindow(this) : nullptr;
    }
    // The end of the close animation.
    std::unique_ptr<ViewWindow> finishClose() {
        animating = false;
        auto* screen = dynamic_cast<View*>(getView());
        return screen != nullptr ? screen->removeWindow(this) : nullptr;
    }
    bool isClosing() const override { return closing; }
    bool isCloseAnimationRunning() const override { return animating; }
    void notifyClose() override { note("notifyClose"); }
    void setIsTopWindow(bool last) override { top = last; }
    void layoutWindow() override { ++layouts; }
    bool handleDoneCommand(bool animated) override { note("done"); return modalBar; }
    bool onWindowKeyPress(KeyCodeType key, int repeatCount, double time) override { return takesKeys; }
    bool onGestureTouch(int gesture) override {
        note("gesture" + std::to_string(gesture));
        return true;
    }
    void saveState(DataOutputStream* out) override { out->writeInt(payload); }
    void restoreState(DataInputStream* in, bool rebuilt) override { payload = in->readInt(); }
    void onViewStarted() override { note("started"); }
    void onViewStopped() override { note("stopped"); }

    bool outsideTap = false;
    bool passive = false;
    bool blocking = false;
    bool floating = false;
    bool modalBar = false;
    bool closing = false;
    bool animating = false;
    bool takesKeys = false;
    bool top = false;
    int layouts = 0;
    int32_t payload = 0;
};

// The data a test screen carries: one number.
class TestViewData : public ViewData {
public:
    static constexpr int kType = 7;
    explicit TestViewData(int32_t value = 0) : value(value) {}
    int getDataType() const override { return kType; }
    std::unique_ptr<ViewData> clone() const override { return std::make_unique<TestViewData>(value); }
    void read(DataInputStream* in) override { value = in->readInt(); }
    void write(DataOutputStream* out) override { out->writeInt(value); }
    int32_t value;
};

// A screen of the tests: its windows are test windows named by their log name.
class TestScreen : public View {
public:
    explicit TestScreen(EventLog* log = nullptr) : log(log) {
        setSize(320.0f, 480.0f, false);
        setNeedsLayout(false);
    }

    bool canSaveWindow(ViewWindow* window) override { return true; }
    String getWindowClassName(ViewWindow* window) override {
        return String::fromUtf8Text(static_cast<TestWindow*>(window)->name);
    }
    std::unique_ptr<ViewWindow> createWindow(const String& className) override {
        const std::string name = className.toUtf8();
        if (name.rfind("window", 0) != 0 && name.rfind("floating", 0) != 0) {
            return nullptr;
        }
        auto window = std::make_unique<TestWindow>(name, log, 0, 0, 100, 100);
        window->floating = name.rfind("floating", 0) == 0;
        return window;
    }
    std::unique_ptr<ViewData> createViewData(int type) override {
        return type == TestViewData::kType ? std::make_unique<TestViewData>() : nullptr;
    }
    bool onGestureTouch(int gesture) override {
        gestures.push_back(gesture);
        return View::onGestureTouch(gesture);
    }

    template <typename T = LoggingControl>
    T* add(Control* parent, const std::string& name, float x, float y, float w, float h) {
        auto made = std::make_unique<T>(name, log, x, y, w, h);
        T* raw = made.get();
        parent->addChild(std::move(made));
        return raw;
    }

    // Ready for keys and commands: attached, started, input ready.
    void makeInteractive() {
        onAttached();
        onStarted();
        onEnteredForeground();
        setInputReady(true);
        restoreState(nullptr);
    }

    EventLog* log;
    std::vector<int> gestures;
};

// One pointer of a scripted batch.
struct Touch {
    int id;
    float x;
    float y;
    int buttons = View::kPrimaryButtonBit;
    int device = PointerPosition::kDeviceTouch;
    float pressure = 1.0f;
};

// Samples carry the given time stamp (the platform's event time).
inline PointerInformation batch(std::initializer_list<Touch> touches, double time = 1.0) {
    PointerInformation info;
    for (const Touch& t : touches) {
        PointerPosition p;
        p.position = Vector(t.x, t.y);
        p.secondPosition = p.position;
        p.previousPosition = p.position;
        p.pressure = t.pressure;
        p.time = time;
        p.device = t.device;
        p.penEnd = t.device == PointerPosition::kDevicePen ? PointerPosition::kPenEndTip : PointerPosition::kPenEndNone;
        p.flags = t.buttons;
        p.pointerId = t.id;
        info.add(p);
    }
    return info;
}

}  // namespace brelo::test
