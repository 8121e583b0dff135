#include "compat/gtk/GtkXamlIslandPresenter.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "compat/win32/Utf.h"
#include "compat/winrt/xaml/TextBox.h"
#include "compat/winrt/xaml/TextBoxInput.h"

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

// The element's own style: one provider per widget, replaced whole on each change.
void setStyle(GtkWidget* widget, const std::string& declarations) {
    GtkStyleContext* context = gtk_widget_get_style_context(widget);
    auto* provider = static_cast<GtkCssProvider*>(g_object_get_data(G_OBJECT(widget), "brelo-css"));
    if (provider == nullptr) {
        provider = gtk_css_provider_new();
        gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(provider),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_set_data_full(G_OBJECT(widget), "brelo-css", provider, g_object_unref);
    }
    std::string css = "* { " + declarations + " }";
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
}

std::string cssColour(const ::winrt::Windows::UI::Color& color) {
    return "rgba(" + std::to_string(color.R) + "," + std::to_string(color.G) + "," + std::to_string(color.B) + "," +
           std::to_string(color.A / 255.0) + ")";
}

void setColour(GtkWidget* widget, const char* property, const ::winrt::Windows::UI::Color& color) {
    setStyle(widget, std::string(property) + ": " + cssColour(color) + ";");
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
        case winrt::XamlKind::PropertyValue:
            break;
    }
    return nullptr;
}

}  // namespace

struct GtkXamlIslandPresenter::TextBoxWidgets {
    std::weak_ptr<winrt::XamlNode> node;
    GtkXamlIslandPresenter::Island* island = nullptr;
    // What sits in the container: the entry, or the scrolled window of the text view.
    GtkWidget* outer = nullptr;
    GtkWidget* editor = nullptr;
    bool multiline = false;
    GtkCssProvider* style = nullptr;
    std::string css;
    // While the presenter writes the widget, its signals are no user's doing.
    int updating = 0;
    // While a user's change runs through the model; the widget is brought in line after.
    int userEdit = 0;
    guint syncSource = 0;
    guint preeditEndSource = 0;
};

struct GtkXamlIslandPresenter::Island {
    HWND hwnd = nullptr;
    GtkWidget* popup = nullptr;
    std::map<const winrt::XamlNode*, GtkWidget*> widgets;
    std::map<const winrt::XamlNode*, std::unique_ptr<TextBoxWidgets>> textBoxes;
    bool visible = false;
    GdkWindow* window = nullptr;
    // The presenter gave the popup the keyboard focus; its focus-in has not come yet.
    bool focusHandoff = false;
    // Shown in another presenter's window: popup is that window (not ours), the content
    // goes into contentParent. Both null once that window went away.
    bool adopted = false;
    GtkWidget* contentParent = nullptr;
};

namespace {

using TextBoxWidgets = GtkXamlIslandPresenter::TextBoxWidgets;
using ::winrt::Windows::System::VirtualKey;

// Code points (GTK's offsets) and UTF-16 units (the model's) over one text.
int unitsOfCodePoints(const std::u16string& text, int codePoints) {
    size_t units = 0;
    for (int i = 0; i < codePoints && units < text.size(); ++i) {
        bool pair = units + 1 < text.size() && text[units] >= 0xD800 && text[units] <= 0xDBFF &&
                    text[units + 1] >= 0xDC00 && text[units + 1] <= 0xDFFF;
        units += pair ? 2 : 1;
    }
    return static_cast<int>(units);
}

int codePointsOfUnits(const std::u16string& text, int units) {
    int codePoints = 0;
    for (int i = 0; i < units && i < static_cast<int>(text.size()); ++i) {
        if (text[static_cast<size_t>(i)] < 0xDC00 || text[static_cast<size_t>(i)] > 0xDFFF) {
            ++codePoints;
        }
    }
    return codePoints;
}

// The text box keeps carriage returns as line separators, GTK line feeds.
std::u16string modelText(std::string_view widgetText) {
    std::u16string text = win32::fromUtf8(widgetText);
    std::replace(text.begin(), text.end(), u'\n', u'\r');
    return text;
}

std::string widgetTextOf(const std::u16string& model) {
    std::u16string text = model;
    std::replace(text.begin(), text.end(), u'\r', u'\n');
    return win32::toUtf8(text);
}

std::u16string readWidgetText(const TextBoxWidgets& box) {
    if (!box.multiline) {
        return modelText(gtk_entry_get_text(GTK_ENTRY(box.editor)));
    }
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(box.editor));
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    std::u16string result = modelText(text);
    g_free(text);
    return result;
}

