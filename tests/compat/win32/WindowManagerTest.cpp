#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "compat/win32/Error.h"
#include "compat/win32/Message.h"
#include "compat/win32/Module.h"
#include "compat/win32/Pointer.h"
#include "compat/win32/Power.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Time.h"
#include "compat/win32/Timer.h"
#include "compat/win32/Utf.h"
#include "compat/win32/Window.h"
#include "compat/win32/WindowDirectory.h"
#include "compat/win32/WindowManager.h"

namespace {

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
};

std::vector<Seen>* recording = nullptr;

LRESULT recordMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (recording != nullptr) {
        recording->push_back(Seen{hwnd, message, wParam});
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

std::vector<UINT> messagesOf(const std::vector<Seen>& seen, HWND hwnd) {
    std::vector<UINT> result;
    for (const Seen& entry : seen) {
        if (hwnd == nullptr || entry.hwnd == hwnd) {
            result.push_back(entry.message);
        }
    }
    return result;
}

class WindowManagerTest : public testing::Test {
protected:
    void SetUp() override {
        recording = &seen;
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = recordMessage;
        windowClass.lpszClassName = u"WindowManagerTestClass";
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
    }
    void TearDown() override {
        for (HWND hwnd : created) {
            if (IsWindow(hwnd)) {
                DestroyWindow(hwnd);
            }
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        UnregisterClassW(u"WindowManagerTestClass", nullptr);
        recording = nullptr;
    }

    HWND create(LONG style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr) {
        HWND hwnd = CreateWindowExW(0, u"WindowManagerTestClass", u"title", style, 10, 20, 300, 200, parent, nullptr,
                                    nullptr, nullptr);
        created.push_back(hwnd);
        return hwnd;
    }

    // Retrieves and dispatches what is due now, in the queue's order.
    std::vector<UINT> pump(HWND filter = nullptr) {
        std::vector<UINT> order;
        MSG message;
        while (PeekMessageW(&message, filter, 0, 0, PM_REMOVE)) {
            order.push_back(message.message);
            DispatchMessageW(&message);
        }
        return order;
    }

    std::vector<Seen> seen;
    std::vector<HWND> created;
};

TEST_F(WindowManagerTest, CreationMessagesArriveInsideCreateWindow) {
    HWND hwnd = create();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(messagesOf(seen, hwnd), (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
    RECT client;
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    RECT window;
    ASSERT_TRUE(GetWindowRect(hwnd, &window));
    EXPECT_EQ(window.right - window.left, 300);
    RECT adjusted = client;
    AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
    EXPECT_EQ(adjusted.right - adjusted.left, 300);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 200);
}

TEST_F(WindowManagerTest, ChildCreationHasNoMinMaxQueryAndFollowsParent) {
    HWND parent = create();
    seen.clear();
    HWND child = create(WS_CHILD | WS_VISIBLE, parent);
    EXPECT_EQ(messagesOf(seen, child),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_FALSE(IsWindowVisible(child));  // the parent is hidden
    ShowWindow(parent, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(WindowManagerTest, QueueOrderIsSentPostedInputPaintTimer) {
    HWND hwnd = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ValidateRect(hwnd, nullptr);
    pump();
    ValidateRect(hwnd, nullptr);
    seen.clear();
    ASSERT_NE(SetTimer(hwnd, 7, 10, nullptr), 0u);
    compat::win32::advanceTickCount(20);
    InvalidateRect(hwnd, nullptr, FALSE);
    compat::win32::injectMouse(hwnd, WM_LBUTTONDOWN, 5, 5, 1);
    PostMessageW(hwnd, WM_APP + 1, 0, 0);
    std::thread sender([hwnd] { SendMessageW(hwnd, WM_APP + 2, 0, 0); });
    // The sent message is handled inside the first look at the queue, before anything
    // the look returns.
    MSG message;
    while (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) ||
           std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.message == WM_APP + 2; }) ==
               seen.end()) {
        std::this_thread::yield();
    }
    sender.join();
    std::vector<UINT> order;
    for (int i = 0; i < 4 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
        order.push_back(message.message);
        if (message.message != WM_PAINT) {
            DispatchMessageW(&message);
        } else {
            ValidateRect(hwnd, nullptr);
        }
    }
    EXPECT_EQ(messagesOf(seen, hwnd).front(), WM_APP + 2u);
    EXPECT_EQ(order, (std::vector<UINT>{WM_APP + 1, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER}));
    KillTimer(hwnd, 7);
}

TEST_F(WindowManagerTest, PaintRepeatsUntilValidated) {
    HWND hwnd = create(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    MSG message;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessageW(&message, hwnd, WM_PAINT, WM_PAINT, PM_REMOVE));
        EXPECT_EQ(message.message, WM_PAINT);
    }
    ValidateRect(hwnd, nullptr);
    EXPECT_FALSE(PeekMessageW(&message, hwnd, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(WindowManagerTest, DestroyOrderAndDefaultClose) {
    HWND parent = create();
    HWND child = create(WS_CHILD, parent);
    seen.clear();
    SendMessageW(parent, WM_CLOSE, 0, 0);
    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& entry : seen) {
        if (entry.message == WM_DESTROY || entry.message == WM_NCDESTROY) {
            order.emplace_back(entry.hwnd, entry.message);
        }
    }
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                         {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowManagerTest, ShowActivatesAndSystemCommandsChangeState) {
    HWND hwnd = create();
    seen.clear();
    ShowWindow(hwnd, SW_SHOW);
    std::vector<UINT> shown = messagesOf(seen, hwnd);
    EXPECT_EQ(shown, (std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(GetForegroundWindow(), hwnd);
    EXPECT_EQ(GetFocus(), hwnd);
    seen.clear();
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(IsIconic(hwnd));
    auto size = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.message == WM_SIZE; });
    ASSERT_NE(size, seen.end());
    EXPECT_EQ(size->wParam, SIZE_MINIMIZED);
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(hwnd));
}

TEST_F(WindowManagerTest, CallsOnBadHandlesFailWithInvalidWindowHandle) {
    HWND bad = compat::win32::invalidWindowForTesting();
    RECT rect;
    SetLastError(0);
    EXPECT_FALSE(GetWindowRect(bad, &rect));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(DestroyWindow(bad));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowManagerTest, KeyInputCarriesScanCodeExtendedAndCharacter) {
    HWND hwnd = create();
    pump();
    compat::win32::injectKey(hwnd, 'A', 0x1E, false, true, false, u'a');
    compat::win32::injectKey(hwnd, 0x11, 0x1D, true, false, false, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, hwnd, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ((message.lParam >> 16) & 0xFF, 0x1E);
    EXPECT_EQ((message.lParam >> 30) & 1, 0);
    ASSERT_TRUE(PeekMessageW(&message, hwnd, WM_CHAR, WM_CHAR, PM_REMOVE));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(u'a'));
    ASSERT_TRUE(PeekMessageW(&message, hwnd, WM_KEYUP, WM_KEYUP, PM_REMOVE));
    EXPECT_EQ((message.lParam >> 24) & 1, 1);
    EXPECT_EQ((message.lParam >> 31) & 1, 1);
}

}  // namespace

namespace {

using compat::win32::ListedWindow;
using compat::win32::WindowRequest;
using compat::win32::WindowRequestKind;

// The executable seems to live in a folder of the test's own, with two icon files.
class IconTest : public WindowManagerTest {
protected:
    void SetUp() override {
        WindowManagerTest::SetUp();
        char pattern[] = "/tmp/icon-test-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder = pattern;
        ASSERT_EQ(0, system(("mkdir -p " + folder + "/data/icons").c_str()));
        std::ofstream(folder + "/data/icons/8.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8);
        std::ofstream(folder + "/data/icons/7.png", std::ios::binary) << "GIF89a not a PNG";
        compat::win32::setModuleFileNameForTesting(compat::win32::fromUtf8(folder + "/program"));
    }
    void TearDown() override {
        compat::win32::setModuleFileNameForTesting(std::u16string());
        WindowManagerTest::TearDown();
        UnregisterClassW(u"IconTestClass", nullptr);
    }
    std::string folder;
};

TEST_F(IconTest, IconsComeFromTheDataFolderAndTopLevelWindowsCarryTheirClassIcon) {
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(8));
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(icon, LoadIconW(nullptr, MAKEINTRESOURCEW(8)));
    EXPECT_EQ(folder + "/data/icons/8.png", compat::win32::getIconImagePath(icon));
    EXPECT_EQ("", compat::win32::getIconImagePath(nullptr));

    struct Refusal {
        HINSTANCE instance;
        const char16_t* name;
        DWORD error;
    };
    static int otherModule;
    for (const Refusal& refusal : {Refusal{nullptr, MAKEINTRESOURCEW(9), ERROR_RESOURCE_NAME_NOT_FOUND},
                                   Refusal{nullptr, MAKEINTRESOURCEW(7), ERROR_RESOURCE_DATA_NOT_FOUND},
                                   Refusal{nullptr, u"APPICON", ERROR_RESOURCE_TYPE_NOT_FOUND},
                                   Refusal{nullptr, nullptr, ERROR_RESOURCE_TYPE_NOT_FOUND},
                                   Refusal{reinterpret_cast<HINSTANCE>(&otherModule), MAKEINTRESOURCEW(8),
                                           ERROR_RESOURCE_TYPE_NOT_FOUND}}) {
        SetLastError(0);
        EXPECT_EQ(nullptr, LoadIconW(refusal.instance, refusal.name));
        EXPECT_EQ(refusal.error, GetLastError());
    }

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = recordMessage;
    windowClass.lpszClassName = u"IconTestClass";
    windowClass.hIcon = icon;
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    HWND withIcon = CreateWindowExW(0, u"IconTestClass", u"icon", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                    nullptr, nullptr, nullptr);
    created.push_back(withIcon);
    EXPECT_EQ(icon, compat::win32::getWindowClassIcon(withIcon));
    EXPECT_EQ(nullptr, compat::win32::getWindowClassIcon(create()));
}

TEST(WindowDirectoryProtocolTest, RequestsRoundTripAndBadOnesAreRefused) {
    WindowRequest request;
    request.kind = WindowRequestKind::CopyData;
    request.target = 0x10002;
    request.wParam = 7;
    request.dwData = 4096;
    request.data = {1, 2, 3};
    std::vector<uint8_t> bytes = compat::win32::encodeWindowRequest(request);
    WindowRequest decoded;
    ASSERT_TRUE(compat::win32::decodeWindowRequest(bytes.data(), bytes.size(), &decoded));
    EXPECT_EQ(decoded.data, request.data);
    EXPECT_EQ(decoded.dwData, 4096u);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 1);
    std::vector<uint8_t> trailing = bytes;
    trailing.push_back(0);
    std::vector<uint8_t> badKind = bytes;
    badKind[4] = 9;
    std::vector<uint8_t> hugeLength = bytes;
    hugeLength[32] = 0xFF;
    hugeLength[33] = 0xFF;
    hugeLength[34] = 0xFF;
    hugeLength[35] = 0x7F;
    const Case cases[] = {{"truncated", truncated}, {"trailing", trailing}, {"kind", badKind},
                          {"length", hugeLength}, {"empty", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(compat::win32::decodeWindowRequest(c.bytes.data(), c.bytes.size(), &decoded));
    }
}

TEST(WindowDirectoryProtocolTest, WindowListsCheckEveryCountAndLength) {
    std::vector<ListedWindow> windows = {{0x10000, 5, u"VeskPaintWindow"}, {0x10002, 6, u""}};
    std::vector<uint8_t> bytes = compat::win32::encodeWindowList(windows);
    std::vector<ListedWindow> decoded;
    ASSERT_TRUE(compat::win32::decodeWindowList(bytes.data(), bytes.size(), &decoded));
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].className, u"VeskPaintWindow");
    std::vector<uint8_t> badCount = bytes;
    badCount[4] = 3;
    EXPECT_FALSE(compat::win32::decodeWindowList(badCount.data(), badCount.size(), &decoded));
    std::vector<uint8_t> longName = bytes;
    longName[20] = 0xFF;
    EXPECT_FALSE(compat::win32::decodeWindowList(longName.data(), longName.size(), &decoded));
}

}  // namespace


namespace {

POINTER_PEN_INFO penSeen{};
BOOL penRead = FALSE;

LRESULT readPen(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_POINTERDOWN) {
        penRead = GetPointerPenInfo(static_cast<uint32_t>(wParam & 0xFFFF), &penSeen);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST(PointerTest, PenFrameIsReadByIdWhileItsMessageIsHandledAndFailsOnceGone) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = readPen;
    windowClass.lpszClassName = u"PointerTestClass";
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    HWND hwnd = CreateWindowExW(0, u"PointerTestClass", u"", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    compat::win32::PointerFrame frame;
    frame.pointerId = 7;
    frame.type = PT_PEN;
    frame.flags = POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON;
    frame.x = 40;
    frame.y = 50;
    frame.penMask = PEN_MASK_PRESSURE | PEN_MASK_TILT_X | PEN_MASK_TILT_Y;
    frame.pressure = 512;
    frame.tiltX = 30;
    frame.tiltY = -15;
    compat::win32::injectPointerFrame(hwnd, WM_POINTERDOWN, frame);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, hwnd, WM_POINTERDOWN, WM_POINTERDOWN, PM_REMOVE));
    EXPECT_EQ(message.wParam & 0xFFFF, 7u);
    EXPECT_EQ((message.wParam >> 16) & POINTER_FLAG_INCONTACT, POINTER_FLAG_INCONTACT);
    DispatchMessageW(&message);
    ASSERT_TRUE(penRead);
    EXPECT_EQ(penSeen.pressure, 512u);
    EXPECT_EQ(penSeen.tiltX, 30);
    EXPECT_EQ(penSeen.tiltY, -15);
    EXPECT_EQ(penSeen.pointerInfo.ptPixelLocation.x, 40);
    EXPECT_NE(penSeen.pointerInfo.pointerFlags & POINTER_FLAG_DOWN, 0u);
    compat::win32::removePointer(7);
    POINTER_INFO info;
    SetLastError(0);
    EXPECT_FALSE(GetPointerInfo(7, &info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    DestroyWindow(hwnd);
    UnregisterClassW(u"PointerTestClass", nullptr);
}

}  // namespace

namespace {

TEST(ExecutionStateTest, ContinuousRequestsAreRecordedAndOneShotsAreNot) {
    EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED), ES_CONTINUOUS);
    EXPECT_EQ(compat::win32::getExecutionState(), ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    SetThreadExecutionState(ES_DISPLAY_REQUIRED);
    EXPECT_EQ(compat::win32::getExecutionState(), ES_CONTINUOUS | ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED);
    SetThreadExecutionState(ES_CONTINUOUS);
    EXPECT_EQ(compat::win32::getExecutionState(), ES_CONTINUOUS);
    EXPECT_EQ(SetThreadExecutionState(0x40), 0u);
}

}  // namespace
