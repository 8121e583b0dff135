#pragma once

#include "compat/win32/Types.h"
#include "compat/winrt/datatransfer/DataTransferManager.h"

namespace winrt::Windows::ApplicationModel::DataTransfer {

// The interop entry points, keyed by window.
struct DataTransferManagerInterop {
    static HRESULT GetForWindow(HWND window, DataTransferManager* manager);
    // Opens the sheet for the window; its events follow later on the calling thread.
    static HRESULT ShowShareUIForWindow(HWND window);
};

}  // namespace winrt::Windows::ApplicationModel::DataTransfer
