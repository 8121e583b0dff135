#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "compat/gtk/GtkWindowHost.h"
#include "compat/gtk/GtkXamlIslandPresenter.h"
#include "compat/win32/Clipboard.h"
#include "compat/win32/GlobalMemory.h"
#include "compat/win32/Message.h"
#include "compat/win32/Timer.h"
#include "compat/win32/Utf.h"
#include "compat/win32/Window.h"
#include "compat/winrt/xaml/Border.h"
#include "compat/winrt/xaml/DesktopWindowXamlSource.h"
#include "compat/winrt/xaml/Panel.h"
#include "compat/winrt/xaml/ScrollViewer.h"
#include "compat/winrt/xaml/TextBox.h"
#include "compat/winrt/xaml/TextBoxInput.h"
#include "compat/winrt/xaml/VisualTreeHelper.h"
#include "compat/winrt/xaml/XamlNode.h"
#include "tests/support/MessagePumpSupport.h"

// After the platform headers: GLib's TRUE and FALSE macros would break their constants.
#include <gtk/gtk.h>

namespace {

using namespace winrt::Windows::UI::Xaml;
using winrt::Windows::Foundation::IInspectable;
using Controls::TextBox;

// The message loop runs in ticks of the thread timer; waits are bounded in ticks.
constexpr UINT kTickMilliseconds = 20;
constexpr int kBoundTicks = 500;
constexpr int kSettleTicks = 3;
constexpr int kIslandX = 30;
constexpr int kIslandY = 40;
constexpr int kIslandWidth = 90;
constexpr int kIslandHeight = 36;

LRESULT textBoxHolderWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Runs the application's message loop (GTK's events come through it) until done answers
// true or the bound passes.
bool pumpTicks(const std::function<bool()>& done, int bound) {
    return brelo::test::pumpMessagesUntil(done, bound, kTickMilliseconds, true);
}

bool waitFor(const std::function<bool()>& done) {
    return pumpTicks(done, kBoundTicks);
}

// Runs what is pending now, and a frame or two of the toolkit.
void settle() {
    pumpTicks([] { return false; }, kSettleTicks);
}

// Types as a person at the keyboard does: X input events from xdotool into whatever has
// the keyboard focus.
bool xdotool(const std::vector<std::string>& arguments) {
    std::vector<gchar*> argv{const_cast<gchar*>("xdotool")};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<gchar*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    gint status = 0;
    GError* error = nullptr;
    gboolean ran = g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr,
                                &status, &error);
    if (error != nullptr) {
        g_error_free(error);
    }
    return ran && g_spawn_check_wait_status(status, nullptr);
}

class GtkXamlTextBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the text box tests need one (run under xvfb-run -a).";
        }
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = textBoxHolderWindowProcedure;
        windowClass.lpszClassName = u"GtkXamlTextBoxHolder";
        RegisterClassExW(&windowClass);
        holder = CreateWindowExW(0, u"GtkXamlTextBoxHolder", u"holder", WS_POPUP, 20, 20, 500, 300, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(holder, nullptr);
        ShowWindow(holder, SW_SHOW);
        ASSERT_TRUE(waitFor([&] { return compat::gtk::isNativeWindowViewable(holder); }));
        border.Child(box);
        box.BorderThickness(Thickness{});
        box.Padding(Thickness{});
        box.TextChanged([this](const IInspectable& sender, const Controls::TextChangedEventArgs&) {
            changes.push_back(sender.as<TextBox>().Text());
        });
        box.BeforeTextChanging(
            [this](const TextBox&, const Controls::TextBoxBeforeTextChangingEventArgs&) { ++beforeChanges; });
    }
    void TearDown() override {
        if (source) {
            source.Close();
        }
        if (holder != nullptr) {
            DestroyWindow(holder);
        }
        UnregisterClassW(u"GtkXamlTextBoxHolder", nullptr);
    }
    GtkWidget* show() {
        source = Hosting::DesktopWindowXamlSource();
        source.AttachToWindow(holder);
        island = source.WindowHandle();
        SetWindowPos(island, nullptr, kIslandX, kIslandY, kIslandWidth, kIslandHeight, SWP_NOZORDER);
        source.Content(border);
        GtkWidget* widget = nullptr;
        waitFor([&] {
            widget = presenter()->getTextBoxWidget(*box.getNode());
            return widget != nullptr && gtk_widget_get_mapped(widget) && box.ActualWidth() > 0.0;
        });
        return widget;
    }
    bool focus() {
        SetFocus(island);
        if (!box.Focus(FocusState::Programmatic)) {
            return false;
        }
        return waitFor([&] {
            GtkWidget* widget = presenter()->getTextBoxWidget(*box.getNode());
            GtkWidget* window = widget != nullptr ? gtk_widget_get_toplevel(widget) : nullptr;
            return window != nullptr && gtk_window_has_toplevel_focus(GTK_WINDOW(window)) &&
                   gtk_widget_has_focus(widget);
        });
    }
    static compat::gtk::GtkXamlIslandPresenter* presenter();

    HWND holder = nullptr;
    HWND island = nullptr;
    Controls::Border border;
    TextBox box;
    Hosting::DesktopWindowXamlSource source{nullptr};
    std::vector<std::u16string> changes;
    int beforeChanges = 0;
};

