#include <gtest/gtest.h>

#include <EGL/egl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/NumericFieldListener.h"
#include "brelo/ui/control/SegmentControl.h"
#include "brelo/ui/control/SegmentControlEventListener.h"
#include "brelo/ui/control/SliderListener.h"
#include "brelo/ui/control/SwitchControlEventListener.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/util/CharacterUtil.h"
#include "compat/gtk/GtkWindowHost.h"
#include "compat/text/CanvasFontSet.h"
#include "tests/brelo/platform/win32/display/DisplayTestSupport.h"
#include "tests/brelo/platform/win32/view/ViewTestSupport.h"
#include "tests/brelo/ui/table/TableTestSupport.h"

// Last: Xlib's macros (None, Bool...) would break the system's own headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// GTK and the libraries under it keep allocations for the life of the process on purpose,
// and Mesa's driver keeps what it never frees; they are not this system's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libdbus-1.so\n"
           "leak:libfontconfig.so\nleak:libEGL_mesa.so\nleak:_dri.so\nleak:libgallium\nleak:libglapi.so\n"
           "leak:libX11.so\nleak:libxcb.so\n";
}

namespace brelo::test {
namespace {

// The frame's engine draws the screen view with its table into the real window and hands
// the window's pointers to the screen, as the application's engine does.
class ScreenEngine : public testing::TestEngine {
public:
    bool draw() override {
        ++draws;
        if (!ready || screen == nullptr || view == nullptr) {
            return false;
        }
        GlState* gl = GlState::getInstance();
        gl->setEglDisplay(eglGetCurrentDisplay());
        gl->setEglContext(eglGetCurrentContext());
        gl->setScreenScale(1.0f);
        const Vector size = view->getSurfaceSize();
        gl->setBaseViewport(0.0f, 0.0f, size.x, size.y);
        gl->setClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        gl->clear(GlState::kClearColor);
        screen->layoutIfNeeded();
        screen->drawWithCache();
        return true;
    }
    void beginPointers(const PointerInformation& p, double t) override {
        TestEngine::beginPointers(p, t);
        screen->beginPointers(p, t);
    }
    void movePointers(const PointerInformation& p, double t) override {
        TestEngine::movePointers(p, t);
        screen->movePointers(p, t);
    }
    void updatePointers(const PointerInformation& p, double t) override {
        TestEngine::updatePointers(p, t);
        screen->updatePointers(p, t);
    }
    void endPointers(const PointerInformation& p, double t) override {
        TestEngine::endPointers(p, t);
        screen->endPointers(p, t);
    }
    void cancelPointers(const PointerInformation& p, double t) override {
        TestEngine::cancelPointers(p, t);
        screen->cancelPointers(p, t);
    }

    TestScreen* screen = nullptr;
    BreloView* view = nullptr;
};

class ScreenFrame : public testing::ViewFrame {
public:
    void createEngine() override {
        auto created = std::make_unique<ScreenEngine>();
        screenEngine = created.get();
        testEngine = created.get();
        engine = std::move(created);
    }
    ScreenEngine* screenEngine = nullptr;
};

class IgnoringSwitchListener : public SwitchControlEventListener {
public:
    void onSwitchControlValueChanged(SwitchControl*, bool) override {}
};

class IgnoringSegmentListener : public SegmentControlEventListener {
public:
    void onSegmentControlSegmentChanged(SegmentControl*, int, int, bool) override {}
};

int runProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t child = -1;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return testing::finishChild(child);
}

class TableDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the table display test needs one (run under xvfb-run -a).";
        }
        ThreadManager::setMainThread();
        CharacterUtil::initialize();
        compat::text::clearSystemFontSetOverride();
        TextControlBase::initializeTextServices();
        DrawingShaderRegistration::registerShaderClasses();
        BreloWindow::setWindowClassName(String(U"BreloTableDisplayTestFrame"));
        BreloView::setWindowClassName(String(U"BreloTableDisplayTestView"));
        frame = std::make_unique<ScreenFrame>();
        try {
            frame->initialize();
        } catch (const Exception& exception) {
            FAIL() << exception.getMessage().toUtf8();
        }
        view = frame->glView;
        testing::keepGlDriverLoaded();
        screen = std::make_unique<TestScreen>();
        frame->screenEngine->screen = screen.get();
        frame->screenEngine->view = view;
        ShowWindow(frame->getWindow(), SW_SHOW);
        ASSERT_TRUE(testing::pumpUntil([&] { return compat::gtk::isNativeWindowViewable(view->getWindow()); }, true));
        viewId = std::to_string(compat::gtk::getNativeWindowId(view->getWindow()));
    }

    void TearDown() override {
        if (!compat::gtk::isInitialized()) {
            return;
        }
        if (frame) {
            frame->screenEngine->screen = nullptr;
        }
        screen.reset();
        if (frame) {
            frame->terminate();
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        frame.reset();
        TextControlBase::terminateTextServices();
        compat::text::clearSystemFontSetOverride();
        GlState::destroyInstance();
    }

    // A pixel of the view as the X server shows it.
    std::array<int, 3> serverPixel(int x, int y) const {
        auto* display = static_cast<Display*>(compat::gtk::getNativeDisplay());
        XSync(display, False);
        Window root = DefaultRootWindow(display);
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        if (!XTranslateCoordinates(display, compat::gtk::getNativeWindowId(view->getWindow()), root, x, y, &rootX,
                                   &rootY, &child)) {
            return {-1, -1, -1};
        }
        XImage* image = XGetImage(display, root, rootX, rootY, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) {
            return {-1, -1, -1};
        }
        unsigned long pixel = XGetPixel(image, 0, 0);
        std::array<int, 3> rgb{static_cast<int>((pixel & image->red_mask) >> 16),
                               static_cast<int>((pixel & image->green_mask) >> 8),
                               static_cast<int>(pixel & image->blue_mask)};
        XDestroyImage(image);
        return rgb;
    }

    // Asks for one frame and waits until the pixel shows the colour. (Asking inside the wait
    // would keep the queue busy, and a window paints only when its queue is empty.)
    bool showsAfterFrame(int x, int y, const Color& colour) {
        view->requestRendering(1);
        return testing::pumpUntil(
            [&] { return serverPixel(x, y) == std::array<int, 3>{colour.r, colour.g, colour.b}; }, true);
    }

    std::unique_ptr<ScreenFrame> frame;
    BreloView* view = nullptr;
    std::unique_ptr<TestScreen> screen;
    std::string viewId;
    TableLog log;
    RecordingTableListener listener{&log};
    ButtonBaseEventListener buttonListener;
    IgnoringSwitchListener switchListener;
    IgnoringSegmentListener segmentListener;
};