void writeWidgetText(TextBoxWidgets& box, const std::u16string& text) {
    ++box.updating;
    std::string utf8 = widgetTextOf(text);
    if (box.multiline) {
        gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(box.editor)), utf8.c_str(), -1);
    } else {
        gtk_entry_set_text(GTK_ENTRY(box.editor), utf8.c_str());
    }
    --box.updating;
}

// The widget's selection in code points: (start, end).
std::pair<int, int> readWidgetSelection(const TextBoxWidgets& box) {
    if (!box.multiline) {
        int start = 0;
        int end = 0;
        if (!gtk_editable_get_selection_bounds(GTK_EDITABLE(box.editor), &start, &end)) {
            start = end = gtk_editable_get_position(GTK_EDITABLE(box.editor));
        }
        return {std::min(start, end), std::max(start, end)};
    }
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(box.editor));
    GtkTextIter insert;
    GtkTextIter bound;
    gtk_text_buffer_get_iter_at_mark(buffer, &insert, gtk_text_buffer_get_insert(buffer));
    gtk_text_buffer_get_iter_at_mark(buffer, &bound, gtk_text_buffer_get_selection_bound(buffer));
    int a = gtk_text_iter_get_offset(&insert);
    int b = gtk_text_iter_get_offset(&bound);
    return {std::min(a, b), std::max(a, b)};
}

void writeWidgetSelection(TextBoxWidgets& box, int start, int end) {
    ++box.updating;
    if (box.multiline) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(box.editor));
        GtkTextIter from;
        GtkTextIter to;
        gtk_text_buffer_get_iter_at_offset(buffer, &from, start);
        gtk_text_buffer_get_iter_at_offset(buffer, &to, end);
        gtk_text_buffer_select_range(buffer, &to, &from);
    } else {
        gtk_editable_select_region(GTK_EDITABLE(box.editor), start, end);
    }
    --box.updating;
}

// The model's text and selection go into the widget where they differ from it. Not while
// a composition runs: the model's text then holds the preedit, which GTK shows apart.
void syncWidgetFromModel(TextBoxWidgets& box, const winrt::XamlNode& node) {
    if (node.composing) {
        return;
    }
    if (readWidgetText(box) != node.text) {
        writeWidgetText(box, node.text);
    }
    int start = codePointsOfUnits(node.text, node.selectionStart);
    int end = codePointsOfUnits(node.text, node.selectionStart + node.selectionLength);
    if (readWidgetSelection(box) != std::make_pair(start, end)) {
        writeWidgetSelection(box, start, end);
    }
}

void scheduleSync(TextBoxWidgets& box) {
    if (box.syncSource != 0) {
        return;
    }
    // At the default priority: an idle callback would wait behind sources that stay ready.
    box.syncSource = g_timeout_add_full(
        G_PRIORITY_DEFAULT, 0,
        [](gpointer data) {
            auto* target = static_cast<TextBoxWidgets*>(data);
            target->syncSource = 0;
            if (std::shared_ptr<winrt::XamlNode> node = target->node.lock()) {
                syncWidgetFromModel(*target, *node);
            }
            return gboolean(G_SOURCE_REMOVE);
        },
        &box, nullptr);
}

// The change between two texts as one replacement: (start, removed length, inserted).
struct TextDifference {
    int32_t start;
    int32_t removed;
    std::u16string inserted;
};

TextDifference difference(const std::u16string& before, const std::u16string& after) {
    size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    return TextDifference{static_cast<int32_t>(prefix), static_cast<int32_t>(before.size() - prefix - suffix),
                          after.substr(prefix, after.size() - prefix - suffix)};
}

