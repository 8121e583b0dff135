#pragma once

#include <map>
#include <memory>

#include "compat/winrt/Xaml.h"

struct _GdkWindow;
struct _GtkWidget;

// XAML islands shown with GTK widgets: each island's content becomes a popup window of
// GTK widgets (a box, a spinner, a label, a progress bar) laid over the island's native
// window, shown, moved and hidden with it. On the display's thread.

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

private:
    struct Island;

    std::map<HWND, std::unique_ptr<Island>> islands;
};

}  // namespace compat::gtk
