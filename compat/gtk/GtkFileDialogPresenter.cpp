#include "compat/gtk/GtkFileDialogPresenter.h"

#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "compat/win32/Utf.h"

namespace compat::gtk {

namespace {

std::vector<std::string> patternsOf(const std::u16string& spec) {
    std::vector<std::string> patterns;
    std::string all = win32::toUtf8(spec);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(';', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        std::string pattern = all.substr(start, end - start);
        size_t first = pattern.find_first_not_of(' ');
        size_t last = pattern.find_last_not_of(' ');
        if (first != std::string::npos) {
            patterns.push_back(pattern.substr(first, last - first + 1));
        }
        start = end + 1;
    }
    return patterns;
}

}  // namespace

bool GtkFileDialogPresenter::present(const win32::FileDialogRequest& request, win32::FileDialogAnswer* answer) {
    if (answer == nullptr) {
        return false;
    }
    *answer = win32::FileDialogAnswer();
    GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
        nullptr, nullptr, request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr,
        nullptr);
    if (chooser == nullptr) {
        return false;
    }
    GtkFileChooser* fileChooser = GTK_FILE_CHOOSER(chooser);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(chooser), TRUE);
    gtk_file_chooser_set_local_only(fileChooser, TRUE);
    std::vector<GtkFileFilter*> filters;
    for (const auto& [name, spec] : request.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, win32::toUtf8(name).c_str());
        for (const std::string& pattern : patternsOf(spec)) {
            gtk_file_filter_add_pattern(filter, pattern.c_str());
        }
        gtk_file_chooser_add_filter(fileChooser, filter);
        filters.push_back(filter);
    }
    if (request.typeIndex >= 1 && request.typeIndex <= filters.size()) {
        gtk_file_chooser_set_filter(fileChooser, filters[request.typeIndex - 1]);
    }
    if (!request.folder.empty()) {
        gtk_file_chooser_set_current_folder(fileChooser, win32::toUtf8(request.folder).c_str());
    }
    if (request.save) {
        gtk_file_chooser_set_do_overwrite_confirmation(fileChooser,
                                                       (request.options & FOS_OVERWRITEPROMPT) != 0 ? TRUE : FALSE);
        if (!request.fileName.empty()) {
            gtk_file_chooser_set_current_name(fileChooser, win32::toUtf8(request.fileName).c_str());
        }
    }
    gint response = gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser));
    if (response == GTK_RESPONSE_ACCEPT) {
        gchar* path = gtk_file_chooser_get_filename(fileChooser);
        if (path != nullptr) {
            answer->chosen = true;
            answer->path = win32::fromUtf8(path);
            g_free(path);
            GtkFileFilter* chosen = gtk_file_chooser_get_filter(fileChooser);
            for (size_t i = 0; i < filters.size(); ++i) {
                if (filters[i] == chosen) {
                    answer->typeIndex = static_cast<UINT>(i) + 1;
                }
            }
        }
    }
    g_object_unref(chooser);
    return true;
}

}  // namespace compat::gtk
