#include "compat/win32/AlertIsland.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/win32/Error.h"
#include "compat/win32/Keyboard.h"
#include "compat/win32/Window.h"
#include "compat/win32/WindowManager.h"

namespace {

using compat::win32::AlertIslandContent;
using compat::win32::AlertIslandRecord;

class IslandLog : public compat::win32::AlertIslandListener {
public:
    void onAlertIslandButtonClick(uint64_t tag) override { clicks.push_back(tag); }
    void onAlertIslandKeyDown(HWND, UINT virtualKey) override { keys.push_back(virtualKey); }
    std::vector<uint64_t> clicks;
    std::vector<UINT> keys;
};

LRESULT islandHolderProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class AlertIslandTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = islandHolderProcedure;
        windowClass.lpszClassName = u"AlertIslandHolder";
        RegisterClassExW(&windowClass);
        holder = CreateWindowExW(0, u"AlertIslandHolder", u"holder", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(holder, nullptr);
        content.title = u"Title";
        content.message = u"A message";
        content.editFieldsHeight = 80.0f;
        content.buttons = {{u"OK", 0x100000001ULL, compat::win32::AlertIslandButtonStyle::Accent},
                           {u"Cancel", 0x100000000ULL, compat::win32::AlertIslandButtonStyle::Default}};
    }
    void TearDown() override {
        for (const AlertIslandRecord& record : compat::win32::getAlertIslands()) {
            compat::win32::destroyAlertIsland(record.island);
        }
        DestroyWindow(holder);
        UnregisterClassW(u"AlertIslandHolder", nullptr);
    }

    HWND holder = nullptr;
    AlertIslandContent content;
    IslandLog log;
};

TEST_F(AlertIslandTest, IslandIsAHiddenChildWindowWhoseRecordFollowsItsWindow) {
    HWND island = compat::win32::createAlertIsland(holder, content, &log);
    ASSERT_NE(island, nullptr);
    EXPECT_EQ(GetParent(island), holder);
    EXPECT_FALSE(IsWindowVisible(island));
    ASSERT_TRUE(compat::win32::placeAlertIsland(island, 10, 20, 300, 200));
    ASSERT_TRUE(compat::win32::showAlertIsland(island, true));
    ShowWindow(holder, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(island));
    RECT rect;
    GetClientRect(island, &rect);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);
    ASSERT_TRUE(compat::win32::enableAlertIsland(island, false));
    const std::vector<AlertIslandRecord> records = compat::win32::getAlertIslands();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].bounds.left, 10);
    EXPECT_EQ(records[0].bounds.bottom, 220);
    EXPECT_FALSE(records[0].enabled);
    EXPECT_TRUE(compat::win32::destroyAlertIsland(island));
    EXPECT_FALSE(IsWindow(island));
    EXPECT_FALSE(compat::win32::destroyAlertIsland(island));
    EXPECT_FALSE(compat::win32::showAlertIsland(island, true));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(AlertIslandTest, ClicksAndKeysReachTheListenerOnlyWhileTheIslandTakesInput) {
    HWND island = compat::win32::createAlertIsland(holder, content, &log);
    EXPECT_TRUE(compat::win32::clickAlertIslandButton(island, 1));
    EXPECT_FALSE(compat::win32::clickAlertIslandButton(island, 2));
    EXPECT_TRUE(compat::win32::pressAlertIslandKey(island, VK_ESCAPE));
    EXPECT_TRUE(compat::win32::pressAlertIslandKey(island, 'A'));
    compat::win32::setAlertIslandOpacity(island, 0.5, false);
    EXPECT_FALSE(compat::win32::clickAlertIslandButton(island, 0));
    compat::win32::setAlertIslandOpacity(island, 1.0, true);
    compat::win32::enableAlertIsland(island, false);
    EXPECT_FALSE(compat::win32::pressAlertIslandKey(island, VK_RETURN));
    EXPECT_EQ(log.clicks, (std::vector<uint64_t>{0x100000000ULL}));
    EXPECT_EQ(log.keys, (std::vector<UINT>{VK_ESCAPE}));
}

TEST_F(AlertIslandTest, AnAttachedWindowStaysTheCallersAndTheFieldsRowsGetTheirRoom) {
    HWND window = CreateWindowExW(0, u"Static", nullptr, WS_CHILD, 0, 0, 0, 0, holder, nullptr, nullptr, nullptr);
    ASSERT_TRUE(compat::win32::attachAlertIsland(window, content, &log));
    EXPECT_FALSE(compat::win32::attachAlertIsland(window, content, &log)) << "an island already";
    EXPECT_FALSE(compat::win32::attachAlertIsland(nullptr, content, &log));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    const std::vector<AlertIslandRecord> records = compat::win32::getAlertIslands();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].holder, holder);
    compat::win32::AlertIslandMeasure withFields;
    ASSERT_TRUE(compat::win32::measureAlertIsland(window, 400.0f, &withFields));
    EXPECT_EQ(withFields.editFieldsHeight, 80.0f);
    ASSERT_TRUE(compat::win32::destroyAlertIsland(window));
    EXPECT_TRUE(IsWindow(window)) << "the window is the caller's";
    content.editFieldsHeight = 0.0f;
    HWND bare = compat::win32::createAlertIsland(holder, content, &log);
    compat::win32::AlertIslandMeasure withoutFields;
    ASSERT_TRUE(compat::win32::measureAlertIsland(bare, 400.0f, &withoutFields));
    EXPECT_EQ(withFields.height - withoutFields.height, 80.0f);
    DestroyWindow(window);
}

TEST_F(AlertIslandTest, MeasuredHeightGrowsAsTheMessageWrapsIntoANarrowerWidth) {
    content.message = std::u16string(120, u'm');
    HWND island = compat::win32::createAlertIsland(holder, content, &log);
    compat::win32::AlertIslandMeasure wide;
    compat::win32::AlertIslandMeasure narrow;
    ASSERT_TRUE(compat::win32::measureAlertIsland(island, 0.0f, &wide));
    ASSERT_TRUE(compat::win32::measureAlertIsland(island, 300.0f, &narrow));
    EXPECT_LE(narrow.width, 300.0f);
    EXPECT_GT(wide.width, narrow.width);
    EXPECT_GT(narrow.messageHeight, wide.messageHeight);
    EXPECT_GT(narrow.height, wide.height);
    EXPECT_EQ(narrow.editFieldsHeight, 80.0f);
    EXPECT_FALSE(compat::win32::measureAlertIsland(nullptr, 0.0f, &narrow));
}

TEST(StaticControlTest, TheSystemStaticClassNeedsNoRegistration) {
    HWND window = CreateWindowExW(WS_EX_LAYERED, u"Static", nullptr, WS_POPUP | SS_BLACKRECT, 0, 0, 10, 10, nullptr,
                                  nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SetLayeredWindowAttributes(window, 0, 127, LWA_ALPHA));
    EXPECT_EQ(compat::win32::getWindowEffects(window).alpha, 127);
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

}  // namespace
