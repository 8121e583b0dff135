#include "compat/gtk/GtkFileDialogPresenter.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/Utf.h"

namespace {

constexpr guint kLookMilliseconds = 50;
constexpr int kMaxLooks = 200;
constexpr int kSettleLooks = 4;

// Plays the user: finds the chooser once it is on the screen, picks the second type and a
// file (or nothing), and presses the button until the chooser has gone: a press while the
// chooser still loads its folder may be refused, and a user who stopped looking then would
// leave the dialog open for ever.
struct User {
    std::string file;
    bool accept = true;
    int looks = 0;
    int chosenAt = -1;
    int pressedAt = -1;
    bool answered = false;
    bool done = false;
    guint source = 0;

    void start() { source = g_timeout_add(kLookMilliseconds, &User::look, this); }
    // The look must not outlive the test that owns this user.
    void stop() {
        if (!done) {
            g_source_remove(source);
            done = true;
        }
    }

    static gboolean look(gpointer data) {
        auto* user = static_cast<User*>(data);
        bool seen = false;
        GList* windows = gtk_window_list_toplevels();
        for (GList* entry = windows; entry != nullptr; entry = entry->next) {
            if (!GTK_IS_FILE_CHOOSER_DIALOG(entry->data) || !gtk_widget_get_mapped(GTK_WIDGET(entry->data))) {
                continue;
            }
            seen = true;
            GtkFileChooser* chooser = GTK_FILE_CHOOSER(entry->data);
            if (user->looks + 1 >= kMaxLooks) {
                // Gives up without hanging the run: the test then fails on answered.
                user->answered = false;
                gtk_dialog_response(GTK_DIALOG(entry->data), GTK_RESPONSE_CANCEL);
                continue;
            }
            if (user->chosenAt < 0) {
                GSList* filters = gtk_file_chooser_list_filters(chooser);
                if (g_slist_length(filters) > 1) {
                    gtk_file_chooser_set_filter(chooser, GTK_FILE_FILTER(g_slist_nth_data(filters, 1)));
                }
                g_slist_free(filters);
                if (user->accept) {
                    gtk_file_chooser_set_filename(chooser, user->file.c_str());
                }
                user->chosenAt = user->looks;
                continue;
            }
            // The chooser takes the file in while its folder loads: the button waits a little,
            // and so does a press that did not close it.
            const int since = user->looks - std::max(user->chosenAt, user->pressedAt);
            if (since < kSettleLooks) {
                continue;
            }
            // As a press of the button: the dialog refuses a response nobody asked for.
            GtkWidget* button = gtk_dialog_get_widget_for_response(
                GTK_DIALOG(entry->data), user->accept ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
            if (button == nullptr) {
                continue;
            }
            if (user->accept && user->pressedAt >= 0) {
                gtk_file_chooser_set_filename(chooser, user->file.c_str());
            }
            gtk_button_clicked(GTK_BUTTON(button));
            user->pressedAt = user->looks;
            user->answered = true;
        }
        g_list_free(windows);
        ++user->looks;
        user->done = (user->answered && !seen) || user->looks >= kMaxLooks;
        return user->done ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
    }
};

class GtkFileDialogPresenterTest : public testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the file dialog tests need one (run under xvfb-run -a).";
        }
        folder = std::filesystem::temp_directory_path() / ("chooser-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        picture = (folder / "picture.png").string();
        std::FILE* file = std::fopen(picture.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    compat::win32::FileDialogRequest openRequest() const {
        compat::win32::FileDialogRequest request;
        request.options = FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST;
        request.filters = {{u"All files", u"*.*"}, {u"Images", u"*.png; *.jpg"}};
        request.typeIndex = 1;
        request.folder = compat::win32::fromUtf8(folder.string());
        return request;
    }

    std::filesystem::path folder;
    std::string picture;
};

TEST_F(GtkFileDialogPresenterTest, TheChosenFileAndTypeComeBack) {
    User user{picture, true};
    user.start();
    compat::gtk::GtkFileDialogPresenter presenter;
    compat::win32::FileDialogAnswer answer;
    const bool presented = presenter.present(openRequest(), &answer);
    user.stop();
    ASSERT_TRUE(presented);
    ASSERT_TRUE(user.answered);
    EXPECT_TRUE(answer.chosen);
    EXPECT_EQ(compat::win32::toUtf8(answer.path), picture);
    EXPECT_EQ(answer.typeIndex, 2u);
}

TEST_F(GtkFileDialogPresenterTest, CancellingChoosesNothing) {
    User user{std::string(), false};
    user.start();
    compat::gtk::GtkFileDialogPresenter presenter;
    compat::win32::FileDialogAnswer answer;
    answer.chosen = true;
    const bool presented = presenter.present(openRequest(), &answer);
    user.stop();
    ASSERT_TRUE(presented);
    ASSERT_TRUE(user.answered);
    EXPECT_FALSE(answer.chosen);
    EXPECT_TRUE(answer.path.empty());
}

}  // namespace