void onWidgetChanged(TextBoxWidgets* box) {
    std::shared_ptr<winrt::XamlNode> node = box->node.lock();
    if (box->updating > 0 || !node) {
        return;
    }
    std::u16string text = readWidgetText(*box);
    ++box->userEdit;
    if (node->composing) {
        // The input method committed: the widget holds the result, the model the preedit.
        std::u16string base = node->text;
        base.erase(static_cast<size_t>(node->compositionStart), static_cast<size_t>(node->compositionLength));
        TextDifference change = difference(base, text);
        if (change.removed == 0 && change.start == node->compositionStart) {
            winrt::commitComposition(*node, change.inserted);
        } else {
            winrt::cancelComposition(*node);
            TextDifference rest = difference(node->text, text);
            winrt::replaceText(*node, rest.start, rest.removed, rest.inserted);
        }
    } else if (text != node->text) {
        TextDifference change = difference(node->text, text);
        winrt::replaceText(*node, change.start, change.removed, change.inserted);
    }
    --box->userEdit;
    // A refused or altered change goes back into the widget at once, before more input
    // lands on the text the model did not take.
    if (!node->composing && readWidgetText(*box) != node->text) {
        syncWidgetFromModel(*box, *node);
    }
    scheduleSync(*box);
}

void onWidgetSelectionMoved(TextBoxWidgets* box) {
    std::shared_ptr<winrt::XamlNode> node = box->node.lock();
    if (box->updating > 0 || box->userEdit > 0 || !node || node->composing) {
        return;
    }
    std::u16string text = readWidgetText(*box);
    if (text != node->text) {
        // The text changes too; its change carries the caret.
        return;
    }
    auto [start, end] = readWidgetSelection(*box);
    int32_t unitStart = unitsOfCodePoints(text, start);
    int32_t unitLength = unitsOfCodePoints(text, end) - unitStart;
    if (unitStart != node->selectionStart || unitLength != node->selectionLength) {
        ++box->userEdit;
        winrt::selectText(*node, unitStart, unitLength);
        --box->userEdit;
        scheduleSync(*box);
    }
}

void onPreeditChanged(GtkWidget*, const gchar* preedit, gpointer data) {
    auto* box = static_cast<TextBoxWidgets*>(data);
    std::shared_ptr<winrt::XamlNode> node = box->node.lock();
    if (!node) {
        return;
    }
    std::u16string text = win32::fromUtf8(preedit != nullptr ? preedit : "");
    ++box->userEdit;
    if (!text.empty()) {
        if (box->preeditEndSource != 0) {
            g_source_remove(box->preeditEndSource);
            box->preeditEndSource = 0;
        }
        winrt::updateComposition(*node, text);
    } else if (node->composing && box->preeditEndSource == 0) {
        // An empty preedit ends the composition: a commit, when one follows at once, takes
        // the result in; otherwise it was cancelled.
        box->preeditEndSource = g_timeout_add(
            0,
            [](gpointer data) {
                auto* target = static_cast<TextBoxWidgets*>(data);
                target->preeditEndSource = 0;
                if (std::shared_ptr<winrt::XamlNode> node = target->node.lock(); node && node->composing) {
                    winrt::cancelComposition(*node);
                    scheduleSync(*target);
                }
                return gboolean(G_SOURCE_REMOVE);
            },
            box);
    }
    --box->userEdit;
}

VirtualKey virtualKeyOf(guint keyval) {
    guint lower = gdk_keyval_to_lower(keyval);
    if (lower >= GDK_KEY_a && lower <= GDK_KEY_z) {
        return static_cast<VirtualKey>(static_cast<int32_t>(VirtualKey::A) + static_cast<int32_t>(lower - GDK_KEY_a));
    }
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) {
        return static_cast<VirtualKey>(static_cast<int32_t>(VirtualKey::Number0) +
                                       static_cast<int32_t>(keyval - GDK_KEY_0));
    }
    switch (keyval) {
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter: return VirtualKey::Enter;
        case GDK_KEY_Tab:
        case GDK_KEY_ISO_Left_Tab: return VirtualKey::Tab;
        case GDK_KEY_Escape: return VirtualKey::Escape;
        case GDK_KEY_BackSpace: return VirtualKey::Back;
        case GDK_KEY_Delete: return VirtualKey::Delete;
        case GDK_KEY_Left: return VirtualKey::Left;
        case GDK_KEY_Right: return VirtualKey::Right;
        case GDK_KEY_Up: return VirtualKey::Up;
        case GDK_KEY_Down: return VirtualKey::Down;
        case GDK_KEY_Home: return VirtualKey::Home;
        case GDK_KEY_End: return VirtualKey::End;
        case GDK_KEY_Page_Up: return VirtualKey::PageUp;
        case GDK_KEY_Page_Down: return VirtualKey::PageDown;
        case GDK_KEY_space: return VirtualKey::Space;
        case GDK_KEY_Shift_L:
        case GDK_KEY_Shift_R: return VirtualKey::Shift;
        case GDK_KEY_Control_L:
        case GDK_KEY_Control_R: return VirtualKey::Control;
        case GDK_KEY_Alt_L:
        case GDK_KEY_Alt_R: return VirtualKey::Menu;
        default: return static_cast<VirtualKey>(0);
    }
}

gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* box = static_cast<TextBoxWidgets*>(data);
    std::shared_ptr<winrt::XamlNode> node = box->node.lock();
    if (!node) {
        return FALSE;
    }
    VirtualKey key = virtualKeyOf(event->keyval);
    bool handled = event->type == GDK_KEY_PRESS ? winrt::raiseKeyDown(*node, key) : winrt::raiseKeyUp(*node, key);
    return handled ? TRUE : FALSE;
}

// In a window of several fields, the keyboard (Tab) moves the focus between them: the box
// whose widget takes it has it.
gboolean onEditorFocusIn(GtkWidget*, GdkEvent*, gpointer data) {
    auto* box = static_cast<TextBoxWidgets*>(data);
    std::shared_ptr<winrt::XamlNode> node = box->node.lock();
    if (node && box->island->adopted && box->updating == 0 &&
        node->focusState == ::winrt::Windows::UI::Xaml::FocusState::Unfocused) {
        winrt::clickTextBox(*node);
    }
    return FALSE;
}

gboolean onButtonPress(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* box = static_cast<TextBoxWidgets*>(data);
    std::shared_ptr<winrt::XamlNode> node = box->node.lock();
    if (!node || event->type != GDK_BUTTON_PRESS) {
        return FALSE;
    }
    if (event->button == GDK_BUTTON_SECONDARY) {
        // A handler that marks the menu handled keeps the toolkit's menu closed.
        return winrt::openContextMenu(*node) ? FALSE : TRUE;
    }
    if (node->focusState == ::winrt::Windows::UI::Xaml::FocusState::Unfocused) {
        winrt::clickTextBox(*node);
    }
    return FALSE;
}

void onAdjustmentChanged(GtkAdjustment*, gpointer data) {
    auto* box = static_cast<TextBoxWidgets*>(data);
    std::shared_ptr<winrt::XamlNode> node = box->node.lock();
    winrt::XamlNode* viewer = node ? winrt::textBoxScrollViewer(*node) : nullptr;
    if (box->updating > 0 || viewer == nullptr || !box->multiline) {
        return;
    }
    // The model keeps the widget's scroll position as the same share of its range.
    GtkScrollable* scrollable = GTK_SCROLLABLE(box->editor);
    auto share = [](GtkAdjustment* adjustment) {
        double range = gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment);
        return range > 0.0 ? gtk_adjustment_get_value(adjustment) / range : 0.0;
    };
    double horizontal = share(gtk_scrollable_get_hadjustment(scrollable));
    double vertical = share(gtk_scrollable_get_vadjustment(scrollable));
    winrt::scrollTextBox(*node, horizontal * std::max(0.0, viewer->extentWidth - viewer->viewportWidth),
                         vertical * std::max(0.0, viewer->extentHeight - viewer->viewportHeight));
}

void pushScrollToWidget(TextBoxWidgets& box, const winrt::XamlNode& node) {
    const winrt::XamlNode* viewer = winrt::textBoxScrollViewer(node);
    if (viewer == nullptr || !box.multiline) {
        return;
    }
    auto place = [](GtkAdjustment* adjustment, double offset, double range) {
        double widgetRange = gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment);
        double share = range > 0.0 ? offset / range : 0.0;
        double value = share * std::max(0.0, widgetRange);
        if (std::abs(gtk_adjustment_get_value(adjustment) - value) >= 0.5) {
            gtk_adjustment_set_value(adjustment, value);
        }
    };
    ++box.updating;
    GtkScrollable* scrollable = GTK_SCROLLABLE(box.editor);
    place(gtk_scrollable_get_hadjustment(scrollable), viewer->horizontalOffset,
          viewer->extentWidth - viewer->viewportWidth);
    place(gtk_scrollable_get_vadjustment(scrollable), viewer->verticalOffset,
          viewer->extentHeight - viewer->viewportHeight);
    --box.updating;
}

