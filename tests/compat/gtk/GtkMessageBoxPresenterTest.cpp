#include "compat/gtk/GtkMessageBoxPresenter.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <thread>
#include <vector>

#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/Window.h"
#include "compat/win32/WindowManager.h"

namespace {

constexpr guint kLookMilliseconds = 50;
constexpr int kMaxLooks = 300;
constexpr int kSettleLooks = 6;

// Plays the user at the keyboard: once the box is on the screen with the keyboard focus,
// presses each key in turn through the X server (xdotool), looking a little while after
// each whether the box has gone.
struct User {
    std::vector<std::string> keys;
    size_t pressed = 0;
    int looks = 0;
    int lastPressAt = -1;
    bool seen = false;
    bool gaveUp = false;
    std::string title;
    std::string text;
    GtkMessageType kind = GTK_MESSAGE_OTHER;
    std::vector<std::string> buttons;
    guint source = 0;

    void start() { source = g_timeout_add(kLookMilliseconds, &User::look, this); }
    void stop() {
        if (source != 0) {
            g_source_remove(source);
            source = 0;
        }
    }

    void remember(GtkWidget* dialog) {
        title = gtk_window_get_title(GTK_WINDOW(dialog));
        gchar* shown = nullptr;
        g_object_get(dialog, "text", &shown, "message-type", &kind, nullptr);
        text = shown != nullptr ? shown : "";
        g_free(shown);
        GList* children = gtk_container_get_children(
            GTK_CONTAINER(gtk_dialog_get_action_area(GTK_DIALOG(dialog))));  // the buttons, left to right
        for (GList* entry = children; entry != nullptr; entry = entry->next) {
            if (GTK_IS_BUTTON(entry->data)) {
                buttons.emplace_back(gtk_button_get_label(GTK_BUTTON(entry->data)));
            }
        }
        g_list_free(children);
    }

    void press(const std::string& key) {
        gchar* argv[] = {const_cast<gchar*>("xdotool"), const_cast<gchar*>("key"), const_cast<gchar*>(key.c_str()),
                         nullptr};
        GError* error = nullptr;
        g_spawn_async(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error);
        if (error != nullptr) {
            g_error_free(error);
        }
    }

    static gboolean look(gpointer data) {
        auto* user = static_cast<User*>(data);
        ++user->looks;
        GtkWidget* box = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* entry = windows; entry != nullptr; entry = entry->next) {
            if (GTK_IS_MESSAGE_DIALOG(entry->data) && gtk_widget_get_mapped(GTK_WIDGET(entry->data))) {
                box = GTK_WIDGET(entry->data);
            }
        }
        g_list_free(windows);
        if (box == nullptr) {
            return user->looks < kMaxLooks ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
        }
        if (!user->seen) {
            user->seen = true;
            user->remember(box);
        }
        if (user->looks >= kMaxLooks) {
            // Ends the box without hanging the run; the test fails on gaveUp.
            user->gaveUp = true;
            user->source = 0;
            gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_NONE);
            return G_SOURCE_REMOVE;
        }
        // Keys go where the X focus is: wait until the box has it, as a person looks first.
        if (!gtk_window_has_toplevel_focus(GTK_WINDOW(box)) || user->looks - user->lastPressAt < kSettleLooks) {
            return G_SOURCE_CONTINUE;
        }
        if (user->pressed < user->keys.size()) {
            user->press(user->keys[user->pressed++]);
            user->lastPressAt = user->looks;
        }
        return G_SOURCE_CONTINUE;
    }
};

class GtkMessageBoxPresenterTest : public testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the message box tests need one (run under xvfb-run -a).";
        }
        compat::win32::takeMessageBoxes();
    }
    void TearDown() override { compat::win32::clearMessageBoxAnswers(); }
};

struct KeyCase {
    const char* name;
    UINT type;
    std::vector<std::string> keys;
    int answer;
};

TEST_F(GtkMessageBoxPresenterTest, KeysPressedOnTheScreenAnswerAsOnWindows) {
    const std::vector<KeyCase> cases = {
        {"Return on OK", MB_OK | MB_ICONERROR, {"Return"}, IDOK},
        {"Escape on OK", MB_OK, {"Escape"}, IDOK},
        {"Return on Yes/No", MB_YESNO | MB_ICONWARNING, {"Return"}, IDYES},
        {"Return on Yes/No, second default", MB_YESNO | MB_DEFBUTTON2, {"Return"}, IDNO},
        {"Escape on OK/Cancel", MB_OKCANCEL, {"Escape"}, IDCANCEL},
        {"Escape on Yes/No is ignored", MB_YESNO, {"Escape", "Return"}, IDYES},
        {"Mnemonic on Yes/No/Cancel", MB_YESNOCANCEL | MB_ICONQUESTION, {"alt+n"}, IDNO},
    };
    for (const KeyCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        User user;
        user.keys = entry.keys;
        user.start();
        const int answer = MessageBoxW(nullptr, u"Line one\nline two: caf\u00e9", u"Caption", entry.type);
        user.stop();
        EXPECT_FALSE(user.gaveUp) << "the box did not take the keys";
        EXPECT_EQ(answer, entry.answer);
        EXPECT_EQ(user.pressed, entry.keys.size());
        ASSERT_TRUE(user.seen);
        EXPECT_EQ(user.title, "Caption");
        EXPECT_EQ(user.text, "Line one\nline two: caf\xc3\xa9");
        EXPECT_EQ(user.buttons.size(), compat::win32::getMessageBoxButtons(entry.type).size());
        // Recorded as every box is, shown or not.
        const auto boxes = compat::win32::takeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].type, entry.type);
    }
}

TEST_F(GtkMessageBoxPresenterTest, TheKindOfTheBoxChoosesItsIconAndItsButtonsTheirLabels) {
    User user;
    user.keys = {"Return"};
    user.start();
    EXPECT_EQ(IDABORT, MessageBoxW(nullptr, u"Disk", u"Retry?", MB_ABORTRETRYIGNORE | MB_ICONERROR));
    user.stop();
    EXPECT_EQ(user.kind, GTK_MESSAGE_ERROR);
    EXPECT_EQ(user.buttons, (std::vector<std::string>{"_Abort", "_Retry", "_Ignore"}));

    User other;
    other.keys = {"Return"};
    other.start();
    EXPECT_EQ(IDCANCEL, MessageBoxW(nullptr, u"?", u"Info", MB_CANCELTRYCONTINUE | MB_ICONINFORMATION));
    other.stop();
    EXPECT_EQ(other.kind, GTK_MESSAGE_INFO);
    EXPECT_EQ(other.buttons, (std::vector<std::string>{"_Cancel", "_Try Again", "C_ontinue"}));
}

// A box asked for on another thread cannot run the display's loop: it answers as a box
// without a display does, from the queued answers, then with its default button.
TEST_F(GtkMessageBoxPresenterTest, ABoxFromAnotherThreadIsAnsweredWithoutShowing) {
    compat::win32::queueMessageBoxAnswer(IDNO);
    int answers[2] = {0, 0};
    std::thread asking([&] {
        answers[0] = MessageBoxW(nullptr, u"a", u"b", MB_YESNO);
        answers[1] = MessageBoxW(nullptr, u"a", u"b", MB_YESNOCANCEL | MB_DEFBUTTON3);
    });
    asking.join();
    EXPECT_EQ(answers[0], IDNO);
    EXPECT_EQ(answers[1], IDCANCEL);
    EXPECT_EQ(compat::win32::takeMessageBoxes().size(), 2u);
}

}  // namespace
