#include "compat/winrt/datatransfer/DataTransferManagerInterop.h"

#include <mutex>
#include <vector>

#include "compat/win32/Com.h"
#include "compat/win32/Error.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"
#include "compat/winrt/datatransfer/SharePresenter.h"
#include "compat/winrt/datatransfer/ShareSheet.h"

namespace winrt::Windows::ApplicationModel::DataTransfer {

using namespace sharesheet;

HRESULT DataTransferManagerInterop::GetForWindow(HWND window, DataTransferManager* manager) {
    if (manager == nullptr) {
        return E_POINTER;
    }
    if (!IsWindow(window)) {
        return E_INVALIDARG;
    }
    std::lock_guard<std::mutex> guard(transferMutex());
    auto& state = registry().managers[window];
    if (state == nullptr) {
        state = std::make_shared<DataTransferManager::State>();
        state->window = window;
    }
    *manager = DataTransferManager(state);
    return S_OK;
}

HRESULT DataTransferManagerInterop::ShowShareUIForWindow(HWND window) {
    DataTransferManager manager;
    HRESULT got = GetForWindow(window, &manager);
    if (got < 0) {
        return got;
    }
    {
        std::lock_guard<std::mutex> guard(transferMutex());
        if (!registry().classRegistered) {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof(windowClass);
            windowClass.lpfnWndProc = sheetProcedure;
            windowClass.lpszClassName = compat::winrt::kShareSheetClassName;
            registry().classRegistered = RegisterClassExW(&windowClass) != 0;
        }
    }
    // One sheet per window: a new one replaces a sheet still open, which answers nothing.
    std::vector<HWND> replaced;
    {
        std::lock_guard<std::mutex> guard(transferMutex());
        for (const auto& [open, sheet] : registry().sheets) {
            if (sheet->owner == window) {
                replaced.push_back(open);
            }
        }
    }
    for (HWND open : replaced) {
        DestroyWindow(open);
    }
    HWND sheetWindow = CreateWindowExW(0, compat::winrt::kShareSheetClassName, u"Share", WS_POPUP, 0, 0, 1, 1, nullptr,
                                       nullptr, nullptr, nullptr);
    if (sheetWindow == nullptr) {
        return HRESULT_FROM_WIN32(GetLastError());
    }
    auto sheet = std::make_shared<Sheet>();
    sheet->window = sheetWindow;
    sheet->owner = window;
    sheet->manager = manager;
    {
        std::lock_guard<std::mutex> guard(transferMutex());
        registry().sheets[sheetWindow] = sheet;
    }
    PostMessageW(sheetWindow, kAskApplication, 0, 0);
    return S_OK;
}

}  // namespace winrt::Windows::ApplicationModel::DataTransfer
