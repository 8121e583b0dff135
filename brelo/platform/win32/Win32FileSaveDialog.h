#pragma once

#include "brelo/engine/String.h"
#include "brelo/platform/win32/Win32FileDialog.h"

namespace brelo {

// Chooses where to save: asks before replacing a file and refuses read-only targets.
class Win32FileSaveDialog : public Win32FileDialog {
public:
    static constexpr FILEOPENDIALOGOPTIONS kOptions =
        FOS_OVERWRITEPROMPT | FOS_NOCHANGEDIR | FOS_PATHMUSTEXIST | FOS_NOREADONLYRETURN;

    ~Win32FileSaveDialog() override = default;

    IFileDialog* createDialog() override;
    FILEOPENDIALOGOPTIONS getDialogOptions(FILEOPENDIALOGOPTIONS current) override { return kOptions; }

    // Offered in the name box; its text after the first '.' becomes the default extension.
    String defaultFileName;
};

}  // namespace brelo
