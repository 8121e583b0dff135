#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/platform/win32/FlatButtonDrawer.h"
#include "brelo/platform/win32/ResourceLoader.h"
#include "brelo/platform/win32/Win32Window.h"
#include "compat/gdiplus/GdiplusInit.h"
#include "compat/win32/Button.h"
#include "compat/win32/CommonControls.h"
#include "compat/win32/Gdi.h"
#include "compat/win32/Mouse.h"
#include "compat/win32/Theme.h"
#include "compat/win32/Time.h"
#include "compat/win32/WindowManager.h"

namespace brelo {
namespace {

constexpr int kDrawnButtonId = 7;
constexpr int kPlainButtonId = 8;

// Straight 0xAARRGGBB of a pixel from the backing store (premultiplied).
struct Rgb {
    int r;
    int g;
    int b;
};

Rgb rgbOf(uint32_t argb) {
    return Rgb{static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
               static_cast<int>(argb & 0xFF)};
}

void expectNear(const Rgb& actual, const Rgb& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1);
    EXPECT_NEAR(actual.g, expected.g, 1);
    EXPECT_NEAR(actual.b, expected.b, 1);
}

// Background blended with the highlight (0, 120, 215) of the classic theme at alpha/255.
Rgb overlaid(int background, int alpha) {
    auto blend = [&](int value) { return (background * (255 - alpha) + value * alpha + 127) / 255; };
    return Rgb{blend(0), blend(120), blend(215)};
}

const Rgb kLight{227, 227, 227};
const Rgb kHot = overlaid(255, FlatButtonDrawer::kHotOverlayAlpha);
const Rgb kPressed = overlaid(255, FlatButtonDrawer::kPressedOverlayAlpha);

// Every message, WM_PAINT included, as a message loop would.
void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

bool paintPending(HWND hwnd) {
    MSG message;
    return PeekMessageW(&message, hwnd, WM_PAINT, WM_PAINT, PM_NOREMOVE) != FALSE;
}

class OwnerWindow : public Win32Window {
public:
    OwnerWindow() : Win32Window(nullptr, String(U"FlatButtonDrawerTestOwner")) {}
    ~OwnerWindow() override { destroyWindow(); }

    std::unique_ptr<Win32ControlDrawer> createControlDrawer(HWND control, Win32Window* owner) override {
        asked.push_back(control);
        EXPECT_EQ(owner, this);
        if (GetWindowLongPtrW(control, GWLP_ID) != kDrawnButtonId) {
            return nullptr;
        }
        return std::make_unique<FlatButtonDrawer>(control);
    }

    LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            commands.push_back(wParam);
        }
        return Win32Window::handleMessage(hwnd, message, wParam, lParam);
    }

    std::vector<HWND> asked;
    std::vector<WPARAM> commands;
};

class FlatButtonDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr), Gdiplus::Ok);
        ResourceLoader::initialize();
        owner.registerWindowClass();
        owner.createWindow(String(U"Owner"), static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_VISIBLE), 0, nullptr, 0, 0,
                           300, 200);
        ASSERT_NE(owner.getWindow(), nullptr);
    }

    void TearDown() override {
        owner.destroyWindow();
        pumpMessages();
        compat::win32::setThemeTransitionDuration(0);
        compat::win32::setThemesEnabled(true);
        compat::win32::setWindowSubclassError(ERROR_SUCCESS);
        ResourceLoader::terminate();
        Gdiplus::GdiplusShutdown(gdiplusToken);
    }

    HWND makeButton(int id, int size, LONG extraStyle = 0) {
        HWND button = CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | extraStyle, 10, 10,
                                      size, size, owner.getWindow(), reinterpret_cast<HMENU>(static_cast<intptr_t>(id)),
                                      nullptr, nullptr);
        EXPECT_NE(button, nullptr);
        pumpMessages();
        // The first paint only hands the control to its drawer, which paints from then on.
        InvalidateRect(button, nullptr, TRUE);
        pumpMessages();
        return button;
    }

    FlatButtonDrawer* drawerOf(HWND button) { return static_cast<FlatButtonDrawer*>(owner.getControlDrawer(button)); }

    static Rgb pixel(HWND button, int x, int y) { return rgbOf(compat::win32::readWindowPixels(button).at(x, y)); }

    ULONG_PTR gdiplusToken = 0;
    OwnerWindow owner;
};

