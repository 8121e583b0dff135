#pragma once

#include <map>
#include <memory>

#include "compat/win32/AlertIsland.h"

// Alert islands as GTK widgets: each island is an undecorated GTK window kept over its
// place in the holder window, with the title, the message in a scroller, the edit fields
// and the buttons in a row or a column, coloured as the content asks. The edit fields are
// the text boxes of the XAML island whose window the alert island is: the XAML island
// presenter shows them inside the alert's window, with the same widgets and bindings as
// any text box. Runs on the display's thread, which is the thread that made the islands.

namespace compat::gtk {

class GtkXamlIslandPresenter;

class GtkAlertIslandPresenter : public win32::AlertIslandPresenter {
public:
    // xamlIslands (borrowed, may be null: no edit fields are shown) shows the text boxes.
    explicit GtkAlertIslandPresenter(GtkXamlIslandPresenter* xamlIslands);
    ~GtkAlertIslandPresenter() override;

    void create(HWND island, HWND holder, const win32::AlertIslandContent& content,
                win32::AlertIslandListener* listener) override;
    void destroy(HWND island) override;
    void setVisible(HWND island, bool visible) override;
    void place(HWND island, const RECT& bounds) override;
    void raise(HWND island) override;
    void setEnabled(HWND island, bool enabled) override;
    void setOpacity(HWND island, double opacity) override;
    win32::AlertIslandMeasure measure(HWND island, float maxWidth) override;
    bool hasFocus(HWND island) override;
    bool moveFocus(HWND island, bool last) override;
    void clickButton(HWND island, size_t position) override;
    void pressKey(HWND island, UINT virtualKey) override;

    // Widgets of one island; defined in the source, GTK stays out of this header.
    struct Widgets;

private:
    Widgets* find(HWND island);

    GtkXamlIslandPresenter* xamlIslands;
    std::map<HWND, std::unique_ptr<Widgets>> islands;
};

}  // namespace compat::gtk
