#include "compat/gtk/GtkAlertIslandPresenter.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/Keyboard.h"
#include "compat/win32/Utf.h"
#include "compat/win32/Window.h"
#include "compat/winrt/xaml/DesktopWindowXamlSource.h"
#include "compat/winrt/xaml/Grid.h"
#include "compat/winrt/xaml/TextBox.h"
#include "compat/winrt/xaml/TextBoxInput.h"

namespace {

constexpr int kIslandMaxIterations = 2000;

class IslandClicks : public compat::win32::AlertIslandListener {
public:
    void onAlertIslandButtonClick(uint64_t tag) override { clicks.push_back(tag); }
    void onAlertIslandKeyDown(HWND, UINT virtualKey) override { keys.push_back(virtualKey); }
    std::vector<uint64_t> clicks;
    std::vector<UINT> keys;
};

LRESULT islandTestHolderProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The toplevel GTK window showing the island titled title; null until it is mapped.
GtkWidget* mappedIslandWindow(const char* title) {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry != nullptr; entry = entry->next) {
        GtkWindow* window = GTK_WINDOW(entry->data);
        const char* windowTitle = gtk_window_get_title(window);
        if (windowTitle != nullptr && std::string(windowTitle) == title && gtk_widget_get_mapped(GTK_WIDGET(window))) {
            found = GTK_WIDGET(window);
        }
    }
    g_list_free(windows);
    return found;
}

void collect(GtkWidget* widget, GType type, std::vector<GtkWidget*>* out) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(widget, type)) {
        out->push_back(widget);
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* child = children; child != nullptr; child = child->next) {
            collect(GTK_WIDGET(child->data), type, out);
        }
        g_list_free(children);
    }
}

class GtkAlertIslandPresenterTest : public testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the alert island tests need one (run under xvfb-run -a).";
        }
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = islandTestHolderProcedure;
        windowClass.lpszClassName = u"GtkAlertIslandHolder";
        RegisterClassExW(&windowClass);
        holder = CreateWindowExW(0, u"GtkAlertIslandHolder", u"holder", WS_POPUP, 20, 20, 700, 500, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(holder, nullptr);
        ShowWindow(holder, SW_SHOW);
        content.title = u"Island";
        content.message = std::u16string(90, u'm');
        content.buttons = {{u"Go", 0x500000001ULL, compat::win32::AlertIslandButtonStyle::Accent},
                           {u"Stop", 0x500000000ULL, compat::win32::AlertIslandButtonStyle::Default}};
    }
    void TearDown() override {
        if (island != nullptr) {
            compat::win32::destroyAlertIsland(island);
        }
        if (fields) {
            fields.Close();
        }
        if (holder != nullptr) {
            DestroyWindow(holder);
        }
        UnregisterClassW(u"GtkAlertIslandHolder", nullptr);
    }

    // The island is the window of a XAML source whose text box is its edit field.
    GtkWidget* showIsland() {
        fields = winrt::Windows::UI::Xaml::Hosting::DesktopWindowXamlSource();
        fields.AttachToWindow(holder);
        island = fields.WindowHandle();
        ShowWindow(island, SW_HIDE);
        if (!compat::win32::attachAlertIsland(island, content, &clicks)) {
            return nullptr;
        }
        box.Text(u"first");
        box.Height(32.0);
        winrt::Windows::UI::Xaml::Controls::Grid root;
        root.Children().Append(box);
        fields.Content(root);
        compat::win32::placeAlertIsland(island, 50, 40, 360, 260);
        compat::win32::showAlertIsland(island, true);
        GtkWidget* window = nullptr;
        for (int i = 0; i < kIslandMaxIterations && window == nullptr; ++i) {
            g_main_context_iteration(nullptr, FALSE);
            window = mappedIslandWindow("Island");
        }
        return window;
    }

    HWND holder = nullptr;
    HWND island = nullptr;
    winrt::Windows::UI::Xaml::Hosting::DesktopWindowXamlSource fields{nullptr};
    winrt::Windows::UI::Xaml::Controls::TextBox box;
    compat::win32::AlertIslandContent content;
    IslandClicks clicks;
};