GtkInputPurpose purposeOf(const winrt::XamlNode& node) {
    using ::winrt::Windows::UI::Xaml::Input::InputScopeNameValue;
    if (!node.inputScope || node.inputScope.Names().getItems().empty()) {
        return GTK_INPUT_PURPOSE_FREE_FORM;
    }
    switch (node.inputScope.Names().getItems().front().NameValue()) {
        case InputScopeNameValue::Number: return GTK_INPUT_PURPOSE_NUMBER;
        case InputScopeNameValue::NumericPin: return GTK_INPUT_PURPOSE_PIN;
        case InputScopeNameValue::EmailSmtpAddress: return GTK_INPUT_PURPOSE_EMAIL;
        case InputScopeNameValue::Url: return GTK_INPUT_PURPOSE_URL;
        case InputScopeNameValue::TelephoneNumber: return GTK_INPUT_PURPOSE_PHONE;
        default: return GTK_INPUT_PURPOSE_FREE_FORM;
    }
}

// The box's font, colours and padding as the widget's style; the border is the model's
// business (it is 0 where the framework hosts a box).
std::string textBoxStyle(const winrt::XamlNode& node, bool multiline) {
    using ::winrt::Windows::UI::Text::FontStyle;
    std::string font = "font-family: \"" + win32::toUtf8(node.fontFamily) + "\"; font-size: " +
                       std::to_string(units(node.fontSize)) + "px; font-weight: " +
                       std::to_string(node.fontWeight.Weight) + "; font-style: " +
                       (node.fontStyle == FontStyle::Italic    ? "italic"
                        : node.fontStyle == FontStyle::Oblique ? "oblique"
                                                               : "normal") +
                       ";";
    std::string padding = "padding: " + std::to_string(units(node.padding.Top)) + "px " +
                          std::to_string(units(node.padding.Right)) + "px " +
                          std::to_string(units(node.padding.Bottom)) + "px " +
                          std::to_string(units(node.padding.Left)) + "px;";
    std::string colours = "color: " + cssColour(node.foreground) + "; background-color: " +
                          cssColour(node.background) + "; background-image: none;";
    std::string border = "border-width: " + std::to_string(units(node.borderThickness.Top)) + "px " +
                         std::to_string(units(node.borderThickness.Right)) + "px " +
                         std::to_string(units(node.borderThickness.Bottom)) + "px " +
                         std::to_string(units(node.borderThickness.Left)) + "px; box-shadow: none; min-height: 0;";
    // The theme's rules for the entry's states are as specific as a plain element rule with
    // a state: the box's own class and the states outrank them.
    const std::string declarations = font + " " + padding + " " + colours + " " + border;
    if (multiline) {
        return "textview.brelo-text-box, textview.brelo-text-box:focus, textview.brelo-text-box:backdrop, "
               "textview.brelo-text-box:hover { " +
               declarations + " } textview.brelo-text-box text, textview.brelo-text-box text:focus, "
               "textview.brelo-text-box text:backdrop { " +
               colours + " }";
    }
    return "entry.brelo-text-box, entry.brelo-text-box:focus, entry.brelo-text-box:backdrop, "
           "entry.brelo-text-box:hover { " +
           declarations + " }";
}

}  // namespace

GtkXamlIslandPresenter::GtkXamlIslandPresenter() = default;

namespace {

// The widget may outlive this (it goes with its window): its signals stop reaching it.
void releaseTextBox(TextBoxWidgets& box) {
    if (box.editor != nullptr) {
        g_signal_handlers_disconnect_by_data(box.editor, &box);
        if (box.multiline) {
            g_signal_handlers_disconnect_by_data(gtk_text_view_get_buffer(GTK_TEXT_VIEW(box.editor)), &box);
            GtkScrollable* scrollable = GTK_SCROLLABLE(box.editor);
            g_signal_handlers_disconnect_by_data(gtk_scrollable_get_hadjustment(scrollable), &box);
            g_signal_handlers_disconnect_by_data(gtk_scrollable_get_vadjustment(scrollable), &box);
        }
    }
    if (box.syncSource != 0) {
        g_source_remove(box.syncSource);
        box.syncSource = 0;
    }
    if (box.preeditEndSource != 0) {
        g_source_remove(box.preeditEndSource);
        box.preeditEndSource = 0;
    }
    if (box.style != nullptr) {
        g_object_unref(box.style);
        box.style = nullptr;
    }
}

}  // namespace

