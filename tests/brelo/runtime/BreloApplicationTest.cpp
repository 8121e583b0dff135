#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>

#include "brelo/engine/String.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/runtime/BreloApplication.h"
#include "brelo/thread/MemoryManager.h"
#include "compat/win32/Message.h"
#include "compat/win32/Security.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Window.h"

namespace brelo {
namespace {

class TestApplication : public BreloApplication {
public:
    std::unique_ptr<BreloWindow> createWindow(void* moduleInstance) override {
        ++windowRequests;
        return nullptr;
    }
    int windowRequests = 0;
};

class ClosableWindow : public Win32Window {
public:
    explicit ClosableWindow(const char32_t* className) : Win32Window(nullptr, String(std::u32string(className))) {
        registerWindowClass();
        createWindow(String(U"Window"), static_cast<DWORD>(WS_OVERLAPPEDWINDOW), 0, nullptr, 0, 0, 200, 100);
    }
    ~ClosableWindow() override { destroyWindow(); }
};

void pumpApplicationMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_PAINT) {
            ValidateRect(message.hwnd, nullptr);
            continue;
        }
        DispatchMessageW(&message);
    }
}

class BreloApplicationTest : public ::testing::Test {
protected:
    void TearDown() override {
        compat::win32::resetTokenForTesting();
        BreloApplication::setInstance(nullptr);
        pumpApplicationMessages();
    }
};

TEST_F(BreloApplicationTest, IdentityComesFromTheBuild) {
    TestApplication application;
    EXPECT_EQ(application.getProductName(), String(BRELO_TEST_PROJECT_NAME));
    EXPECT_EQ(application.getDisplayName(), application.getProductName());
    EXPECT_EQ(application.getVersionName(), String(BRELO_TEST_PROJECT_VERSION));
    EXPECT_EQ(application.getFileVersion(), String(BRELO_TEST_PROJECT_VERSION));
    // Product 1.2 with file version 1.2.3.4 gives 10203: major, minor and the file's third number.
    const std::string version = BRELO_TEST_PROJECT_VERSION;
    int major = 0;
    int minor = 0;
    int patch = 0;
    ASSERT_EQ(std::sscanf(version.c_str(), "%d.%d.%d", &major, &minor, &patch), 3);
    EXPECT_EQ(application.getVersionCode(), major * 10000 + minor * 100 + patch);
    EXPECT_TRUE(application.getApplicationId().empty());

    char path[PATH_MAX] = {};
    ASSERT_GT(readlink("/proc/self/exe", path, sizeof path - 1), 0);
    EXPECT_EQ(application.getModulePath(), String(path));
    EXPECT_EQ(application.getMainThreadId(), GetCurrentThreadId());
    EXPECT_EQ(application.getMainThreadId() != 0, true);
    EXPECT_EQ(application.createMainWindow(nullptr), nullptr);
    EXPECT_EQ(application.windowRequests, 1);
}

TEST_F(BreloApplicationTest, OwnsTheProcessWideServices) {
    {
        TestApplication application;
        BreloApplication::setInstance(&application);
        EXPECT_TRUE(BreloApplication::hasInstance());
        EXPECT_EQ(BreloApplication::getInstance(), &application);
        EXPECT_NE(application.getNetworkManager(), nullptr);
        EXPECT_EQ(application.getDownloader(), nullptr);
        EXPECT_EQ(MemoryManager::getInstance(), application.getMemoryManager());
        BreloApplication::setInstance(nullptr);
    }
    EXPECT_FALSE(BreloApplication::hasInstance());
    EXPECT_EQ(MemoryManager::getInstance(), nullptr);
}

TEST_F(BreloApplicationTest, ElevatedOnlyWithAFullAdministratorToken) {
    struct Case {
        bool elevated;
        TOKEN_ELEVATION_TYPE type;
        bool failOpen;
        bool expected;
    };
    const Case cases[] = {
        {true, TokenElevationTypeFull, false, true},
        {true, TokenElevationTypeDefault, false, true},
        {true, TokenElevationTypeLimited, false, false},
        {false, TokenElevationTypeDefault, false, false},
        {false, TokenElevationTypeLimited, false, false},
        {true, TokenElevationTypeFull, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.elevated << " " << c.type << " " << c.failOpen);
        compat::win32::setTokenForTesting(c.elevated, c.type, c.failOpen);
        TestApplication application;
        EXPECT_EQ(application.getIsElevated(), c.expected);
        EXPECT_EQ(compat::win32::getOpenTokenCount(), 0);
    }
    compat::win32::resetTokenForTesting();
    TestApplication application;
    EXPECT_EQ(application.getIsElevated(), geteuid() == 0);
}

TEST_F(BreloApplicationTest, ActivationFollowsTheProcessWindows) {
    TestApplication application;
    EXPECT_EQ(application.getActivationState(), BreloApplication::kActivationHidden);
    ClosableWindow first(U"BreloApplicationTestFirst");
    ClosableWindow second(U"BreloApplicationTestSecond");
    ShowWindow(first.getWindow(), SW_SHOW);
    ShowWindow(second.getWindow(), SW_SHOW);
    SetForegroundWindow(second.getWindow());
    pumpApplicationMessages();
    EXPECT_EQ(application.getActivationState(), BreloApplication::kActivationActive);

    // One minimised, the other in the background: inactive; both minimised: hidden.
    ShowWindow(first.getWindow(), SW_MINIMIZE);
    // A native window that no framework object owns takes the foreground.
    WNDCLASSEXW plain{};
    plain.cbSize = sizeof plain;
    plain.lpfnWndProc = DefWindowProcW;
    plain.lpszClassName = u"BreloApplicationTestPlain";
    RegisterClassExW(&plain);
    HWND stranger = CreateWindowExW(0, u"BreloApplicationTestPlain", u"", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                                    nullptr, nullptr, nullptr);
    ASSERT_NE(stranger, nullptr);
    SetForegroundWindow(stranger);
    pumpApplicationMessages();
    EXPECT_EQ(application.getActivationState(), BreloApplication::kActivationInactive);
    ShowWindow(second.getWindow(), SW_MINIMIZE);
    pumpApplicationMessages();
    EXPECT_EQ(application.getActivationState(), BreloApplication::kActivationHidden);
    DestroyWindow(stranger);
}

TEST_F(BreloApplicationTest, CloseAllWindowsClosesEveryFrameworkWindow) {
    TestApplication application;
    ClosableWindow first(U"BreloApplicationTestCloseFirst");
    ClosableWindow second(U"BreloApplicationTestCloseSecond");
    ASSERT_TRUE(IsWindow(first.getWindow()));
    application.closeAllWindows();
    pumpApplicationMessages();
    EXPECT_FALSE(IsWindow(first.getWindow()));
    EXPECT_FALSE(IsWindow(second.getWindow()));
}

}  // namespace
}  // namespace brelo
