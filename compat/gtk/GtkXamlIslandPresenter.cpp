#include "compat/gtk/GtkXamlIslandPresenter.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "compat/win32/Utf.h"

namespace compat::gtk {

namespace {

// Rings and bars take the desktop's accent colour, as the runtime's controls do; the
// panel's and the text's colours come from the elements.
constexpr const char* kIslandStyle =
    "window.brelo-island spinner { color: #0078d7; } window.brelo-island progressbar progress { "
    "background-color: #0078d7; border-color: #0078d7; }";

int units(double value) {
    return std::isfinite(value) ? static_cast<int>(std::lround(value)) : 0;
}

void setMargin(GtkWidget* widget, const ::winrt::Windows::UI::Xaml::Thickness& margin) {
    gtk_widget_set_margin_start(widget, units(margin.Left));
    gtk_widget_set_margin_top(widget, units(margin.Top));
    gtk_widget_set_margin_end(widget, units(margin.Right));
    gtk_widget_set_margin_bottom(widget, units(margin.Bottom));
}

void setColour(GtkWidget* widget, const char* property, const ::winrt::Windows::UI::Color& color) {
    GtkStyleContext* context = gtk_widget_get_style_context(widget);
    auto* provider = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget), "brelo-css"));
    if (provider == nullptr) {
        provider = gtk_css_provider_new();
        gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(provider),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_set_data_full(G_OBJECT(widget), "brelo-css", provider, g_object_unref);
    }
    std::string css = std::string("* { ") + property + ": rgba(" + std::to_string(color.R) + "," +
                      std::to_string(color.G) + "," + std::to_string(color.B) + "," +
                      std::to_string(color.A / 255.0) + "); }";
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
}

GtkWidget* makeWidget(const winrt::XamlNode& node) {
    switch (node.kind) {
        case winrt::XamlKind::StackPanel:
            return gtk_box_new(node.orientation == ::winrt::Windows::UI::Xaml::Controls::Orientation::Vertical
                                   ? GTK_ORIENTATION_VERTICAL
                                   : GTK_ORIENTATION_HORIZONTAL,
                               0);
        case winrt::XamlKind::ProgressRing:
            return gtk_spinner_new();
        case winrt::XamlKind::TextBlock: {
            GtkWidget* label = gtk_label_new(nullptr);
            gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
            gtk_label_set_single_line_mode(GTK_LABEL(label), TRUE);
            return label;
        }
        case winrt::XamlKind::ProgressBar:
            return gtk_progress_bar_new();
        case winrt::XamlKind::Grid:
        case winrt::XamlKind::Border:
        case winrt::XamlKind::ScrollViewer:
            return gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        case winrt::XamlKind::TextBox:
            return gtk_entry_new();
    }
    return nullptr;
}

}  // namespace

struct GtkXamlIslandPresenter::Island {
    GtkWidget* popup = nullptr;
    std::map<const winrt::XamlNode*, GtkWidget*> widgets;
    bool visible = false;
    GdkWindow* window = nullptr;
};

GtkXamlIslandPresenter::GtkXamlIslandPresenter() = default;

GtkXamlIslandPresenter::~GtkXamlIslandPresenter() {
    for (auto& entry : islands) {
        gtk_widget_destroy(entry.second->popup);
    }
}

void GtkXamlIslandPresenter::islandCreated(HWND island) {
    auto created = std::make_unique<Island>();
    created->popup = gtk_window_new(GTK_WINDOW_POPUP);
    gtk_style_context_add_class(gtk_widget_get_style_context(created->popup), "brelo-island");
    static GtkCssProvider* provider = [] {
        GtkCssProvider* created = gtk_css_provider_new();
        gtk_css_provider_load_from_data(created, kIslandStyle, -1, nullptr);
        gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(created),
                                                  GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        return created;
    }();
    (void)provider;
    islands[island] = std::move(created);
}

