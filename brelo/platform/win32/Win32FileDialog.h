#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "compat/win32/FileDialog.h"

namespace brelo {

// One modal use of the desktop's dialog for choosing a file: the caller fills in the
// filters, the initial filter and the client GUID, calls show, and reads the chosen path
// and filter. Built on the stack for one use.
class Win32FileDialog : public Object {
public:
    static constexpr uint64_t kPrepareErrorCode = 0x0001001000000000ULL;
    static constexpr uint64_t kShowErrorCode = 0x0001000200000000ULL;

    struct Filter {
        String name;
        // Wildcard patterns separated by ';'.
        String spec;
    };

    Win32FileDialog() = default;
    Win32FileDialog(const Win32FileDialog&) = delete;
    Win32FileDialog& operator=(const Win32FileDialog&) = delete;
    ~Win32FileDialog() override = default;

    // The platform dialog, owned by the caller.
    virtual IFileDialog* createDialog() = 0;
    virtual FILEOPENDIALOGOPTIONS getDialogOptions(FILEOPENDIALOGOPTIONS current) { return current; }
    virtual void applyClientGuid(IFileDialog* dialog);
    virtual void applyOptions(IFileDialog* dialog);
    virtual void applyFilters(IFileDialog* dialog);
    // True when a file was chosen; false when cancelled. Other failures throw Exception.
    virtual bool show(HWND owner);

    // All zero: none.
    GUID clientGuid{};
    std::vector<Filter> filters;
    // Zero-based; outside the filters leaves the dialog's own choice.
    int filterIndex = 0;
    String resultPath;
    int resultFilterIndex = 0;
};

}  // namespace brelo