// The display host installs its presenter for the runtime stand-in's islands.
compat::gtk::GtkXamlIslandPresenter* GtkXamlTextBoxTest::presenter() {
    return static_cast<compat::gtk::GtkXamlIslandPresenter*>(compat::winrt::getXamlIslandPresenter());
}

TEST_F(GtkXamlTextBoxTest, EntryLiesOverTheIslandAndTypedKeysReachTheModel) {
    GtkWidget* entry = show();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(GTK_IS_ENTRY(entry));
    GtkWidget* popup = gtk_widget_get_toplevel(entry);
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(popup), &x, &y);
    POINT origin{0, 0};
    MapWindowPoints(island, nullptr, &origin, 1);
    EXPECT_EQ(x, origin.x);
    EXPECT_EQ(y, origin.y);
    EXPECT_EQ(origin.x, 20 + kIslandX);
    EXPECT_EQ(gtk_widget_get_allocated_width(popup), kIslandWidth);
    EXPECT_EQ(gtk_widget_get_allocated_height(popup), kIslandHeight);

    ASSERT_TRUE(focus());
    ASSERT_TRUE(xdotool({"type", "--delay", "30", "hello"}));
    ASSERT_TRUE(waitFor([&] { return box.Text() == u"hello"; })) << "the model holds: "
                                                                  << gtk_entry_get_text(GTK_ENTRY(entry));
    // One change per key, each reported once.
    EXPECT_EQ(changes, (std::vector<std::u16string>{u"h", u"he", u"hel", u"hell", u"hello"}));
    EXPECT_EQ(box.SelectionStart(), 5);
    // The window under the island lost the X focus to the entry, not its activation.
    EXPECT_EQ(box.FocusState(), FocusState::Programmatic);
    EXPECT_EQ(GetFocus(), island);

    // The colours and font the control sets are the entry's, focused as it is.
    box.Background(Media::SolidColorBrush(winrt::Windows::UI::Color{255, 255, 0, 0}));
    box.FontSize(20.0);
    // The toolkit takes a new style in at its next frame.
    GtkStyleContext* style = gtk_widget_get_style_context(entry);
    GdkRGBA shown{};
    int fontSize = 0;
    waitFor([&] {
        GdkRGBA* background = nullptr;
        PangoFontDescription* font = nullptr;
        gtk_style_context_get(style, gtk_style_context_get_state(style), "background-color", &background, "font",
                              &font, nullptr);
        shown = *background;
        fontSize = pango_font_description_get_size(font) / PANGO_SCALE;
        gdk_rgba_free(background);
        pango_font_description_free(font);
        return shown.green == 0.0;
    });
    EXPECT_EQ(shown.red, 1.0);
    EXPECT_EQ(shown.green, 0.0);
    EXPECT_EQ(fontSize, 15);  // 20 px at the toolkit's 96 dpi, in points
    EXPECT_NE(gtk_widget_get_state_flags(entry) & GTK_STATE_FLAG_FOCUSED, 0);

    // A text set from code shows in the entry and is not reported back as the user's.
    changes.clear();
    int before = beforeChanges;
    box.Text(u"caf\u00e9 \U0001F600!");
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "caf\xc3\xa9 \xf0\x9f\x98\x80!");
    box.Select(5, 2);
    int start = 0;
    int end = 0;
    ASSERT_TRUE(gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &start, &end));
    EXPECT_EQ(start, 5);
    EXPECT_EQ(end, 6);
    settle();
    EXPECT_EQ(beforeChanges, before + 1);
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(box.Text(), u"caf\u00e9 \U0001F600!");
}

