#include "compat/gtk/GtkAlertIslandPresenter.h"

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "compat/gtk/GtkWindowHost.h"
#include "compat/gtk/GtkXamlIslandPresenter.h"
#include "compat/win32/Keyboard.h"
#include "compat/win32/Utf.h"

namespace compat::gtk {

namespace {

constexpr int kIslandPaddingLeft = 24;
constexpr int kIslandPaddingTop = 18;
constexpr int kIslandPaddingRight = 24;
constexpr int kIslandPaddingBottom = 24;
constexpr int kIslandBorder = 1;
constexpr int kControlHeight = 32;
constexpr int kTitleMargin = 12;
constexpr int kButtonGridMargin = 24;
constexpr int kButtonGap = 4;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;

std::string cssColor(uint32_t argb) {
    char text[48];
    std::snprintf(text, sizeof(text), "rgba(%u,%u,%u,%.3f)", (argb >> 16) & 0xFFu, (argb >> 8) & 0xFFu, argb & 0xFFu,
                  static_cast<double>((argb >> 24) & 0xFFu) / 255.0);
    return text;
}

std::string styleSheet(const win32::AlertIslandContent& content) {
    const std::string foreground = cssColor(content.foregroundColor);
    const std::string background = cssColor(content.backgroundColor);
    const std::string accent = cssColor(content.accentColor);
    const std::string white = cssColor(kWhite);
    std::string css;
    css += "window.brelo-alert { background-color: " + background + "; border: " + std::to_string(kIslandBorder) +
           "px solid " + accent + "; }\n";
    css += "label.brelo-alert-title { color: " + foreground + "; font-size: 24px; font-weight: 300; }\n";
    css += "label.brelo-alert-message { color: " + foreground + "; font-size: 14px; }\n";
    css += "button.brelo-alert-accent { background-image: none; background-color: " + accent + "; color: " + white +
           "; border-color: transparent; }\n";
    css += "button.brelo-alert-destructive { background-image: none; background-color: " + cssColor(kRed) +
           "; color: " + white + "; border-color: transparent; }\n";
    css += "button.brelo-alert-accent label, button.brelo-alert-destructive label { color: " + white + "; }\n";
    return css;
}

void addClass(GtkWidget* widget, const char* name) {
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), name);
}

}  // namespace

struct GtkAlertIslandPresenter::Widgets {
    HWND island = nullptr;
    HWND holder = nullptr;
    win32::AlertIslandListener* listener = nullptr;
    win32::AlertIslandContent content;
    GtkWidget* window = nullptr;
    GtkWidget* root = nullptr;
    GtkWidget* title = nullptr;
    GtkWidget* scroller = nullptr;
    GtkWidget* message = nullptr;
    // Holds the XAML island's text boxes.
    GtkWidget* fields = nullptr;
    GtkWidget* buttonGrid = nullptr;
    std::vector<GtkWidget*> buttons;
    GtkCssProvider* style = nullptr;
    RECT bounds{};
    bool visible = false;
};

namespace {

using Widgets = GtkAlertIslandPresenter::Widgets;

void onButtonClicked(GtkButton* button, gpointer data) {
    auto* widgets = static_cast<Widgets*>(data);
    auto found = std::find(widgets->buttons.begin(), widgets->buttons.end(), GTK_WIDGET(button));
    if (found == widgets->buttons.end() || widgets->listener == nullptr) {
        return;
    }
    widgets->listener->onAlertIslandButtonClick(
        widgets->content.buttons[static_cast<size_t>(found - widgets->buttons.begin())].tag);
}

// Return outside the edit fields answers as the default key; Escape cancels anywhere. Both
// are taken before the focused control sees them, so a focused button does not answer for
// itself. Return in an edit field is its text box's key: the field's own handling moves on
// to the next field or answers.
gboolean onKeyPress(GtkWidget* window, GdkEventKey* event, gpointer data) {
    auto* widgets = static_cast<Widgets*>(data);
    if (widgets->listener == nullptr || !gtk_widget_is_sensitive(widgets->root)) {
        return FALSE;
    }
    if (event->keyval == GDK_KEY_Escape) {
        widgets->listener->onAlertIslandKeyDown(widgets->island, VK_ESCAPE);
        return TRUE;
    }
    if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter) {
        return FALSE;
    }
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    if (focus != nullptr && gtk_widget_is_ancestor(focus, widgets->fields)) {
        return FALSE;
    }
    widgets->listener->onAlertIslandKeyDown(widgets->island, VK_RETURN);
    return TRUE;
}

