#pragma once

#include "brelo/platform/win32/Win32FileDialog.h"

namespace brelo {

// Chooses an existing file on a file-system path.
class Win32FileOpenDialog : public Win32FileDialog {
public:
    static constexpr FILEOPENDIALOGOPTIONS kOptions =
        FOS_NOCHANGEDIR | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST;

    ~Win32FileOpenDialog() override = default;

    IFileDialog* createDialog() override;
    FILEOPENDIALOGOPTIONS getDialogOptions(FILEOPENDIALOGOPTIONS current) override { return kOptions; }
};

}  // namespace brelo
