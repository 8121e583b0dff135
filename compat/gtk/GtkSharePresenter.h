#pragma once

#include "compat/winrt/datatransfer/SharePresenter.h"

// The share sheet on the desktop: a small GTK dialog listing the application's share targets
// and "Open the folder", which shows the shared file's folder in the desktop's file manager
// (xdg-open started with an argument vector).

namespace compat::gtk {

class GtkSharePresenter : public winrt::SharePresenter {
public:
    void present(const winrt::ShareSheetRequest& request, std::function<void(const winrt::ShareOutcome&)> answer) override;
};

}  // namespace compat::gtk
