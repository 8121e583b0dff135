#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "brelo/ui/gesture/ViewGestureTranslator.h"
#include "brelo/ui/gesture/ViewGestureTranslatorListener.h"
#include "brelo/ui/view/KeyCodeType.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/view/ViewData.h"

namespace brelo::test {
namespace {

class TranslatorLog : public ViewGestureTranslatorListener {
public:
    void onViewGestureBegan(ViewGestureTranslator* t, const PointerPosition& p) override { lines.push_back("began"); }
    void onViewGesturePanned(ViewGestureTranslator* t, const Vector& d, double time) override {
        lines.push_back(format("pan %g,%g", d.x, d.y));
    }
    void onViewGestureZoomed(ViewGestureTranslator* t, float s, float old, const Vector& c, bool wheel,
                             double time) override {
        lines.push_back(format("zoom %.4f at %g,%g", s, c.x, c.y) + (wheel ? " wheel" : ""));
    }
    void onViewGestureRotated(ViewGestureTranslator* t, float d, float old, const Vector& c, bool wheel,
                              double time) override {
        lines.push_back(format("rotate %.1f at %g,%g", d, c.x, c.y) + (wheel ? " wheel" : ""));
    }
    void onViewGestureEnded(ViewGestureTranslator* t, const PointerPosition& p) override { lines.push_back("ended"); }

    static std::string format(const char* pattern, double a, double b, double c = 0.0) {
        char text[96];
        std::snprintf(text, sizeof(text), pattern, a, b, c);
        return text;
    }
    std::vector<std::string> lines;
};

PointerPosition sample(float x, float y, float px, float py, int buttons = 1) {
    PointerPosition p;
    p.position = Vector(x, y);
    p.secondPosition = p.position;
    p.previousPosition = Vector(px, py);
    p.flags = buttons;
    return p;
}

class ViewGestureTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        translator.setListener(&log);
        translator.setBounds(Rectangle(0.0f, 0.0f, 200.0f, 100.0f));
    }
    void hold(std::initializer_list<KeyCodeType> keys) {
        for (KeyCodeType key : keys) {
            translator.onKeyDown(nullptr, key);
        }
    }
    void release(std::initializer_list<KeyCodeType> keys) {
        for (KeyCodeType key : keys) {
            translator.onKeyUp(nullptr, key);
        }
    }
    // A drag from (50, 50) by the given offset in one move.
    void drag(float dx, float dy) {
        translator.handleTouchPressed(sample(50, 50, 50, 50), 1.0);
        translator.handleTouchMoved(sample(50 + dx, 50 + dy, 50, 50), 1.1);
        translator.handleTouchReleased(sample(50 + dx, 50 + dy, 50 + dx, 50 + dy, 0), 1.2);
    }

    TranslatorLog log;
    ViewGestureTranslator translator;
};

TEST_F(ViewGestureTranslatorTest, HeldKeysChooseTheDragMode) {
    struct Case {
        const char* name;
        std::vector<KeyCodeType> keys;
        bool zoomEnabled;
        float dy;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"Space pans", {kKeySpace}, true, -4.0f, {"began", "pan 10,-4", "ended"}},
        {"Space+Alt zooms in upwards", {kKeySpace, kKeyLeftAlt}, true, -10.0f, {"began", "zoom 1.1605 at 50,50", "ended"}},
        {"Space+Alt zooms out downwards", {kKeySpace, kKeyRightAlt}, true, 10.0f,
         {"began", "zoom 0.8597 at 50,50", "ended"}},
        {"Z alone zooms", {kKeyZ}, true, -10.0f, {"began", "zoom 1.1605 at 50,50", "ended"}},
        {"Space+Shift+Alt zooms", {kKeySpace, kKeyLeftShift, kKeyLeftAlt}, true, -10.0f,
         {"began", "zoom 1.1605 at 50,50", "ended"}},
        {"Space+Alt pans without zoom", {kKeySpace, kKeyLeftAlt}, false, -4.0f, {"began", "pan 10,-4", "ended"}},
        {"no keys report nothing", {}, true, -4.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatorLog caseLog;
        ViewGestureTranslator t;
        t.setListener(&caseLog);
        t.zoomEnabled = c.zoomEnabled;
        for (KeyCodeType key : c.keys) {
            t.onKeyDown(nullptr, key);
        }
        t.handleTouchPressed(sample(50, 50, 50, 50), 1.0);
        t.handleTouchMoved(sample(60, 50 + c.dy, 50, 50), 1.1);
        t.handleTouchReleased(sample(60, 50 + c.dy, 60, 50 + c.dy, 0), 1.2);
        EXPECT_EQ(c.lines, caseLog.lines);
        EXPECT_EQ(ViewGestureTranslator::kStateNone, t.getState());
    }
}

TEST_F(ViewGestureTranslatorTest, RotationDragsTurnAboutTheBoundsCentre) {
    hold({kKeyR});
    translator.handleTouchPressed(sample(200, 50, 200, 50), 1.0);
    translator.handleTouchMoved(sample(100, 150, 200, 50), 1.1);
    EXPECT_EQ((std::vector<std::string>{"began", "rotate 90.0 at 100,50"}), log.lines);
}

TEST_F(ViewGestureTranslatorTest, ReleasingAModifierMidDragSwitchesMode) {
    hold({kKeySpace, kKeyLeftAlt});
    translator.handleTouchPressed(sample(50, 50, 50, 50), 1.0);
    translator.handleTouchMoved(sample(50, 40, 50, 50), 1.1);
    release({kKeyLeftAlt});
    translator.handleTouchMoved(sample(55, 40, 50, 40), 1.2);
    hold({kKeyLeftAlt});
    translator.handleTouchMoved(sample(55, 30, 55, 40), 1.3);
    EXPECT_EQ((std::vector<std::string>{"began", "zoom 1.1605 at 50,50", "pan 5,0", "zoom 1.3469 at 55,40"}),
              log.lines);
}