TEST_F(FlatButtonDrawerTest, StatesFollowTheMouseAndTheEnabledStateWithDisabledWinning) {
    HWND button = makeButton(kDrawnButtonId, 28);
    FlatButtonDrawer* drawer = drawerOf(button);
    ASSERT_NE(drawer, nullptr);
    expectNear(pixel(button, 0, 0), kLight);
    EXPECT_EQ(drawer->getPaintedStateId(), FlatButtonDrawer::kStateNormal);

    struct Step {
        const char* name;
        std::function<void()> act;
        int state;
        Rgb corner;
    };
    const std::vector<Step> steps = {
        {"hover", [&] { compat::win32::injectMouse(button, WM_MOUSEMOVE, 3, 3, 0); }, FlatButtonDrawer::kStateHot,
         kHot},
        {"press", [&] { compat::win32::injectMouse(button, WM_LBUTTONDOWN, 3, 3, MK_LBUTTON); },
         FlatButtonDrawer::kStatePressed, kPressed},
        {"leave while pressed", [&] { compat::win32::notifyMouseLeft(button); }, FlatButtonDrawer::kStatePressed,
         kPressed},
        {"disable while pressed", [&] { EnableWindow(button, FALSE); }, FlatButtonDrawer::kStateDisabled, kLight},
        {"hover while disabled", [&] { compat::win32::injectMouse(button, WM_MOUSEMOVE, 4, 4, MK_LBUTTON); },
         FlatButtonDrawer::kStateDisabled, kLight},
        {"enable", [&] { EnableWindow(button, TRUE); }, FlatButtonDrawer::kStatePressed, kPressed},
        {"release outside", [&] { compat::win32::injectMouse(button, WM_LBUTTONUP, 40, 40, 0); },
         FlatButtonDrawer::kStateHot, kHot},
        {"leave", [&] { compat::win32::notifyMouseLeft(button); }, FlatButtonDrawer::kStateNormal, kLight},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        pumpMessages();
        EXPECT_EQ(drawer->getPaintedStateId(), step.state);
        expectNear(pixel(button, 0, 0), step.corner);
        expectNear(pixel(button, 27, 27), step.corner);
    }
    // The button's own procedure still ran: released outside, so no click.
    EXPECT_TRUE(owner.commands.empty());
    compat::win32::injectMouse(button, WM_LBUTTONDOWN, 3, 3, MK_LBUTTON);
    compat::win32::injectMouse(button, WM_LBUTTONUP, 3, 3, 0);
    pumpMessages();
    ASSERT_EQ(owner.commands.size(), 1u);
    EXPECT_EQ(owner.commands[0], MAKEWPARAM(kDrawnButtonId, BN_CLICKED));
}

TEST_F(FlatButtonDrawerTest, TheOwnerAsksOncePerControlAndKeepsNoDrawerForANullAnswer) {
    HWND drawn = CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 0, 28, 28,
                                 owner.getWindow(), reinterpret_cast<HMENU>(static_cast<intptr_t>(kDrawnButtonId)),
                                 nullptr, nullptr);
    pumpMessages();
    ASSERT_NE(owner.getControlDrawer(drawn), nullptr);
    EXPECT_EQ(compat::win32::readWindowPixels(drawn).at(5, 5), 0u);
    HWND plain = makeButton(kPlainButtonId, 28);
    InvalidateRect(drawn, nullptr, TRUE);
    InvalidateRect(plain, nullptr, TRUE);
    pumpMessages();
    EXPECT_EQ(owner.asked, (std::vector<HWND>{drawn, plain}));
    EXPECT_NE(owner.getControlDrawer(drawn), nullptr);
    EXPECT_EQ(owner.getControlDrawer(plain), nullptr);
    EXPECT_EQ(owner.getControlDrawer(nullptr), nullptr);
    // Nobody paints the plain owner-drawn button: its store stays transparent.
    EXPECT_EQ(compat::win32::readWindowPixels(plain).at(5, 5), 0u);
    expectNear(pixel(drawn, 5, 5), kLight);
}