GtkWidget* makeButtonGrid(Widgets& widgets) {
    GtkWidget* grid = gtk_grid_new();
    gtk_widget_set_margin_top(grid, kButtonGridMargin);
    const auto& buttons = widgets.content.buttons;
    const int count = static_cast<int>(buttons.size());
    if (widgets.content.verticalButtons) {
        gtk_grid_set_row_spacing(GTK_GRID(grid), kButtonGap);
        gtk_grid_set_column_homogeneous(GTK_GRID(grid), TRUE);
    } else {
        gtk_grid_set_column_spacing(GTK_GRID(grid), kButtonGap);
        gtk_grid_set_column_homogeneous(GTK_GRID(grid), TRUE);
    }
    for (int i = 0; i < count; ++i) {
        const win32::AlertIslandButton& wanted = buttons[static_cast<size_t>(i)];
        GtkWidget* button = gtk_button_new_with_label(win32::toUtf8(wanted.title).c_str());
        gtk_widget_set_size_request(button, -1, kControlHeight);
        gtk_widget_set_hexpand(button, TRUE);
        if (wanted.style == win32::AlertIslandButtonStyle::Accent) {
            addClass(button, "brelo-alert-accent");
        } else if (wanted.style == win32::AlertIslandButtonStyle::Destructive) {
            addClass(button, "brelo-alert-destructive");
        }
        g_signal_connect(button, "clicked", G_CALLBACK(onButtonClicked), &widgets);
        widgets.buttons.push_back(button);
        if (widgets.content.verticalButtons) {
            gtk_grid_attach(GTK_GRID(grid), button, 0, i, 1, 1);
        } else if (count == 1) {
            // A single button takes the right half of the row.
            gtk_grid_attach(GTK_GRID(grid), gtk_label_new(nullptr), 0, 0, 1, 1);
            gtk_grid_attach(GTK_GRID(grid), button, 1, 0, 1, 1);
        } else {
            gtk_grid_attach(GTK_GRID(grid), button, i, 0, 1, 1);
        }
    }
    return grid;
}

}  // namespace

GtkAlertIslandPresenter::GtkAlertIslandPresenter(GtkXamlIslandPresenter* xamlIslands) : xamlIslands(xamlIslands) {}

GtkAlertIslandPresenter::~GtkAlertIslandPresenter() {
    while (!islands.empty()) {
        destroy(islands.begin()->first);
    }
}

GtkAlertIslandPresenter::Widgets* GtkAlertIslandPresenter::find(HWND island) {
    auto found = islands.find(island);
    return found != islands.end() ? found->second.get() : nullptr;
}

