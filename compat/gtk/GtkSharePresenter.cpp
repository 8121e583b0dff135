#include "compat/gtk/GtkSharePresenter.h"

#include <gtk/gtk.h>
#include <spawn.h>
#include <sys/wait.h>

#include <memory>
#include <string>
#include <vector>

#include "compat/win32/Utf.h"

extern char** environ;

namespace compat::gtk {

namespace {

constexpr gint kOpenFolderResponse = 1;
constexpr gint kFirstProviderResponse = 100;

struct OpenSheet {
    winrt::ShareSheetRequest request;
    std::function<void(const winrt::ShareOutcome&)> answer;
};

// The folder of the file, shown by the desktop's file manager; never through a shell.
void openFolderOf(const std::u16string& file) {
    std::string path = win32::toUtf8(file);
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), folder.data(), nullptr};
    pid_t child = -1;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv.data(), environ) == 0) {
        // xdg-open hands the folder over and ends at once; reaping it keeps no zombie.
        waitpid(child, nullptr, 0);
    }
}

void onResponse(GtkDialog* dialog, gint response, gpointer data) {
    std::unique_ptr<OpenSheet> sheet(static_cast<OpenSheet*>(data));
    gtk_widget_destroy(GTK_WIDGET(dialog));
    winrt::ShareOutcome outcome;
    if (response == kOpenFolderResponse && !sheet->request.files.empty()) {
        openFolderOf(sheet->request.files.front());
        outcome = {winrt::ShareOutcome::Kind::ChooseDesktopTarget, winrt::kOpenFolderTarget};
    } else if (response >= kFirstProviderResponse &&
               static_cast<size_t>(response - kFirstProviderResponse) < sheet->request.providers.size()) {
        outcome = {winrt::ShareOutcome::Kind::ChooseProvider,
                   sheet->request.providers[static_cast<size_t>(response - kFirstProviderResponse)].first};
    }
    sheet->answer(outcome);
}

}  // namespace

void GtkSharePresenter::present(const winrt::ShareSheetRequest& request,
                                std::function<void(const winrt::ShareOutcome&)> answer) {
    GtkWidget* dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), win32::toUtf8(request.title).c_str());
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    if (!request.description.empty()) {
        GtkWidget* text = gtk_label_new(win32::toUtf8(request.description).c_str());
        gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), text);
    }
    for (size_t i = 0; i < request.providers.size(); ++i) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), win32::toUtf8(request.providers[i].second).c_str(),
                              kFirstProviderResponse + static_cast<gint>(i));
    }
    if (!request.files.empty()) {
        gtk_dialog_add_button(GTK_DIALOG(dialog), "Open the folder", kOpenFolderResponse);
    }
    gtk_dialog_add_button(GTK_DIALOG(dialog), "Cancel", GTK_RESPONSE_CANCEL);
    auto* sheet = new OpenSheet{request, std::move(answer)};
    g_signal_connect(dialog, "response", G_CALLBACK(onResponse), sheet);
    gtk_widget_show_all(dialog);
}

}  // namespace compat::gtk
