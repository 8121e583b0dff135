#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/win32/CommonControls.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"

namespace {

constexpr UINT kProbe = WM_APP + 5;
std::vector<std::string>* subclassTrail = nullptr;

LRESULT ownProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProbe) {
        subclassTrail->push_back("own");
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT tagProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
    if (message == kProbe) {
        subclassTrail->push_back(std::string(reinterpret_cast<const char*>(data)) + std::to_string(id));
        // Id 2 answers by itself; the others pass the message on.
        if (id == 2) {
            return 2;
        }
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

TEST(SubclassTest, TheLastInstalledRunsFirstAndRemovalGivesTheWindowItsProcedureBack) {
    std::vector<std::string> trail;
    subclassTrail = &trail;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = ownProcedure;
    windowClass.lpszClassName = u"SubclassTestWindow";
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    HWND hwnd = CreateWindowExW(0, u"SubclassTestWindow", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    static const char kA[] = "a";
    static const char kB[] = "b";
    ASSERT_TRUE(SetWindowSubclass(hwnd, tagProcedure, 1, reinterpret_cast<DWORD_PTR>(kA)));
    ASSERT_TRUE(SetWindowSubclass(hwnd, tagProcedure, 3, reinterpret_cast<DWORD_PTR>(kA)));
    EXPECT_EQ(SendMessageW(hwnd, kProbe, 0, 0), 1);
    EXPECT_EQ(trail, (std::vector<std::string>{"a3", "a1", "own"}));

    // Installing a pair again only changes its data; a new one answering itself ends the walk.
    trail.clear();
    ASSERT_TRUE(SetWindowSubclass(hwnd, tagProcedure, 1, reinterpret_cast<DWORD_PTR>(kB)));
    ASSERT_TRUE(SetWindowSubclass(hwnd, tagProcedure, 2, reinterpret_cast<DWORD_PTR>(kB)));
    EXPECT_EQ(SendMessageW(hwnd, kProbe, 0, 0), 2);
    EXPECT_EQ(trail, (std::vector<std::string>{"b2"}));

    trail.clear();
    EXPECT_TRUE(RemoveWindowSubclass(hwnd, tagProcedure, 2));
    EXPECT_FALSE(RemoveWindowSubclass(hwnd, tagProcedure, 2));
    EXPECT_EQ(SendMessageW(hwnd, kProbe, 0, 0), 1);
    EXPECT_EQ(trail, (std::vector<std::string>{"a3", "b1", "own"}));
    EXPECT_TRUE(RemoveWindowSubclass(hwnd, tagProcedure, 3));
    EXPECT_TRUE(RemoveWindowSubclass(hwnd, tagProcedure, 1));
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&ownProcedure));

    EXPECT_FALSE(SetWindowSubclass(hwnd, nullptr, 1, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    DestroyWindow(hwnd);
    EXPECT_FALSE(SetWindowSubclass(hwnd, tagProcedure, 1, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    UnregisterClassW(u"SubclassTestWindow", nullptr);
    subclassTrail = nullptr;
}

}  // namespace