TEST_F(ViewGestureTranslatorTest, TheWheelZoomsAboutThePointerAndRotatesWithShift) {
    struct Case {
        const char* name;
        bool invert;
        bool shift;
        std::string line;
    };
    const Case cases[] = {
        {"forward", false, false, "zoom 1.1000 at 30,40 wheel"},
        {"inverted", true, false, "zoom 0.9000 at 30,40 wheel"},
        {"with Shift", false, true, "rotate 5.0 at 100,50 wheel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatorLog caseLog;
        ViewGestureTranslator t;
        t.setListener(&caseLog);
        t.setBounds(Rectangle(0.0f, 0.0f, 200.0f, 100.0f));
        ViewGestureTranslator::setInvertMouseWheel(c.invert);
        if (c.shift) {
            t.onKeyDown(nullptr, kKeyRightShift);
        }
        EXPECT_FALSE(t.handlePointerScroll(0, sample(30, 40, 30, 40, 0), Vector(0, 1), 1.0));
        ViewGestureTranslator::setInvertMouseWheel(false);
        EXPECT_EQ((std::vector<std::string>{"began", c.line}), caseLog.lines);
    }
}

TEST_F(ViewGestureTranslatorTest, TheWheelStopsOnceAtTheStopScale) {
    translator.setScale(0.95f);
    translator.handlePointerScroll(0, sample(0, 0, 0, 0, 0), Vector(0, 1), 1.0);
    translator.handlePointerScroll(0, sample(0, 0, 0, 0, 0), Vector(0, 1), 1.1);
    EXPECT_EQ((std::vector<std::string>{"began", "zoom 1.0000 at 0,0 wheel", "zoom 1.1000 at 0,0 wheel"}), log.lines);
}

TEST_F(ViewGestureTranslatorTest, AWheelGestureLastsAboutASecond) {
    struct Case {
        const char* name;
        double at;
        int buttons;
        bool shift;
        bool ends;
    };
    const Case cases[] = {
        {"move after 0.5 s", 1.5, 0, false, false},
        {"move after 1.2 s", 2.2, 0, false, true},
        {"click after 0.3 s", 1.3, 1, false, true},
        {"click with Shift after 0.3 s", 1.3, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatorLog caseLog;
        ViewGestureTranslator t;
        t.setListener(&caseLog);
        if (c.shift) {
            t.onKeyDown(nullptr, kKeyLeftShift);
        }
        t.handlePointerScroll(0, sample(0, 0, 0, 0, 0), Vector(0, 1), 1.0);
        t.endWheelGestureIfDone(sample(0, 0, 0, 0, c.buttons), c.at);
        EXPECT_EQ(c.ends, caseLog.lines.back() == "ended");
    }
    // A notch a second or more after the first ends the gesture and starts the next one.
    translator.handlePointerScroll(0, sample(0, 0, 0, 0, 0), Vector(0, 1), 1.0);
    translator.handlePointerScroll(0, sample(0, 0, 0, 0, 0), Vector(0, 1), 1.5);
    translator.handlePointerScroll(0, sample(0, 0, 0, 0, 0), Vector(0, 1), 2.0);
    EXPECT_EQ(2, std::count(log.lines.begin(), log.lines.end(), "began"));
    EXPECT_EQ(1, std::count(log.lines.begin(), log.lines.end(), "ended"));
    // A scroll without a vertical delta is passed on and ends the running gesture.
    EXPECT_TRUE(translator.handlePointerScroll(0, sample(0, 0, 0, 0, 0), Vector(3, 0), 2.1));
    EXPECT_EQ("ended", log.lines.back());
}

TEST_F(ViewGestureTranslatorTest, ACancelledTouchStopsTheDrag) {
    hold({kKeySpace});
    translator.handleTouchPressed(sample(50, 50, 50, 50), 1.0);
    translator.handleTouchPressed(sample(80, 50, 80, 50), 1.0);
    translator.handleTouchCancelled(sample(80, 50, 80, 50), 1.1);
    translator.handleTouchMoved(sample(60, 50, 50, 50), 1.2);
    translator.handleTouchReleased(sample(60, 50, 60, 50, 0), 1.3);
    EXPECT_EQ((std::vector<std::string>{"began", "ended"}), log.lines);
}

class TranslatorScreen : public View {
public:
    bool canSaveWindow(ViewWindow* window) override { return false; }
    String getWindowClassName(ViewWindow* window) override { return String(); }
    std::unique_ptr<ViewWindow> createWindow(const String& name) override { return nullptr; }
    std::unique_ptr<ViewData> createViewData(int type) override { return nullptr; }
};

TEST_F(ViewGestureTranslatorTest, TheTranslatorHearsTheScreensKeysUntilEitherGoes) {
    auto screen = std::make_unique<TranslatorScreen>();
    screen->onAttached();
    screen->onStarted();
    screen->setInputReady(true);
    screen->restoreState(nullptr);
    translator.setView(screen.get());
    screen->keyDown(kKeyLeftShift, 1.0);
    EXPECT_EQ(1u, translator.getPressedKeys().count(kKeyShift));
    screen->keyUp(kKeyLeftShift, 0, 1.1);
    EXPECT_EQ(0u, translator.getPressedKeys().count(kKeyShift));
    {
        ViewGestureTranslator shortLived;
        shortLived.setView(screen.get());
    }
    screen->keyDown(kKeySpace, 1.2);
    screen.reset();
    EXPECT_EQ(nullptr, translator.getView());
}

}  // namespace
}  // namespace brelo::test