TEST_F(GtkXamlTextBoxTest, SelectionAndClipboardAreTheToolkitsAndReachTheModel) {
    GtkWidget* entry = show();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(focus());
    box.Text(u"\U0001F600 one two");
    // The user selects with the toolkit: code points there, UTF-16 units in the model.
    gtk_editable_select_region(GTK_EDITABLE(entry), 2, 5);
    EXPECT_EQ(box.SelectionStart(), 3);
    EXPECT_EQ(box.SelectionLength(), 3);

    // What the application put on the clipboard is pasted over the selection.
    const std::u16string pasted = u"six";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (pasted.size() + 1) * sizeof(char16_t));
    std::copy(pasted.c_str(), pasted.c_str() + pasted.size() + 1, static_cast<char16_t*>(GlobalLock(block)));
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    SetClipboardData(CF_UNICODETEXT, block);
    ASSERT_TRUE(CloseClipboard());
    ASSERT_TRUE(xdotool({"key", "ctrl+v"}));
    ASSERT_TRUE(waitFor([&] { return box.Text() == u"\U0001F600 six two"; })) << compat::win32::toUtf8(box.Text());
    EXPECT_EQ(box.SelectionStart(), 6);
    EXPECT_EQ(box.SelectionLength(), 0);
}

TEST_F(GtkXamlTextBoxTest, ScrollPositionIsTheSameShareOfTheRangeOnBothSides) {
    box.AcceptsReturn(true);
    box.TextWrapping(TextWrapping::Wrap);
    box.Text(u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
    GtkWidget* view = show();
    ASSERT_NE(view, nullptr);
    GtkAdjustment* vertical = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(view));
    auto widgetRange = [&] { return gtk_adjustment_get_upper(vertical) - gtk_adjustment_get_page_size(vertical); };
    ASSERT_TRUE(waitFor([&] { return widgetRange() > 0.0; }));
    Controls::ScrollViewer viewer = Media::VisualTreeHelper::GetChild(box, 0)
                                        .as<Controls::Panel>()
                                        .Children()
                                        .GetAt(1)
                                        .as<Controls::ScrollViewer>();
    double modelRange = viewer.ExtentHeight() - viewer.ViewportHeight();
    ASSERT_GT(modelRange, 0.0);

    viewer.ScrollToVerticalOffset(modelRange / 2.0);
    EXPECT_NEAR(gtk_adjustment_get_value(vertical), widgetRange() / 2.0, 1.0);
    // The user scrolls the view to its end.
    gtk_adjustment_set_value(vertical, widgetRange());
    EXPECT_NEAR(viewer.VerticalOffset(), modelRange, 0.01);
}