GtkXamlIslandPresenter::~GtkXamlIslandPresenter() {
    for (auto& entry : islands) {
        releaseWidgets(*entry.second, true);
    }
}

void GtkXamlIslandPresenter::releaseWidgets(Island& island, bool destroy) {
    for (auto& textBox : island.textBoxes) {
        releaseTextBox(*textBox.second);
    }
    island.textBoxes.clear();
    if (!island.adopted) {
        if (destroy && island.popup != nullptr) {
            gtk_widget_destroy(island.popup);
        }
        island.popup = nullptr;
    } else if (destroy && island.contentParent != nullptr) {
        // Only the content's own widgets: the window and its container stay the owner's.
        GList* children = gtk_container_get_children(GTK_CONTAINER(island.contentParent));
        for (GList* child = children; child != nullptr; child = child->next) {
            auto* widget = static_cast<GtkWidget*>(child->data);
            for (const auto& shown : island.widgets) {
                if (shown.second == widget) {
                    gtk_widget_destroy(widget);
                    break;
                }
            }
        }
        g_list_free(children);
    }
    island.widgets.clear();
    if (island.adopted) {
        island.popup = nullptr;
        island.contentParent = nullptr;
    }
}

void GtkXamlIslandPresenter::adoptIsland(HWND hwnd, GtkWidget* window, GtkWidget* container) {
    auto found = islands.find(hwnd);
    if (found == islands.end()) {
        return;
    }
    Island& island = *found->second;
    releaseWidgets(island, true);
    island.adopted = true;
    island.popup = window;
    island.contentParent = container;
    island.visible = false;
}

void GtkXamlIslandPresenter::releaseAdoptedIsland(HWND hwnd) {
    auto found = islands.find(hwnd);
    if (found != islands.end() && found->second->adopted) {
        releaseWidgets(*found->second, false);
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
    created->hwnd = island;
    g_signal_connect(created->popup, "focus-in-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) {
                         static_cast<Island*>(data)->focusHandoff = false;
                         return gboolean(FALSE);
                     }),
                     created.get());
    islands[island] = std::move(created);
}

