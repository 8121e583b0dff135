#include "brelo/platform/win32/Win32FileDialog.h"

#include <memory>

#include "brelo/engine/Exception.h"
#include "brelo/io/FileUtil.h"

namespace brelo {

namespace {

void throwIfFailed(HRESULT result, uint64_t code, const char32_t* message) {
    if (result < 0) {
        throw Exception::fromWin32Error(static_cast<uint32_t>(result), code, String(message));
    }
}

struct Releaser {
    void operator()(IUnknown* object) const { object->Release(); }
};

bool isZeroGuid(const GUID& guid) {
    return guid == GUID{};
}

}  // namespace

void Win32FileDialog::applyClientGuid(IFileDialog* dialog) {
    if (dialog == nullptr || isZeroGuid(clientGuid)) {
        return;
    }
    throwIfFailed(dialog->SetClientGuid(clientGuid), kPrepareErrorCode,
                  U"Failed to get the client GUID of the file dialog: ");
}

void Win32FileDialog::applyOptions(IFileDialog* dialog) {
    if (dialog == nullptr) {
        return;
    }
    FILEOPENDIALOGOPTIONS current = 0;
    throwIfFailed(dialog->GetOptions(&current), kPrepareErrorCode, U"Failed to get the option of the file dialog: ");
    FILEOPENDIALOGOPTIONS wanted = getDialogOptions(current);
    if (wanted != current) {
        throwIfFailed(dialog->SetOptions(wanted), kPrepareErrorCode, U"Failed to set the option of the file dialog: ");
    }
}

void Win32FileDialog::applyFilters(IFileDialog* dialog) {
    if (dialog == nullptr || filters.empty()) {
        return;
    }
    // The texts must outlive the calls that read the entries.
    std::vector<std::u16string> texts;
    texts.reserve(filters.size() * 2);
    for (const Filter& filter : filters) {
        texts.push_back(filter.name.toWString());
        texts.push_back(filter.spec.toWString());
    }
    std::vector<COMDLG_FILTERSPEC> entries;
    for (size_t i = 0; i < filters.size(); ++i) {
        entries.push_back(COMDLG_FILTERSPEC{texts[i * 2].c_str(), texts[i * 2 + 1].c_str()});
    }
    const auto count = static_cast<UINT>(entries.size());
    throwIfFailed(dialog->SetFileTypes(count, entries.data()), kPrepareErrorCode,
                  U"Failed to set filters of the file dialog: ");
    if (filterIndex >= 0 && static_cast<size_t>(filterIndex) < filters.size()) {
        throwIfFailed(dialog->SetFileTypeIndex(static_cast<UINT>(filterIndex) + 1), kPrepareErrorCode,
                      U"Failed to set the index of filters of the file dialog: ");
    }
}

bool Win32FileDialog::show(HWND owner) {
    resultPath = String();
    resultFilterIndex = 0;
    std::unique_ptr<IFileDialog, Releaser> dialog(createDialog());
    applyClientGuid(dialog.get());
    applyOptions(dialog.get());
    applyFilters(dialog.get());
    HRESULT shown = dialog->Show(owner);
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
        return false;
    }
    if (shown != S_OK) {
        throwIfFailed(shown < 0 ? shown : E_FAIL, kShowErrorCode, U"Failed to open the file dialog: ");
    }
    IShellItem* chosen = nullptr;
    throwIfFailed(dialog->GetResult(&chosen), kShowErrorCode, U"Failed to get the result from the file dialog: ");
    std::unique_ptr<IShellItem, Releaser> item(chosen);
    char16_t* name = nullptr;
    throwIfFailed(item->GetDisplayName(SIGDN_FILESYSPATH, &name), kShowErrorCode,
                  U"Failed to get the path of the selected file: ");
    std::unique_ptr<char16_t, void (*)(char16_t*)> nameScope(name, [](char16_t* text) { CoTaskMemFree(text); });
    String path = FileUtil::fromPlatformPath(std::u16string(name));
    UINT typeIndex = 0;
    int chosenFilter = 0;
    if (dialog->GetFileTypeIndex(&typeIndex) >= 0 && typeIndex != 0) {
        chosenFilter = static_cast<int>(typeIndex) - 1;
    }
    resultPath = path;
    resultFilterIndex = chosenFilter;
    return true;
}

}  // namespace brelo