void GtkXamlIslandPresenter::islandContentChanged(HWND hwnd, const winrt::XamlNode& root) {
    auto found = islands.find(hwnd);
    if (found == islands.end()) {
        return;
    }
    Island& island = *found->second;
    // Builds what is missing, then carries every property over.
    auto update = [&](auto& self, const winrt::XamlNode& node, GtkWidget* container) -> void {
        GtkWidget*& widget = island.widgets[&node];
        if (widget == nullptr) {
            widget = makeWidget(node);
            gtk_container_add(GTK_CONTAINER(container), widget);
        }
        bool visible = node.visibility == ::winrt::Windows::UI::Xaml::Visibility::Visible;
        gtk_widget_set_visible(widget, visible);
        setMargin(widget, node.margin);
        int width = std::isnan(node.width) ? -1 : units(node.width);
        int height = std::isnan(node.height) ? -1 : units(node.height);
        gtk_widget_set_size_request(widget, width, height);
        switch (node.kind) {
            case winrt::XamlKind::StackPanel:
                gtk_container_set_border_width(GTK_CONTAINER(widget), 0);
                gtk_widget_set_margin_start(widget, units(node.margin.Left + node.padding.Left));
                gtk_widget_set_margin_top(widget, units(node.margin.Top + node.padding.Top));
                gtk_widget_set_margin_end(widget, units(node.margin.Right + node.padding.Right));
                gtk_widget_set_margin_bottom(widget, units(node.margin.Bottom + node.padding.Bottom));
                setColour(island.popup, "background-color", node.background);
                for (const std::shared_ptr<winrt::XamlNode>& child : node.children) {
                    self(self, *child, widget);
                }
                break;
            case winrt::XamlKind::ProgressRing:
                if (node.isActive) {
                    gtk_spinner_start(GTK_SPINNER(widget));
                } else {
                    gtk_spinner_stop(GTK_SPINNER(widget));
                }
                break;
            case winrt::XamlKind::TextBlock: {
                gtk_label_set_text(GTK_LABEL(widget), win32::toUtf8(node.text).c_str());
                if (std::isfinite(node.maxWidth) && node.fontSize > 0.0) {
                    gtk_label_set_max_width_chars(
                        GTK_LABEL(widget),
                        static_cast<int>(node.maxWidth / (node.fontSize * winrt::kCharacterWidthShare)));
                }
                setColour(widget, "color", node.foreground);
                break;
            }
            case winrt::XamlKind::ProgressBar: {
                double range = node.maximum - node.minimum;
                double fraction = range > 0.0 ? (node.value - node.minimum) / range : 0.0;
                gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(widget), std::clamp(fraction, 0.0, 1.0));
                break;
            }
            case winrt::XamlKind::Grid:
            case winrt::XamlKind::Border:
                for (const std::shared_ptr<winrt::XamlNode>& child : node.children) {
                    self(self, *child, widget);
                }
                break;
            case winrt::XamlKind::ScrollViewer:
            case winrt::XamlKind::TextBox:
                break;
        }
    };
    update(update, root, island.popup);
}

void GtkXamlIslandPresenter::islandClosed(HWND hwnd) {
    auto found = islands.find(hwnd);
    if (found == islands.end()) {
        return;
    }
    gtk_widget_destroy(found->second->popup);
    islands.erase(found);
}

void GtkXamlIslandPresenter::followWindow(HWND hwnd, GdkWindow* window, bool visible) {
    auto found = islands.find(hwnd);
    if (found == islands.end()) {
        return;
    }
    Island& island = *found->second;
    island.window = window;
    if (!visible || window == nullptr) {
        gtk_widget_hide(island.popup);
        island.visible = false;
        return;
    }
    int x = 0;
    int y = 0;
    gdk_window_get_origin(window, &x, &y);
    gtk_window_move(GTK_WINDOW(island.popup), x, y);
    gtk_window_resize(GTK_WINDOW(island.popup), std::max(1, gdk_window_get_width(window)),
                      std::max(1, gdk_window_get_height(window)));
    if (!island.visible) {
        gtk_widget_show(island.popup);
        island.visible = true;
    }
}

void GtkXamlIslandPresenter::followAll() {
    for (auto& entry : islands) {
        if (entry.second->visible) {
            followWindow(entry.first, entry.second->window, true);
        }
    }
}

}  // namespace compat::gtk
