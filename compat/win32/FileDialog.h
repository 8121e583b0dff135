#pragma once

#include <string>
#include <utility>
#include <vector>

#include "compat/win32/Com.h"
#include "compat/win32/Types.h"

// The common item dialogs for opening and saving a file. The dialog object keeps what the
// caller sets; Show hands it to the presenter of the desktop (the toolkit's file chooser)
// or, without one, answers with the next answer that tests queued.

using FILEOPENDIALOGOPTIONS = DWORD;
constexpr FILEOPENDIALOGOPTIONS FOS_OVERWRITEPROMPT = 0x2;
constexpr FILEOPENDIALOGOPTIONS FOS_NOCHANGEDIR = 0x8;
constexpr FILEOPENDIALOGOPTIONS FOS_FORCEFILESYSTEM = 0x40;
constexpr FILEOPENDIALOGOPTIONS FOS_PATHMUSTEXIST = 0x800;
constexpr FILEOPENDIALOGOPTIONS FOS_FILEMUSTEXIST = 0x1000;
constexpr FILEOPENDIALOGOPTIONS FOS_NOREADONLYRETURN = 0x8000;

constexpr DWORD SIGDN_FILESYSPATH = 0x80058000;
constexpr DWORD ERROR_CANCELLED = 1223;

constexpr CLSID CLSID_FileOpenDialog = {0xDC1C5A9C, 0xE88A, 0x4DDE, {0xA5, 0xA1, 0x60, 0xF8, 0x2A, 0x20, 0xAE, 0xF7}};
constexpr CLSID CLSID_FileSaveDialog = {0xC0B4E2F3, 0xBA21, 0x4773, {0x8D, 0xBA, 0x33, 0x5E, 0xC9, 0x46, 0xEB, 0x8B}};
constexpr IID IID_IFileDialog = {0x42F85136, 0xDB7E, 0x439C, {0x85, 0xF1, 0xE4, 0x07, 0x5D, 0x13, 0x5F, 0xC8}};
constexpr IID IID_IShellItem = {0x43826D1E, 0xE718, 0x42EE, {0xBC, 0x55, 0xA1, 0xE2, 0x61, 0xC3, 0x7B, 0xFE}};

struct COMDLG_FILTERSPEC {
    const char16_t* pszName;
    const char16_t* pszSpec;
};

class IShellItem : public IUnknown {
public:
    // The name is task memory for the caller to free with CoTaskMemFree.
    virtual HRESULT GetDisplayName(DWORD kind, char16_t** name) = 0;
};

class IFileDialog : public IUnknown {
public:
    // S_OK when a file was chosen; HRESULT_FROM_WIN32(ERROR_CANCELLED) when cancelled.
    virtual HRESULT Show(HWND owner) = 0;
    virtual HRESULT SetFileTypes(UINT count, const COMDLG_FILTERSPEC* filters) = 0;
    // One-based.
    virtual HRESULT SetFileTypeIndex(UINT index) = 0;
    virtual HRESULT GetFileTypeIndex(UINT* index) = 0;
    virtual HRESULT SetOptions(FILEOPENDIALOGOPTIONS options) = 0;
    virtual HRESULT GetOptions(FILEOPENDIALOGOPTIONS* options) = 0;
    virtual HRESULT SetFileName(const char16_t* name) = 0;
    virtual HRESULT SetDefaultExtension(const char16_t* extension) = 0;
    virtual HRESULT SetClientGuid(const GUID& guid) = 0;
    virtual HRESULT GetResult(IShellItem** item) = 0;
};

namespace compat::win32 {

// What one Show asks of the desktop.
struct FileDialogRequest {
    bool save = false;
    HWND owner = nullptr;
    FILEOPENDIALOGOPTIONS options = 0;
    // (name, patterns separated by ';') in display order.
    std::vector<std::pair<std::u16string, std::u16string>> filters;
    // One-based; 0 leaves the choice to the dialog.
    UINT typeIndex = 0;
    std::u16string fileName;
    std::u16string defaultExtension;
    // The folder of the last file chosen by a dialog of the same client GUID; empty for none.
    std::u16string folder;
};

struct FileDialogAnswer {
    bool chosen = false;
    std::u16string path;
    // One-based; 0 when the desktop does not tell.
    UINT typeIndex = 0;
};

class FileDialogPresenter {
public:
    virtual ~FileDialogPresenter() = default;
    // Runs the dialog modally on the calling thread; false when it could not be shown.
    virtual bool present(const FileDialogRequest& request, FileDialogAnswer* answer) = 0;
};

// Null returns to the queued answers. The presenter is borrowed.
void setFileDialogPresenter(FileDialogPresenter* presenter);
// Answers for Show without a presenter, used in order; with none left Show cancels.
// filterIndex is zero-based, as callers count.
void queueFileDialogResult(const std::u16string& path, int filterIndex);
void queueFileDialogCancel();
void clearFileDialogAnswers();
// The request of the last Show, for tests.
FileDialogRequest getLastFileDialogRequest();

HRESULT createFileDialog(bool save, const IID& iid, void** object);

}  // namespace compat::win32
