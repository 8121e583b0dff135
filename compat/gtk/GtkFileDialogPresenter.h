#pragma once

#include "compat/win32/FileDialog.h"

// The file dialogs of the desktop through GTK's native file chooser (the desktop portal
// where one runs, GTK's own dialog otherwise), run modally on the display's thread.

namespace compat::gtk {

class GtkFileDialogPresenter : public win32::FileDialogPresenter {
public:
    bool present(const win32::FileDialogRequest& request, win32::FileDialogAnswer* answer) override;
};

}  // namespace compat::gtk