TEST_F(TableDisplayTest, ASettingsTableBuiltByTheBuilderShowsAndAClickSelectsAMenuRow) {
    auto made = std::make_unique<TableControl>(1, 0.0f, 0.0f, 320.0f, 480.0f);
    TableControl* table = made.get();
    screen->addChild(std::move(made));
    table->setEventListener(&listener);
    TableLayout builder(table, 320.0f, &listener);
    builder.addSectionTitleItem(1, String(U"Brush"));
    builder.addMenuItem(2, String(U"Pencil"), 0.0f, -1, -1, false, false);
    builder.addMenuItemWithDetail(3, String(U"Paper"), String(U"A4"), 0.0f, -1, -1);
    builder.addGroupItem(String(U"Stroke"));
    builder.addSliderItem(4, String(U"Size"), 0.0f, String(U"px"), Weak<SliderListener>(), false);
    builder.addSwitchItem(5, String(U"Stabiliser"), &switchListener);
    Weak<SegmentControl> segments =
        builder.addSegmentItem(6, String(U"Shape"), 160.0f, false, &segmentListener, -1.0f);
    segments.get()->addSegment(1, String(U"Round"), true);
    segments.get()->addSegment(2, String(U"Flat"), true);
    builder.addNumericFieldItem(7, String(U"Spacing"), 80.0f, Weak<NumericFieldListener>());
    builder.addTwoLabelItem(String(U"Canvas"), String(U"2048 × 1536"), false);
    builder.addLabelItem(String(U"Changes apply to new strokes."), 10.0f);
    builder.addButtonItem(8, String(U"Reset"), &buttonListener);
    builder.addSpace(12.0f);
    EXPECT_EQ(12, table->getRowCount());

    // The first menu row: 16 for the opening title and 12 below it.
    Color itemColour;
    ThemeValueTable::getInstance()->getColor(itemColour, TableItem::kThemeBackgroundColor);
    Color selectionColour;
    ThemeValueTable::getInstance()->getColor(selectionColour, TableItem::kThemeSelectionColor);
    ASSERT_TRUE(showsAfterFrame(300, 32, itemColour));

    pid_t xdotool = testing::startXdotool({"mousemove", "--window", viewId, "150", "45", "click", "1"});
    ASSERT_GT(xdotool, 0);
    EXPECT_TRUE(testing::pumpUntil([&] { return table->getSelectedItem() != nullptr; }, true));
    EXPECT_EQ(testing::finishChild(xdotool), 0);
    ASSERT_NE(nullptr, table->getSelectedItem());
    EXPECT_EQ(2, table->getSelectedItem()->getTag());
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ((TableLog{"beforeSelect:2", "changing:2<none", "changed:2<none", "tap:2"}),
              TableLog(log.end() - 4, log.end()));
    EXPECT_TRUE(showsAfterFrame(300, 32, selectionColour));

    // Kept beside the test program for a look at the whole table.
    EXPECT_EQ(0, runProgram({"import", "-window", viewId, "-depth", "8", "table-settings.png"}));
}

}  // namespace
}  // namespace brelo::test
