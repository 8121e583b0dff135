#include "compat/gtk/GtkClipboardBridge.h"

#include <gtk/gtk.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "compat/win32/Thread.h"
#include "compat/win32/Utf.h"

namespace compat::gtk {

namespace {

// Long enough for a slow peer on the other end of the X selection protocol.
constexpr std::chrono::seconds kDisplayThreadBound{10};
constexpr const char* kPngTarget = "image/png";

struct Offer {
    uint64_t number;
    std::map<UINT, std::vector<uint8_t>> formats;
    uint64_t* currentOffer;
};

struct DisplayCall {
    std::function<void()> work;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
};

std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// UTF-16 units up to the first 0, with CR LF pairs as LF.
std::string textForX(const std::vector<uint8_t>& bytes) {
    std::u16string units;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0) {
            break;
        }
        if (unit == u'\n' && !units.empty() && units.back() == u'\r') {
            units.back() = u'\n';
            continue;
        }
        units.push_back(unit);
    }
    return win32::toUtf8(units);
}

std::vector<uint8_t> textFromX(const char* text) {
    std::u16string units = win32::fromUtf8(text);
    std::vector<uint8_t> bytes;
    bytes.reserve(units.size() * 2 + 2);
    for (char16_t unit : units) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

void serveOffer(GtkClipboard*, GtkSelectionData* selection, guint info, gpointer data) {
    const auto* offer = static_cast<const Offer*>(data);
    auto found = offer->formats.find(info);
    if (found == offer->formats.end()) {
        return;
    }
    if (info == CF_UNICODETEXT) {
        std::string text = textForX(found->second);
        gtk_selection_data_set_text(selection, text.c_str(), static_cast<gint>(text.size()));
        return;
    }
    gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8, found->second.data(),
                           static_cast<gint>(found->second.size()));
}

void dropOffer(GtkClipboard*, gpointer data) {
    auto* offer = static_cast<Offer*>(data);
    // A newer offer of ours replaces this one without the content being taken.
    if (*offer->currentOffer == offer->number) {
        win32::onClipboardTakenByOtherApplication();
    }
    delete offer;
}

GtkClipboard* desktopClipboard() {
    return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
}

}  // namespace

GtkClipboardBridge::GtkClipboardBridge(DWORD displayThreadId) : displayThreadId(displayThreadId) {}

std::string GtkClipboardBridge::targetOf(UINT format) {
    std::string name = win32::toUtf8(win32::getClipboardFormatName(format));
    if (name.empty()) {
        return std::string();
    }
    std::string lower = lowerCase(name);
    return lower == "png" || lower == kPngTarget ? std::string(kPngTarget) : name;
}

bool GtkClipboardBridge::runOnDisplayThread(const std::function<void()>& work) {
    if (GetCurrentThreadId() == displayThreadId) {
        work();
        return true;
    }
    // Shared with the display's thread, which may run the work after this caller gave up.
    auto call = std::make_shared<DisplayCall>();
    call->work = work;
    g_main_context_invoke(
        nullptr,
        [](gpointer data) {
            auto* shared = static_cast<std::shared_ptr<DisplayCall>*>(data);
            (*shared)->work();
            {
                std::lock_guard<std::mutex> guard((*shared)->mutex);
                (*shared)->done = true;
            }
            (*shared)->finished.notify_all();
            delete shared;
            return gboolean(G_SOURCE_REMOVE);
        },
        new std::shared_ptr<DisplayCall>(call));
    std::unique_lock<std::mutex> guard(call->mutex);
    return call->finished.wait_for(guard, kDisplayThreadBound, [&] { return call->done; });
}

void GtkClipboardBridge::publish(const win32::ClipboardContent& content) {
    auto offer = std::make_shared<std::unique_ptr<Offer>>(std::make_unique<Offer>());
    (*offer)->currentOffer = &currentOffer;
    for (const auto& [format, bytes] : content) {
        (*offer)->formats.emplace(format, bytes);
    }
    runOnDisplayThread([this, offer] {
        GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
        bool png = false;
        for (const auto& entry : (*offer)->formats) {
            if (entry.first == CF_UNICODETEXT) {
                gtk_target_list_add_text_targets(targets, CF_UNICODETEXT);
                continue;
            }
            std::string target = targetOf(entry.first);
            if (target.empty() || (target == kPngTarget && png)) {
                continue;
            }
            png = png || target == kPngTarget;
            gtk_target_list_add(targets, gdk_atom_intern(target.c_str(), FALSE), 0, entry.first);
        }
        gint count = 0;
        GtkTargetEntry* table = gtk_target_table_new_from_list(targets, &count);
        gtk_target_list_unref(targets);
        (*offer)->number = ++currentOffer;
        if (count == 0) {
            gtk_clipboard_clear(desktopClipboard());
        } else {
            Offer* owned = offer->release();
            if (!gtk_clipboard_set_with_data(desktopClipboard(), table, static_cast<guint>(count), serveOffer,
                                             dropOffer, owned)) {
                delete owned;
            }
        }
        gtk_target_table_free(table, count);
    });
}

bool GtkClipboardBridge::isForeignFormatAvailable(UINT format) {
    auto available = std::make_shared<bool>(false);
    std::string target = format == CF_UNICODETEXT ? std::string() : targetOf(format);
    if (format != CF_UNICODETEXT && target.empty()) {
        return false;
    }
    bool ran = runOnDisplayThread([available, format, target] {
        *available = format == CF_UNICODETEXT
                         ? gtk_clipboard_wait_is_text_available(desktopClipboard())
                         : gtk_clipboard_wait_is_target_available(desktopClipboard(),
                                                                  gdk_atom_intern(target.c_str(), FALSE));
    });
    return ran && *available;
}

bool GtkClipboardBridge::readForeignFormat(UINT format, std::vector<uint8_t>* bytes) {
    std::string target = format == CF_UNICODETEXT ? std::string() : targetOf(format);
    if (bytes == nullptr || (format != CF_UNICODETEXT && target.empty())) {
        return false;
    }
    auto result = std::make_shared<std::pair<bool, std::vector<uint8_t>>>(false, std::vector<uint8_t>());
    bool ran = runOnDisplayThread([result, format, target] {
        if (format == CF_UNICODETEXT) {
            gchar* text = gtk_clipboard_wait_for_text(desktopClipboard());
            if (text != nullptr) {
                result->second = textFromX(text);
                result->first = true;
                g_free(text);
            }
            return;
        }
        GtkSelectionData* selection =
            gtk_clipboard_wait_for_contents(desktopClipboard(), gdk_atom_intern(target.c_str(), FALSE));
        if (selection == nullptr) {
            return;
        }
        gint length = gtk_selection_data_get_length(selection);
        if (length >= 0) {
            const guchar* data = gtk_selection_data_get_data(selection);
            result->second.assign(data, data + length);
            result->first = true;
        }
        gtk_selection_data_free(selection);
    });
    if (!ran || !result->first) {
        return false;
    }
    *bytes = std::move(result->second);
    return true;
}

}  // namespace compat::gtk