TEST_F(FlatButtonDrawerTest, TheImageIsCentredUnscaledAndTintedWithHalvesRoundedAwayFromZero) {
    struct Case {
        int size;
        int offset;
    };
    // (28 - 4) / 2 = 12; (27 - 4) / 2 = 11.5 -> 12; (3 - 4) / 2 = -0.5 -> -1.
    for (const Case& c : {Case{28, 12}, Case{27, 12}, Case{3, -1}}) {
        SCOPED_TRACE(c.size);
        HWND button = makeButton(kDrawnButtonId, c.size);
        FlatButtonDrawer* drawer = drawerOf(button);
        ASSERT_NE(drawer, nullptr);
        drawer->setForegroundColor(Color(255, 128, 0, 255));
        drawer->setImageName(String(U"share_upload_icon.png"));
        pumpMessages();
        // Blue (30, 144, 255) through the tint's diagonal.
        const Rgb tinted{30, 72, 0};
        compat::win32::WindowPixels pixels = compat::win32::readWindowPixels(button);
        for (int y = 0; y < pixels.height; ++y) {
            for (int x = 0; x < pixels.width; ++x) {
                bool inside = x >= c.offset && x < c.offset + 4 && y >= c.offset && y < c.offset + 4;
                SCOPED_TRACE(::testing::Message() << x << "," << y);
                expectNear(rgbOf(pixels.at(x, y)), inside ? tinted : kLight);
            }
        }
        DestroyWindow(button);
        pumpMessages();
    }
}

TEST_F(FlatButtonDrawerTest, DisabledTintAndTranslucentTintBlendOverTheBackground) {
    HWND button = makeButton(kDrawnButtonId, 28);
    FlatButtonDrawer* drawer = drawerOf(button);
    drawer->setImageName(String(U"share_upload_icon.png"));
    drawer->setForegroundColor(Color(255, 255, 255, 128));
    drawer->setDisabledForegroundColor(Color(0, 255, 0, 255));
    pumpMessages();
    // Half the image's blue over the light grey.
    expectNear(pixel(button, 13, 13), Rgb{(30 * 128 + 227 * 127 + 127) / 255, (144 * 128 + 227 * 127 + 127) / 255,
                                          (255 * 128 + 227 * 127 + 127) / 255});
    EnableWindow(button, FALSE);
    pumpMessages();
    expectNear(pixel(button, 13, 13), Rgb{0, 144, 0});
}

TEST_F(FlatButtonDrawerTest, SettersRepaintOnlyOnChangeAndAFailedImageKeepsTheOldOne) {
    HWND button = makeButton(kDrawnButtonId, 28);
    FlatButtonDrawer* drawer = drawerOf(button);
    drawer->setImageName(String(U"share_upload_icon.png"));
    pumpMessages();
    EXPECT_TRUE(drawer->getHasImage());

    struct Case {
        const char* name;
        std::function<void()> set;
        bool repaints;
    };
    const Color highlight = drawer->getHighlightColor();
    const std::vector<Case> cases = {
        {"same foreground", [&] { drawer->setForegroundColor(drawer->getForegroundColor()); }, false},
        {"same disabled", [&] { drawer->setDisabledForegroundColor(drawer->getDisabledForegroundColor()); }, false},
        {"same highlight", [&] { drawer->setHighlightColor(highlight); }, false},
        {"same image", [&] { drawer->setImageName(String(U"share_upload_icon.png")); }, false},
        {"new highlight", [&] { drawer->setHighlightColor(Color(1, 2, 3, 255)); }, true},
        {"new foreground", [&] { drawer->setForegroundColor(Color(1, 2, 3, 255)); }, true},
        {"new disabled", [&] { drawer->setDisabledForegroundColor(Color(1, 2, 3, 255)); }, true},
        {"other image", [&] { drawer->setImageName(String(U"share_file_save_icon.png")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(paintPending(button), c.repaints);
        pumpMessages();
    }

    try {
        drawer->setImageName(String(U"missing.png"));
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), 0x1001002800000000ULL);
        EXPECT_EQ(exception.getMessage().toUtf8(), "There is no such resource: missing.png");
    }
    EXPECT_EQ(drawer->getImageName().toUtf8(), "missing.png");
    EXPECT_TRUE(drawer->getHasImage());
    EXPECT_FALSE(paintPending(button));

    drawer->setImageName(String());
    pumpMessages();
    EXPECT_FALSE(drawer->getHasImage());
    expectNear(pixel(button, 13, 13), kLight);
}

TEST_F(FlatButtonDrawerTest, TransitionsFadeOverTheThemeDurationAndStopOnSizeChanges) {
    // The fade is measured at exact times: real time passing between the paints, on a busy
    // machine, once moved its middle out of the tolerance.
    compat::win32::FrozenTickCount frozenClock;
    compat::win32::setThemeTransitionDuration(100);
    HWND button = makeButton(kDrawnButtonId, 28);
    ASSERT_TRUE(drawerOf(button)->getHasTheme());
    compat::win32::injectMouse(button, WM_MOUSEMOVE, 3, 3, 0);
    // One paint at a time: the fade keeps asking for the next frame.
    auto paintOnce = [&] {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
            if (message.message == WM_PAINT && message.hwnd == button) {
                return;
            }
        }
    };
    paintOnce();
    EXPECT_TRUE(compat::win32::isBufferedAnimationRunning(button));
    expectNear(pixel(button, 0, 0), kLight);
    paintOnce();
    compat::win32::advanceTickCount(50);
    paintOnce();
    Rgb middle = pixel(button, 0, 0);
    EXPECT_NEAR(middle.r, (kLight.r + kHot.r) / 2, 3);
    EXPECT_NEAR(middle.b, (kLight.b + kHot.b) / 2, 3);
    compat::win32::advanceTickCount(60);
    pumpMessages();
    EXPECT_FALSE(compat::win32::isBufferedAnimationRunning(button));
    expectNear(pixel(button, 0, 0), kHot);

    compat::win32::notifyMouseLeft(button);
    paintOnce();
    EXPECT_TRUE(compat::win32::isBufferedAnimationRunning(button));
    MoveWindow(button, 10, 10, 30, 30, TRUE);
    EXPECT_FALSE(compat::win32::isBufferedAnimationRunning(button));
}