void GtkXamlIslandPresenter::islandContentChanged(HWND hwnd, const winrt::XamlNode& root) {
    auto found = islands.find(hwnd);
    if (found == islands.end()) {
        return;
    }
    Island& island = *found->second;
    GtkWidget* parent = island.adopted ? island.contentParent : island.popup;
    if (parent == nullptr) {
        return;
    }
    std::set<const winrt::XamlNode*> shown;
    // Builds what is missing, then carries every property over.
    auto update = [&](auto& self, const winrt::XamlNode& node, GtkWidget* container) -> void {
        shown.insert(&node);
        if (node.kind == winrt::XamlKind::TextBox) {
            updateTextBox(island, node, container);
            return;
        }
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
                // Padding and background lie inside the ring's size, as the runtime draws them.
                setStyle(widget, "padding: " + std::to_string(units(node.padding.Top)) + "px " +
                                     std::to_string(units(node.padding.Right)) + "px " +
                                     std::to_string(units(node.padding.Bottom)) + "px " +
                                     std::to_string(units(node.padding.Left)) + "px; background-color: " +
                                     cssColour(node.background) + ";");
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
                if (node.kind == winrt::XamlKind::Border) {
                    setColour(island.popup, "background-color", node.background);
                }
                for (const std::shared_ptr<winrt::XamlNode>& child : node.children) {
                    self(self, *child, widget);
                }
                break;
            case winrt::XamlKind::ScrollViewer:
            case winrt::XamlKind::TextBox:
            case winrt::XamlKind::PropertyValue:
                break;
        }
    };
    update(update, root, parent);
    // Elements no longer in the tree take their widgets along.
    for (auto it = island.textBoxes.begin(); it != island.textBoxes.end();) {
        if (shown.count(it->first) == 0) {
            releaseTextBox(*it->second);
            it = island.textBoxes.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<GtkWidget*> removed;
    for (auto it = island.widgets.begin(); it != island.widgets.end();) {
        if (shown.count(it->first) == 0) {
            removed.push_back(it->second);
            it = island.widgets.erase(it);
        } else {
            ++it;
        }
    }
    // A removed container takes its removed children along.
    for (GtkWidget* widget : removed) {
        bool insideRemoved = std::any_of(removed.begin(), removed.end(), [widget](GtkWidget* other) {
            return other != widget && gtk_widget_is_ancestor(widget, other);
        });
        if (!insideRemoved) {
            gtk_widget_destroy(widget);
        }
    }
}

void GtkXamlIslandPresenter::updateTextBox(Island& island, const winrt::XamlNode& node, GtkWidget* container) {
    auto& slot = island.textBoxes[&node];
    if (slot && slot->multiline != node.acceptsReturn) {
        // A box that starts or stops taking returns becomes the other widget.
        releaseTextBox(*slot);
        gtk_widget_destroy(slot->outer);
        island.widgets.erase(&node);
        slot.reset();
    }
    if (!slot) {
        slot = std::make_unique<TextBoxWidgets>();
        TextBoxWidgets& box = *slot;
        box.node = std::const_pointer_cast<winrt::XamlNode>(node.shared_from_this());
        box.island = &island;
        box.multiline = node.acceptsReturn;
        if (box.multiline) {
            box.editor = gtk_text_view_new();
            box.outer = gtk_scrolled_window_new(nullptr, nullptr);
            gtk_container_add(GTK_CONTAINER(box.outer), box.editor);
            GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(box.editor));
            g_signal_connect_swapped(buffer, "changed", G_CALLBACK(onWidgetChanged), &box);
            g_signal_connect_swapped(buffer, "mark-set", G_CALLBACK(+[](TextBoxWidgets* target, GtkTextIter*,
                                                                         GtkTextMark*) {
                                         onWidgetSelectionMoved(target);
                                     }),
                                     &box);
            GtkScrollable* scrollable = GTK_SCROLLABLE(box.editor);
            g_signal_connect(gtk_scrollable_get_hadjustment(scrollable), "value-changed",
                             G_CALLBACK(onAdjustmentChanged), &box);
            g_signal_connect(gtk_scrollable_get_vadjustment(scrollable), "value-changed",
                             G_CALLBACK(onAdjustmentChanged), &box);
        } else {
            box.editor = gtk_entry_new();
            box.outer = box.editor;
            // As narrow as the island: the entry's own minimum would widen the popup past it.
            gtk_entry_set_width_chars(GTK_ENTRY(box.editor), 0);
            g_signal_connect_swapped(box.editor, "changed", G_CALLBACK(onWidgetChanged), &box);
            g_signal_connect_swapped(box.editor, "notify::cursor-position", G_CALLBACK(onWidgetSelectionMoved), &box);
            g_signal_connect_swapped(box.editor, "notify::selection-bound", G_CALLBACK(onWidgetSelectionMoved), &box);
        }
        g_signal_connect(box.editor, "preedit-changed", G_CALLBACK(onPreeditChanged), &box);
        g_signal_connect(box.editor, "key-press-event", G_CALLBACK(onKey), &box);
        g_signal_connect(box.editor, "key-release-event", G_CALLBACK(onKey), &box);
        g_signal_connect(box.editor, "button-press-event", G_CALLBACK(onButtonPress), &box);
        g_signal_connect(box.editor, "focus-in-event", G_CALLBACK(onEditorFocusIn), &box);
        gtk_style_context_add_class(gtk_widget_get_style_context(box.editor), "brelo-text-box");
        box.style = gtk_css_provider_new();
        gtk_style_context_add_provider(gtk_widget_get_style_context(box.editor), GTK_STYLE_PROVIDER(box.style),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        gtk_container_add(GTK_CONTAINER(container), box.outer);
        gtk_widget_show_all(box.outer);
        island.widgets[&node] = box.outer;
        writeWidgetText(box, node.text);
    }
    TextBoxWidgets& box = *slot;
    using ::winrt::Windows::UI::Xaml::TextAlignment;
    using ::winrt::Windows::UI::Xaml::VerticalAlignment;
    gtk_widget_set_visible(box.outer, node.visibility == ::winrt::Windows::UI::Xaml::Visibility::Visible);
    gtk_widget_set_sensitive(box.editor, node.isEnabled ? TRUE : FALSE);
    gtk_widget_set_opacity(box.outer, std::clamp(node.opacity, 0.0, 1.0));
    setMargin(box.outer, node.margin);
    gtk_widget_set_size_request(box.outer, std::isnan(node.width) ? -1 : units(node.width),
                                std::isnan(node.height) ? -1 : units(node.height));
    gtk_widget_set_hexpand(box.outer, TRUE);
    gtk_widget_set_vexpand(box.outer, TRUE);
    gtk_widget_set_valign(box.outer, node.verticalAlignment == VerticalAlignment::Top      ? GTK_ALIGN_START
                                     : node.verticalAlignment == VerticalAlignment::Center ? GTK_ALIGN_CENTER
                                     : node.verticalAlignment == VerticalAlignment::Bottom ? GTK_ALIGN_END
                                                                                           : GTK_ALIGN_FILL);
    float xalign = node.textAlignment == TextAlignment::Center ? 0.5f
                   : node.textAlignment == TextAlignment::Right ? 1.0f
                                                                : 0.0f;
    if (box.multiline) {
        gtk_text_view_set_justification(GTK_TEXT_VIEW(box.editor), xalign == 0.5f   ? GTK_JUSTIFY_CENTER
                                                                   : xalign == 1.0f ? GTK_JUSTIFY_RIGHT
                                                                                    : GTK_JUSTIFY_LEFT);
        gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(box.editor),
                                    node.textWrapping == ::winrt::Windows::UI::Xaml::TextWrapping::NoWrap
                                        ? GTK_WRAP_NONE
                                        : GTK_WRAP_WORD_CHAR);
        gtk_text_view_set_input_purpose(GTK_TEXT_VIEW(box.editor), purposeOf(node));
    } else {
        gtk_entry_set_alignment(GTK_ENTRY(box.editor), xalign);
        gtk_entry_set_input_purpose(GTK_ENTRY(box.editor), purposeOf(node));
    }
    std::string css = textBoxStyle(node, box.multiline);
    if (css != box.css) {
        box.css = css;
        gtk_css_provider_load_from_data(box.style, css.c_str(), -1, nullptr);
    }
    if (box.userEdit > 0) {
        scheduleSync(box);
    } else {
        syncWidgetFromModel(box, node);
    }
    pushScrollToWidget(box, node);

    // The keyboard focus follows the model's: into the popup when the box has it, back to
    // the window under the island when it lost it.
    bool wanted = node.focusState != ::winrt::Windows::UI::Xaml::FocusState::Unfocused;
    bool popupFocused = gtk_window_has_toplevel_focus(GTK_WINDOW(island.popup)) || island.focusHandoff;
    if (wanted) {
        if (!gtk_widget_is_focus(box.editor)) {
            gtk_widget_grab_focus(box.editor);
        }
        if (island.visible && !popupFocused && gtk_widget_get_realized(island.popup)) {
            island.focusHandoff = true;
            gdk_window_focus(gtk_widget_get_window(island.popup), GDK_CURRENT_TIME);
        }
    } else if (popupFocused && island.window != nullptr && !island.adopted) {
        island.focusHandoff = false;
        gdk_window_focus(gdk_window_get_toplevel(island.window), GDK_CURRENT_TIME);
    }
}

