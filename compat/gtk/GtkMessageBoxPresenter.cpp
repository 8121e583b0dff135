#include "compat/gtk/GtkMessageBoxPresenter.h"

#include <gtk/gtk.h>

#include "compat/win32/Utf.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Window.h"

namespace compat::gtk {

namespace {

const char* labelOf(int answer) {
    switch (answer) {
        case IDOK: return "_OK";
        case IDCANCEL: return "_Cancel";
        case IDABORT: return "_Abort";
        case IDRETRY: return "_Retry";
        case IDIGNORE: return "_Ignore";
        case IDYES: return "_Yes";
        case IDNO: return "_No";
        case IDTRYAGAIN: return "_Try Again";
        case IDCONTINUE: return "C_ontinue";
        default: return "_OK";
    }
}

GtkMessageType kindOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR: return GTK_MESSAGE_ERROR;
        case MB_ICONQUESTION: return GTK_MESSAGE_QUESTION;
        case MB_ICONWARNING: return GTK_MESSAGE_WARNING;
        case MB_ICONINFORMATION: return GTK_MESSAGE_INFO;
        default: return GTK_MESSAGE_OTHER;
    }
}

// A box that opens behind other windows or without the keyboard would leave the user
// unable to answer it; without a window manager this gives it the X input focus.
gboolean presentWhenMapped(GtkWidget* dialog, GdkEvent*, gpointer) {
    gtk_window_present_with_time(GTK_WINDOW(dialog), GDK_CURRENT_TIME);
    return FALSE;
}

}  // namespace

GtkMessageBoxPresenter::GtkMessageBoxPresenter(DWORD displayThreadId) : displayThreadId(displayThreadId) {}

int GtkMessageBoxPresenter::show(HWND, const std::u16string& text, const std::u16string& caption, UINT type) {
    if (GetCurrentThreadId() != displayThreadId) {
        return 0;
    }
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, kindOf(type), GTK_BUTTONS_NONE, "%s",
                                               win32::toUtf8(text).c_str());
    g_object_ref_sink(dialog);
    gtk_window_set_title(GTK_WINDOW(dialog), win32::toUtf8(caption).c_str());
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    for (const int answer : win32::getMessageBoxButtons(type)) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), labelOf(answer), answer);
    }
    const int defaultAnswer = win32::getMessageBoxDefaultButton(type);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), defaultAnswer);
    if (GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), defaultAnswer)) {
        gtk_widget_grab_focus(button);
    }
    const int escapeAnswer = win32::getMessageBoxEscapeAnswer(type);
    gtk_window_set_deletable(GTK_WINDOW(dialog), escapeAnswer != 0 ? TRUE : FALSE);
    g_signal_connect(dialog, "map-event", G_CALLBACK(presentWhenMapped), nullptr);

    int answer = 0;
    while (answer == 0) {
        const int response = gtk_dialog_run(GTK_DIALOG(dialog));
        if (response > 0) {
            answer = response;
        } else if (response == GTK_RESPONSE_DELETE_EVENT) {
            // Escape or the close button: ignored on a box that cannot be cancelled.
            answer = escapeAnswer;
        } else {
            // Destroyed from outside while it ran: nothing was chosen.
            answer = escapeAnswer != 0 ? escapeAnswer : defaultAnswer;
        }
    }
    gtk_widget_destroy(dialog);
    g_object_unref(dialog);
    return answer;
}

}  // namespace compat::gtk