void GtkAlertIslandPresenter::create(HWND island, HWND holder, const win32::AlertIslandContent& content,
                                     win32::AlertIslandListener* listener) {
    auto widgets = std::make_unique<Widgets>();
    Widgets& w = *widgets;
    w.island = island;
    w.holder = holder;
    w.listener = listener;
    w.content = content;
    w.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_decorated(GTK_WINDOW(w.window), FALSE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(w.window), TRUE);
    gtk_window_set_type_hint(GTK_WINDOW(w.window), GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_title(GTK_WINDOW(w.window), win32::toUtf8(content.title).c_str());
    addClass(w.window, "brelo-alert");
    w.style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(w.style, styleSheet(content).c_str(), -1, nullptr);
    g_signal_connect(w.window, "key-press-event", G_CALLBACK(onKeyPress), widgets.get());

    w.root = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_widget_set_margin_start(w.root, kIslandPaddingLeft);
    gtk_widget_set_margin_top(w.root, kIslandPaddingTop);
    gtk_widget_set_margin_end(w.root, kIslandPaddingRight);
    gtk_widget_set_margin_bottom(w.root, kIslandPaddingBottom);
    gtk_container_add(GTK_CONTAINER(w.window), w.root);

    w.title = gtk_label_new(win32::toUtf8(content.title).c_str());
    addClass(w.title, "brelo-alert-title");
    gtk_label_set_xalign(GTK_LABEL(w.title), 0.0f);
    gtk_label_set_ellipsize(GTK_LABEL(w.title), PANGO_ELLIPSIZE_END);
    gtk_widget_set_margin_bottom(w.title, content.message.empty() ? 0 : kTitleMargin);
    gtk_box_pack_start(GTK_BOX(w.root), w.title, FALSE, FALSE, 0);
    gtk_widget_set_no_show_all(w.title, content.title.empty() ? TRUE : FALSE);

    w.scroller = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(w.scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(w.scroller), TRUE);
    gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(w.scroller), TRUE);
    // As the alert's message viewer: no tab stop, the first field or button comes first.
    gtk_widget_set_can_focus(w.scroller, FALSE);
    w.message = gtk_label_new(win32::toUtf8(content.message).c_str());
    addClass(w.message, "brelo-alert-message");
    gtk_label_set_line_wrap(GTK_LABEL(w.message), TRUE);
    // Long words break too, as the alert's text block wraps them.
    gtk_label_set_line_wrap_mode(GTK_LABEL(w.message), PANGO_WRAP_WORD_CHAR);
    // Unbounded, the message asks for one line, as the alert measures it before it wraps it.
    gtk_label_set_max_width_chars(GTK_LABEL(w.message), std::max(1, static_cast<int>(content.message.size())));
    gtk_label_set_xalign(GTK_LABEL(w.message), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(w.message), 0.0f);
    gtk_container_add(GTK_CONTAINER(w.scroller), w.message);
    gtk_box_pack_start(GTK_BOX(w.root), w.scroller, TRUE, TRUE, 0);

    w.fields = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(w.root), w.fields, FALSE, FALSE, 0);
    if (xamlIslands != nullptr) {
        xamlIslands->adoptIsland(island, w.window, w.fields);
    }

    w.buttonGrid = makeButtonGrid(w);
    gtk_box_pack_start(GTK_BOX(w.root), w.buttonGrid, FALSE, FALSE, 0);
    gtk_widget_set_no_show_all(w.buttonGrid, content.buttons.empty() ? TRUE : FALSE);

    std::vector<GtkWidget*> styled{w.window, w.title, w.message, w.buttonGrid};
    styled.insert(styled.end(), w.buttons.begin(), w.buttons.end());
    for (GtkWidget* widget : styled) {
        gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(w.style),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    for (GtkWidget* button : w.buttons) {
        if (GtkWidget* label = gtk_bin_get_child(GTK_BIN(button))) {
            gtk_style_context_add_provider(gtk_widget_get_style_context(label), GTK_STYLE_PROVIDER(w.style),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        }
    }
    gtk_widget_show_all(w.root);
    islands[island] = std::move(widgets);
}

void GtkAlertIslandPresenter::destroy(HWND island) {
    auto found = islands.find(island);
    if (found == islands.end()) {
        return;
    }
    std::unique_ptr<Widgets> widgets = std::move(found->second);
    islands.erase(found);
    if (xamlIslands != nullptr) {
        xamlIslands->releaseAdoptedIsland(island);
    }
    gtk_widget_destroy(widgets->window);
    g_object_unref(widgets->style);
}

void GtkAlertIslandPresenter::setVisible(HWND island, bool visible) {
    Widgets* w = find(island);
    if (w == nullptr) {
        return;
    }
    w->visible = visible;
    if (visible) {
        place(island, w->bounds);
        gtk_widget_show(w->window);
    } else {
        gtk_widget_hide(w->window);
    }
}

void GtkAlertIslandPresenter::place(HWND island, const RECT& bounds) {
    Widgets* w = find(island);
    if (w == nullptr) {
        return;
    }
    w->bounds = bounds;
    int originX = 0;
    int originY = 0;
    GdkDisplay* display = gdk_display_get_default();
    const unsigned long holderId = getNativeWindowId(w->holder);
    if (GdkWindow* holder =
            holderId != 0 ? gdk_x11_window_lookup_for_display(GDK_X11_DISPLAY(display), holderId) : nullptr) {
        gdk_window_get_origin(holder, &originX, &originY);
    }
    const int width = std::max<int>(1, bounds.right - bounds.left);
    const int height = std::max<int>(1, bounds.bottom - bounds.top);
    gtk_widget_set_size_request(w->window, width, height);
    gtk_window_resize(GTK_WINDOW(w->window), width, height);
    gtk_window_move(GTK_WINDOW(w->window), originX + bounds.left, originY + bounds.top);
}

void GtkAlertIslandPresenter::raise(HWND island) {
    Widgets* w = find(island);
    if (w != nullptr && gtk_widget_get_realized(w->window)) {
        gdk_window_raise(gtk_widget_get_window(w->window));
    }
}

void GtkAlertIslandPresenter::setEnabled(HWND island, bool enabled) {
    if (Widgets* w = find(island)) {
        gtk_widget_set_sensitive(w->root, enabled ? TRUE : FALSE);
    }
}

void GtkAlertIslandPresenter::setOpacity(HWND island, double opacity) {
    // The content, not the window: a toplevel's opacity needs a compositor.
    if (Widgets* w = find(island)) {
        gtk_widget_set_opacity(w->root, opacity);
    }
}

win32::AlertIslandMeasure GtkAlertIslandPresenter::measure(HWND island, float maxWidth) {
    win32::AlertIslandMeasure result;
    Widgets* w = find(island);
    if (w == nullptr) {
        return result;
    }
    // GTK's preferred sizes include each widget's margins: the root's hold the padding.
    int minimum = 0;
    int natural = 0;
    gtk_widget_get_preferred_width(w->root, &minimum, &natural);
    int width = natural + 2 * kIslandBorder;
    if (maxWidth > 0.0f) {
        width = std::max(std::min(width, static_cast<int>(maxWidth)), minimum + 2 * kIslandBorder);
    }
    const int inner = std::max(1, width - 2 * kIslandBorder - kIslandPaddingLeft - kIslandPaddingRight);
    // Summed from the rows: the scroller does not pass its message's height for a width on.
    int height = kIslandPaddingTop + kIslandPaddingBottom + 2 * kIslandBorder;
    if (!w->content.title.empty()) {
        gtk_widget_get_preferred_height_for_width(w->title, inner, &minimum, &natural);
        height += natural;
        result.titleHeight = static_cast<float>(natural - gtk_widget_get_margin_bottom(w->title));
    }
    if (!w->content.message.empty()) {
        gtk_widget_get_preferred_height_for_width(w->message, inner, &minimum, &natural);
        height += natural;
        result.messageHeight = static_cast<float>(natural);
    }
    gtk_widget_get_preferred_height_for_width(w->fields, inner, &minimum, &natural);
    height += natural;
    result.editFieldsHeight = static_cast<float>(natural);
    if (!w->buttons.empty()) {
        gtk_widget_get_preferred_height_for_width(w->buttonGrid, inner, &minimum, &natural);
        height += natural;
        result.buttonsHeight = static_cast<float>(natural - kButtonGridMargin);
    }
    result.width = static_cast<float>(width);
    result.height = static_cast<float>(height);
    return result;
}

bool GtkAlertIslandPresenter::hasFocus(HWND island) {
    Widgets* w = find(island);
    return w != nullptr && gtk_window_has_toplevel_focus(GTK_WINDOW(w->window));
}

bool GtkAlertIslandPresenter::moveFocus(HWND island, bool last) {
    Widgets* w = find(island);
    if (w == nullptr || !gtk_widget_is_sensitive(w->root)) {
        return false;
    }
    gtk_window_present(GTK_WINDOW(w->window));
    gtk_window_set_focus(GTK_WINDOW(w->window), nullptr);
    return gtk_widget_child_focus(w->root, last ? GTK_DIR_TAB_BACKWARD : GTK_DIR_TAB_FORWARD) != FALSE;
}

void GtkAlertIslandPresenter::clickButton(HWND island, size_t position) {
    Widgets* w = find(island);
    if (w != nullptr && position < w->buttons.size()) {
        gtk_button_clicked(GTK_BUTTON(w->buttons[position]));
    }
}

void GtkAlertIslandPresenter::pressKey(HWND island, UINT virtualKey) {
    Widgets* w = find(island);
    if (w == nullptr || !gtk_widget_get_realized(w->window)) {
        return;
    }
    guint keyval = 0;
    switch (virtualKey) {
        case VK_RETURN: keyval = GDK_KEY_Return; break;
        case VK_ESCAPE: keyval = GDK_KEY_Escape; break;
        case VK_TAB: keyval = GDK_KEY_Tab; break;
        default: return;
    }
    // A key event as the toolkit delivers it, through the window's own handlers.
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(w->window)));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    if (GdkDevice* keyboard = seat != nullptr ? gdk_seat_get_keyboard(seat) : nullptr) {
        gdk_event_set_device(event, keyboard);
    }
    gtk_main_do_event(event);
    gdk_event_free(event);
}

}  // namespace compat::gtk