TEST_F(GtkAlertIslandPresenterTest, WidgetsHoldTheContentAndAnswerThroughTheListener) {
    GtkWidget* window = showIsland();
    ASSERT_NE(window, nullptr);
    std::vector<GtkWidget*> entries;
    collect(window, GTK_TYPE_ENTRY, &entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entries[0])), "first");
    std::vector<GtkWidget*> buttons;
    collect(window, GTK_TYPE_BUTTON, &buttons);
    ASSERT_EQ(buttons.size(), 2u);
    // In the row from left to right.
    std::sort(buttons.begin(), buttons.end(), [](GtkWidget* a, GtkWidget* b) {
        GtkAllocation first;
        GtkAllocation second;
        gtk_widget_get_allocation(a, &first);
        gtk_widget_get_allocation(b, &second);
        return first.x < second.x;
    });
    EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(buttons[0])), "Go");
    EXPECT_STREQ(gtk_button_get_label(GTK_BUTTON(buttons[1])), "Stop");

    // The field is the XAML text box's own entry: what the user types reaches the box.
    gtk_entry_set_text(GTK_ENTRY(entries[0]), "typed \xc3\xa9");
    EXPECT_EQ(box.Text(), u"typed \u00e9");
    box.Text(u"from code");
    for (int i = 0; i < kIslandMaxIterations && std::string(gtk_entry_get_text(GTK_ENTRY(entries[0]))) != "from code";
         ++i) {
        g_main_context_iteration(nullptr, FALSE);
    }
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entries[0])), "from code");

    gtk_button_clicked(GTK_BUTTON(buttons[1]));
    ASSERT_TRUE(compat::win32::pressAlertIslandKey(island, VK_ESCAPE));
    EXPECT_EQ(clicks.clicks, (std::vector<uint64_t>{0x500000000ULL}));
    EXPECT_EQ(clicks.keys, (std::vector<UINT>{VK_ESCAPE}));

    // Placed over the holder: its client origin plus the island's bounds.
    int x = 0;
    int y = 0;
    gtk_window_get_position(GTK_WINDOW(window), &x, &y);
    POINT origin{0, 0};
    MapWindowPoints(holder, nullptr, &origin, 1);
    EXPECT_EQ(x, origin.x + 50);
    EXPECT_EQ(y, origin.y + 40);
}

TEST_F(GtkAlertIslandPresenterTest, DisabledIslandTakesNoKeysAndANarrowWidthWrapsTheMessage) {
    ASSERT_NE(showIsland(), nullptr);
    compat::win32::AlertIslandMeasure wide;
    compat::win32::AlertIslandMeasure narrow;
    ASSERT_TRUE(compat::win32::measureAlertIsland(island, 0.0f, &wide));
    ASSERT_TRUE(compat::win32::measureAlertIsland(island, 320.0f, &narrow));
    EXPECT_LE(narrow.width, 320.0f);
    EXPECT_GT(wide.width, 320.0f);
    EXPECT_GT(narrow.messageHeight, wide.messageHeight);
    EXPECT_GT(narrow.height, wide.height);
    EXPECT_GE(narrow.editFieldsHeight, 32.0f);
    EXPECT_GT(narrow.titleHeight, 0.0f);

    compat::win32::enableAlertIsland(island, false);
    compat::gtk::GtkAlertIslandPresenter* presenter =
        static_cast<compat::gtk::GtkAlertIslandPresenter*>(compat::win32::getAlertIslandPresenter());
    presenter->pressKey(island, VK_RETURN);
    EXPECT_TRUE(clicks.keys.empty());
    compat::win32::enableAlertIsland(island, true);
    presenter->pressKey(island, VK_RETURN);
    EXPECT_EQ(clicks.keys, (std::vector<UINT>{VK_RETURN}));
}

}  // namespace