TEST_F(GtkXamlTextBoxTest, RefusedChangeGoesBackIntoTheEntry) {
    GtkWidget* entry = show();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(focus());
    box.BeforeTextChanging([](const TextBox&, const Controls::TextBoxBeforeTextChangingEventArgs& args) {
        if (args.NewText().find(u'x') != std::u16string::npos) {
            args.Cancel(true);
        }
    });
    ASSERT_TRUE(xdotool({"type", "--delay", "30", "axb"}));
    ASSERT_TRUE(waitFor([&] { return box.Text() == u"ab"; })) << gtk_entry_get_text(GTK_ENTRY(entry));
    ASSERT_TRUE(waitFor([&] { return std::string(gtk_entry_get_text(GTK_ENTRY(entry))) == "ab"; }));
}

TEST_F(GtkXamlTextBoxTest, PreeditIsTheModelsCompositionAndItsCommitEndsIt) {
    GtkWidget* entry = show();
    ASSERT_NE(entry, nullptr);
    std::vector<std::string> composition;
    box.TextCompositionStarted([&](const TextBox&, const Controls::TextCompositionStartedEventArgs&) {
        composition.push_back("started");
    });
    box.TextCompositionChanged([&](const TextBox&, const Controls::TextCompositionChangedEventArgs& args) {
        composition.push_back("changed " + std::to_string(args.Length()));
    });
    box.TextCompositionEnded([&](const TextBox&, const Controls::TextCompositionEndedEventArgs& args) {
        composition.push_back("ended " + std::to_string(args.Length()));
    });
    box.Text(u"ab");
    box.Select(1, 0);
    // What GTK's input method context reports while the user composes, then commits.
    g_signal_emit_by_name(entry, "preedit-changed", "ka");
    EXPECT_EQ(box.Text(), u"akab");
    g_signal_emit_by_name(entry, "preedit-changed", "\xe3\x81\x8b");
    EXPECT_EQ(box.Text(), u"a\u304bb");
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "ab");
    g_signal_emit_by_name(entry, "preedit-changed", "");
    g_signal_emit_by_name(entry, "insert-at-cursor", "\xe8\x8a\xb1");
    EXPECT_EQ(box.Text(), u"a\u82b1b");
    settle();
    EXPECT_EQ(composition, (std::vector<std::string>{"started", "changed 2", "changed 1", "ended 1"}));
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "a\xe8\x8a\xb1" "b");

    // A preedit that goes away without a commit was cancelled.
    g_signal_emit_by_name(entry, "preedit-changed", "zz");
    g_signal_emit_by_name(entry, "preedit-changed", "");
    ASSERT_TRUE(waitFor([&] { return composition.back() == "ended 0"; }));
    EXPECT_EQ(box.Text(), u"a\u82b1b");
}

TEST_F(GtkXamlTextBoxTest, BoxTakingReturnsIsATextViewAndHandledKeysStayOutOfIt) {
    box.AcceptsReturn(true);
    box.TextWrapping(TextWrapping::Wrap);
    GtkWidget* view = show();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(GTK_IS_TEXT_VIEW(view));
    box.KeyDown([](const IInspectable&, const Input::KeyRoutedEventArgs& args) {
        if (args.Key() == winrt::Windows::System::VirtualKey::Tab) {
            args.Handled(true);
        }
    });
    ASSERT_TRUE(focus());
    ASSERT_TRUE(xdotool({"type", "--delay", "30", "a\tb"}));
    ASSERT_TRUE(xdotool({"key", "Return"}));
    ASSERT_TRUE(xdotool({"type", "c"}));
    ASSERT_TRUE(waitFor([&] { return box.Text() == u"ab\rc"; })) << compat::win32::toUtf8(box.Text());
    // The toolkit's line feeds are the box's carriage returns, both ways.
    box.Text(u"one\ntwo");
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* shown = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    EXPECT_STREQ(shown, "one\ntwo");
    g_free(shown);
    EXPECT_EQ(box.Text(), u"one\rtwo");
    // Focus away: the box loses it and the window under it keeps its activation.
    SetFocus(holder);
    bool lost = false;
    box.LostFocus([&](const IInspectable&, const RoutedEventArgs&) { lost = true; });
    ASSERT_TRUE(waitFor([&] { return lost; }));
    EXPECT_EQ(GetFocus(), holder);
}

}  // namespace
