#include "brelo/platform/win32/Win32FileOpenDialog.h"

#include "brelo/engine/Exception.h"

namespace brelo {

IFileDialog* Win32FileOpenDialog::createDialog() {
    void* dialog = nullptr;
    HRESULT result = CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog, &dialog);
    if (result < 0) {
        throw Exception::fromWin32Error(static_cast<uint32_t>(result), kPrepareErrorCode,
                                        String(U"Failed to create the file open dialog: "));
    }
    return static_cast<IFileDialog*>(dialog);
}

}  // namespace brelo
