#include "compat/win32/CommonControls.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace {

std::atomic<DWORD> injectedError{ERROR_SUCCESS};

}  // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const DWORD error = injectedError;
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return 0;
    }
    return 1;
}

namespace compat::win32 {

void setInitCommonControlsError(DWORD error) {
    injectedError = error;
}

}  // namespace compat::win32

namespace {

struct SubclassEntry {
    SUBCLASSPROC procedure;
    UINT_PTR id;
    DWORD_PTR referenceData;
};

struct SubclassChain {
    WNDPROC original = nullptr;
    std::vector<SubclassEntry> entries;  // last installed last
};

struct SubclassTable {
    std::mutex mutex;
    std::map<HWND, SubclassChain> chains;
};

SubclassTable& subclassTable() {
    static auto* table = new SubclassTable();
    return *table;
}

// The chain position of the subclass procedure running on this thread, for DefSubclassProc.
struct SubclassFrame {
    HWND window;
    size_t index;  // entries below this one are next
};
thread_local std::vector<SubclassFrame> subclassFrames;

std::atomic<DWORD> subclassError{ERROR_SUCCESS};

// Calls the procedure below position index (the window's own at 0).
LRESULT callSubclassChain(HWND hwnd, size_t index, UINT message, WPARAM wParam, LPARAM lParam) {
    SubclassEntry entry{};
    WNDPROC original = nullptr;
    bool subclassed = false;
    {
        SubclassTable& table = subclassTable();
        std::lock_guard<std::mutex> guard(table.mutex);
        auto found = table.chains.find(hwnd);
        if (found == table.chains.end()) {
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        original = found->second.original;
        index = std::min(index, found->second.entries.size());
        if (index > 0) {
            entry = found->second.entries[index - 1];
            subclassed = true;
        }
    }
    if (!subclassed) {
        return original != nullptr ? original(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
    }
    subclassFrames.push_back(SubclassFrame{hwnd, index - 1});
    struct PopFrame {
        ~PopFrame() { subclassFrames.pop_back(); }
    } pop;
    return entry.procedure(hwnd, message, wParam, lParam, entry.id, entry.referenceData);
}

LRESULT subclassedWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    size_t top;
    {
        SubclassTable& table = subclassTable();
        std::lock_guard<std::mutex> guard(table.mutex);
        auto found = table.chains.find(hwnd);
        top = found != table.chains.end() ? found->second.entries.size() : 0;
    }
    LRESULT result = callSubclassChain(hwnd, top, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SubclassTable& table = subclassTable();
        std::lock_guard<std::mutex> guard(table.mutex);
        table.chains.erase(hwnd);
    }
    return result;
}

}  // namespace

BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR subclassId, DWORD_PTR referenceData) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (procedure == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (const DWORD error = subclassError.load(); error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    bool first = false;
    {
        SubclassTable& table = subclassTable();
        std::lock_guard<std::mutex> guard(table.mutex);
        SubclassChain& chain = table.chains[hwnd];
        for (SubclassEntry& entry : chain.entries) {
            if (entry.procedure == procedure && entry.id == subclassId) {
                entry.referenceData = referenceData;
                return TRUE;
            }
        }
        first = chain.entries.empty() && chain.original == nullptr;
        chain.entries.push_back(SubclassEntry{procedure, subclassId, referenceData});
    }
    if (first) {
        auto original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclassedWindowProcedure)));
        SubclassTable& table = subclassTable();
        std::lock_guard<std::mutex> guard(table.mutex);
        table.chains[hwnd].original = original;
    }
    return TRUE;
}

BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR subclassId) {
    WNDPROC restore = nullptr;
    {
        SubclassTable& table = subclassTable();
        std::lock_guard<std::mutex> guard(table.mutex);
        auto found = table.chains.find(hwnd);
        if (found == table.chains.end()) {
            return FALSE;
        }
        auto& entries = found->second.entries;
        auto entry = std::find_if(entries.begin(), entries.end(), [&](const SubclassEntry& candidate) {
            return candidate.procedure == procedure && candidate.id == subclassId;
        });
        if (entry == entries.end()) {
            return FALSE;
        }
        entries.erase(entry);
        // The window gets its own procedure back only when no subclass procedure is running.
        if (entries.empty() && subclassFrames.empty()) {
            restore = found->second.original;
            table.chains.erase(found);
        }
    }
    if (restore != nullptr && IsWindow(hwnd)) {
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(restore));
    }
    return TRUE;
}

LRESULT DefSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    size_t index = 0;
    for (auto frame = subclassFrames.rbegin(); frame != subclassFrames.rend(); ++frame) {
        if (frame->window == hwnd) {
            index = frame->index;
            break;
        }
    }
    return callSubclassChain(hwnd, index, message, wParam, lParam);
}

namespace compat::win32 {

void setWindowSubclassError(DWORD error) {
    subclassError = error;
}

}  // namespace compat::win32
