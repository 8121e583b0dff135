#include "brelo/platform/win32/Win32FileSaveDialog.h"

#include <memory>

#include "brelo/engine/Exception.h"

namespace brelo {

namespace {

void throwIfFailed(HRESULT result, const char32_t* message) {
    if (result < 0) {
        throw Exception::fromWin32Error(static_cast<uint32_t>(result), Win32FileDialog::kPrepareErrorCode,
                                        String(message));
    }
}

}  // namespace

IFileDialog* Win32FileSaveDialog::createDialog() {
    void* created = nullptr;
    throwIfFailed(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog, &created),
                  U"Failed to create the file save dialog: ");
    auto* dialog = static_cast<IFileDialog*>(created);
    // Released when naming fails, since the caller never receives it then.
    std::unique_ptr<IFileDialog, void (*)(IFileDialog*)> guard(dialog, [](IFileDialog* d) { d->Release(); });
    if (!defaultFileName.empty()) {
        throwIfFailed(dialog->SetFileName(defaultFileName.toWString().c_str()),
                      U"Failed to set the default file name to the file dialog: ");
        size_t dot = defaultFileName.find(U'.');
        if (dot != String::npos && dot + 1 < defaultFileName.size()) {
            throwIfFailed(dialog->SetDefaultExtension(String(defaultFileName.substr(dot + 1)).toWString().c_str()),
                          U"Failed to set the default extension to the file dialog: ");
        }
    }
    return guard.release();
}

}  // namespace brelo