void GtkXamlIslandPresenter::islandClosed(HWND hwnd) {
    auto found = islands.find(hwnd);
    if (found == islands.end()) {
        return;
    }
    releaseWidgets(*found->second, true);
    islands.erase(found);
}

void GtkXamlIslandPresenter::followWindow(HWND hwnd, GdkWindow* window, bool visible) {
    auto found = islands.find(hwnd);
    if (found == islands.end()) {
        return;
    }
    Island& island = *found->second;
    island.window = window;
    if (island.adopted) {
        // The owner of the window shows and places it.
        island.visible = visible && window != nullptr;
        return;
    }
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

namespace compat::gtk {

bool GtkXamlIslandPresenter::holdsFocusFor(GdkWindow* topLevel) const {
    for (const auto& entry : islands) {
        const Island& island = *entry.second;
        if (island.textBoxes.empty() || island.window == nullptr || island.popup == nullptr ||
            gdk_window_get_toplevel(island.window) != topLevel) {
            continue;
        }
        if (island.focusHandoff || gtk_window_has_toplevel_focus(GTK_WINDOW(island.popup))) {
            return true;
        }
    }
    return false;
}

GtkWidget* GtkXamlIslandPresenter::getTextBoxWidget(const winrt::XamlNode& box) const {
    for (const auto& entry : islands) {
        auto found = entry.second->textBoxes.find(&box);
        if (found != entry.second->textBoxes.end()) {
            return found->second->editor;
        }
    }
    return nullptr;
}

}  // namespace compat::gtk