TEST_F(FlatButtonDrawerTest, WithoutAThemeEveryTransitionIsImmediate) {
    compat::win32::setThemeTransitionDuration(100);
    compat::win32::setThemesEnabled(false);
    HWND button = makeButton(kDrawnButtonId, 28);
    EXPECT_FALSE(drawerOf(button)->getHasTheme());
    compat::win32::injectMouse(button, WM_MOUSEMOVE, 3, 3, 0);
    pumpMessages();
    EXPECT_FALSE(compat::win32::isBufferedAnimationRunning(button));
    expectNear(pixel(button, 0, 0), kHot);
    // A theme change opens the theme again once themes are back.
    compat::win32::setThemesEnabled(true);
    SendMessageW(button, WM_THEMECHANGED, 0, 0);
    EXPECT_TRUE(drawerOf(button)->getHasTheme());
}

TEST_F(FlatButtonDrawerTest, FailuresThrowThePlatformCodesAndTexts) {
    HWND button = CreateWindowExW(0, u"Button", u"", WS_CHILD | BS_OWNERDRAW, 0, 0, 28, 28, owner.getWindow(),
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(kDrawnButtonId)), nullptr, nullptr);
    compat::win32::setWindowSubclassError(ERROR_ACCESS_DENIED);
    try {
        FlatButtonDrawer drawer(button);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), 0x0001001000000000ULL);
        EXPECT_EQ(exception.getMessage().toUtf8(),
                  String(String(U"Failed to install the sub class procedure: ") +
                         ErrorUtil::getStringFromWin32Error(ERROR_ACCESS_DENIED))
                      .toUtf8());
    }
    compat::win32::setWindowSubclassError(ERROR_SUCCESS);

    // A drawer whose control is gone installs nothing, and cannot track the mouse.
    DestroyWindow(button);
    FlatButtonDrawer orphan(button);
    LRESULT result = 0;
    try {
        orphan.handleMessageMouseMove(button, 0, 0, &result);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), 0x0001000200000000ULL);
        EXPECT_EQ(exception.getMessage().toUtf8(),
                  String(String(U"Failed to track the mouse event: ") +
                         ErrorUtil::getStringFromWin32Error(ERROR_INVALID_WINDOW_HANDLE))
                      .toUtf8());
    }
    EXPECT_FALSE(orphan.getIsHot());
}

}  // namespace
}  // namespace brelo
