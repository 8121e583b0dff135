#pragma once

#include "compat/win32/MessageBoxPresenter.h"

// MessageBoxW as GTK's modal message dialog: the caption as its title, the text, the icon
// of the box's kind and its buttons left to right, the default one focused. Escape and the
// close button answer as on Windows: Cancel where the box has it, OK on a box with OK
// alone; otherwise the dialog stays until a button is chosen. Shown only from the display's
// thread; any other thread gets 0 and the headless answer.

namespace compat::gtk {

class GtkMessageBoxPresenter : public win32::MessageBoxPresenter {
public:
    explicit GtkMessageBoxPresenter(DWORD displayThreadId);

    int show(HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) override;

private:
    DWORD displayThreadId;
};

}  // namespace compat::gtk
