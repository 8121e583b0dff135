#pragma once

#include <map>
#include <memory>

#include "compat/winrt/xaml/XamlIslandPresenter.h"
#include "compat/winrt/xaml/XamlNode.h"

struct _GdkWindow;
struct _GtkWidget;

// XAML islands shown with GTK widgets: each island's content becomes a popup window of
// GTK widgets (a box, a spinner, a label, a progress bar, the toolkit's own text entry)
// laid over the island's native window, shown, moved and hidden with it. A text box is a
// GtkEntry, or a GtkTextView when it accepts returns, with the input method, selection and
// clipboard GTK gives: what the user does in it reaches the text box model (and raises its
// events) and what code sets on the model reaches the widget, without echoes. On the
// display's thread.

namespace compat::gtk {

class GtkXamlIslandPresenter : public winrt::XamlIslandPresenter {
public:
    GtkXamlIslandPresenter();
    ~GtkXamlIslandPresenter() override;

    void islandCreated(HWND island) override;
    void islandContentChanged(HWND island, const winrt::XamlNode& root) override;
    void islandClosed(HWND island) override;
    // The island's native window was shown, hidden, moved or sized: the popup follows.
    void followWindow(HWND hwnd, _GdkWindow* window, bool visible);
    // Places every shown popup over its island again (a top-level window moved).
    void followAll();
    // A text box of an island over this top-level window has, or is being given, the
    // keyboard focus: the window losing it to the box is no deactivation.
    bool holdsFocusFor(_GdkWindow* topLevel) const;
    // The editing widget (GtkEntry or GtkTextView) showing the text box, or null.
    _GtkWidget* getTextBoxWidget(const winrt::XamlNode& box) const;
    // The island's content is shown inside another presenter's top-level window (an alert
    // dialog) instead of a popup of its own: its elements go into container, and where the
    // keyboard focus goes inside that window is the window's business. Before the content
    // is set; the window and the container are the caller's.
    void adoptIsland(HWND island, _GtkWidget* window, _GtkWidget* container);
    // The caller's window goes away: the island's widgets are let go, the island shows
    // nothing until it closes.
    void releaseAdoptedIsland(HWND island);

    struct Island;
    struct TextBoxWidgets;

private:
    // Lets go of the island's widgets; destroys them unless they go with their window.
    void releaseWidgets(Island& island, bool destroy);
    void updateTextBox(Island& island, const winrt::XamlNode& node, _GtkWidget* container);

    std::map<HWND, std::unique_ptr<Island>> islands;
};

}  // namespace compat::gtk
