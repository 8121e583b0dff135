#include "compat/gtk/GtkSharePresenter.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>

#include "compat/gtk/GtkWindowHost.h"

namespace {

// Presses the sheet's button of the given response as soon as the sheet is on the screen.
struct SheetUser {
    gint response;
    bool pressed = false;
    int looks = 0;

    static gboolean look(gpointer data) {
        auto* user = static_cast<SheetUser*>(data);
        GList* windows = gtk_window_list_toplevels();
        for (GList* entry = windows; entry != nullptr && !user->pressed; entry = entry->next) {
            if (GTK_IS_DIALOG(entry->data) && gtk_widget_get_mapped(GTK_WIDGET(entry->data))) {
                gtk_dialog_response(GTK_DIALOG(entry->data), user->response);
                user->pressed = true;
            }
        }
        g_list_free(windows);
        return user->pressed || ++user->looks > 200 ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
    }
};

TEST(GtkSharePresenterTest, TheChosenTargetAndACancelComeBack) {
    if (!compat::gtk::initialize()) {
        GTEST_SKIP() << "No X display: the share sheet test needs one (run under xvfb-run -a).";
    }
    compat::winrt::ShareSheetRequest request;
    request.title = u"night.png";
    request.providers = {{u"clip", u"Clip"}, {u"draw", u"Drawing file"}};
    struct Case {
        gint response;
        compat::winrt::ShareOutcome::Kind kind;
        std::u16string choice;
    };
    // The second provider's button, then the sheet closed without a choice.
    for (const Case& c : {Case{101, compat::winrt::ShareOutcome::Kind::ChooseProvider, u"draw"},
                          Case{GTK_RESPONSE_DELETE_EVENT, compat::winrt::ShareOutcome::Kind::Cancel, u""}}) {
        compat::gtk::GtkSharePresenter presenter;
        bool answered = false;
        compat::winrt::ShareOutcome outcome;
        SheetUser user{c.response};
        g_timeout_add(20, SheetUser::look, &user);
        presenter.present(request, [&](const compat::winrt::ShareOutcome& given) {
            outcome = given;
            answered = true;
        });
        for (int i = 0; i < 2000 && !answered; ++i) {
            g_main_context_iteration(nullptr, TRUE);
        }
        ASSERT_TRUE(answered);
        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(outcome.choice, c.choice);
    }
}

}  // namespace
