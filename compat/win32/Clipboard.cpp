#include "compat/win32/Clipboard.h"

#include <cstring>
#include <map>
#include <mutex>

#include "compat/win32/Error.h"
#include "compat/win32/Thread.h"

namespace {

constexpr UINT kFirstRegisteredFormat = 0xC000;

char16_t foldCase(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

std::u16string foldedName(const std::u16string& name) {
    std::u16string folded = name;
    for (char16_t& unit : folded) {
        unit = foldCase(unit);
    }
    return folded;
}

struct ClipboardState {
    std::mutex mutex;
    std::map<std::u16string, UINT> formatIds;  // by folded name
    std::map<UINT, std::u16string> formatNames;
    DWORD openerThread = 0;
    HWND owner = nullptr;
    bool emptiedByOpener = false;
    bool changedWhileOpen = false;
    // The process's own content; false once another application took the clipboard.
    bool ownContent = true;
    std::map<UINT, HGLOBAL> data;
    // Blocks read from another application during this opening, freed when it closes.
    std::map<UINT, HGLOBAL> foreignData;
    compat::win32::ClipboardBackend* backend = nullptr;
};

ClipboardState& state() {
    static auto* clipboard = new ClipboardState();
    return *clipboard;
}

bool isOpenedByCaller(const ClipboardState& clipboard) {
    return clipboard.openerThread != 0 && clipboard.openerThread == GetCurrentThreadId();
}

void freeAll(std::map<UINT, HGLOBAL>& blocks) {
    for (auto& entry : blocks) {
        GlobalFree(entry.second);
    }
    blocks.clear();
}

std::vector<uint8_t> copyBlock(HGLOBAL block) {
    std::vector<uint8_t> bytes(GlobalSize(block));
    if (!bytes.empty()) {
        void* address = GlobalLock(block);
        if (address != nullptr) {
            std::memcpy(bytes.data(), address, bytes.size());
            GlobalUnlock(block);
        }
    }
    return bytes;
}

HGLOBAL blockOf(const std::vector<uint8_t>& bytes) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block != nullptr && !bytes.empty()) {
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

}  // namespace

UINT RegisterClipboardFormatW(const char16_t* name) {
    if (name == nullptr || *name == u'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    ClipboardState& clipboard = state();
    std::lock_guard<std::mutex> guard(clipboard.mutex);
    std::u16string text(name);
    auto [entry, added] = clipboard.formatIds.emplace(foldedName(text), 0);
    if (added) {
        entry->second = kFirstRegisteredFormat + static_cast<UINT>(clipboard.formatNames.size());
        clipboard.formatNames.emplace(entry->second, text);
    }
    return entry->second;
}

BOOL OpenClipboard(HWND owner) {
    ClipboardState& clipboard = state();
    std::lock_guard<std::mutex> guard(clipboard.mutex);
    if (clipboard.openerThread != 0 && !isOpenedByCaller(clipboard)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (clipboard.openerThread == 0) {
        clipboard.emptiedByOpener = false;
        clipboard.changedWhileOpen = false;
    }
    clipboard.openerThread = GetCurrentThreadId();
    clipboard.owner = owner;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& clipboard = state();
    std::lock_guard<std::mutex> guard(clipboard.mutex);
    if (!isOpenedByCaller(clipboard)) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    freeAll(clipboard.data);
    freeAll(clipboard.foreignData);
    clipboard.ownContent = true;
    clipboard.emptiedByOpener = true;
    clipboard.changedWhileOpen = true;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    ClipboardState& clipboard = state();
    std::lock_guard<std::mutex> guard(clipboard.mutex);
    if (!isOpenedByCaller(clipboard) || !clipboard.emptiedByOpener) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    // Rendering on request is not offered: the data must come with the call.
    if (data == nullptr || format == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    if (GlobalSize(data) == 0 && GetLastError() == ERROR_INVALID_HANDLE) {
        return nullptr;
    }
    auto [entry, added] = clipboard.data.emplace(format, data);
    if (!added && entry->second != data) {
        GlobalFree(entry->second);
        entry->second = data;
    }
    clipboard.changedWhileOpen = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    ClipboardState& clipboard = state();
    compat::win32::ClipboardBackend* backend = nullptr;
    {
        std::lock_guard<std::mutex> guard(clipboard.mutex);
        if (!isOpenedByCaller(clipboard)) {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return nullptr;
        }
        if (clipboard.ownContent || clipboard.backend == nullptr) {
            auto found = clipboard.data.find(format);
            return found != clipboard.data.end() ? found->second : nullptr;
        }
        auto cached = clipboard.foreignData.find(format);
        if (cached != clipboard.foreignData.end()) {
            return cached->second;
        }
        backend = clipboard.backend;
    }
    // Some peers answer any request with their one form; only what they offer is taken.
    std::vector<uint8_t> bytes;
    if (!backend->isForeignFormatAvailable(format) || !backend->readForeignFormat(format, &bytes)) {
        return nullptr;
    }
    HGLOBAL block = blockOf(bytes);
    if (block == nullptr) {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(clipboard.mutex);
    auto [entry, added] = clipboard.foreignData.emplace(format, block);
    if (!added) {
        GlobalFree(block);
    }
    return entry->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    ClipboardState& clipboard = state();
    compat::win32::ClipboardBackend* backend = nullptr;
    {
        std::lock_guard<std::mutex> guard(clipboard.mutex);
        if (clipboard.ownContent || clipboard.backend == nullptr) {
            if (clipboard.data.count(format) != 0) {
                return TRUE;
            }
            if (format == CF_BITMAP) {
                return clipboard.data.count(CF_DIB) != 0 || clipboard.data.count(CF_DIBV5) != 0;
            }
            return FALSE;
        }
        backend = clipboard.backend;
    }
    if (format == CF_BITMAP) {
        return backend->isForeignFormatAvailable(CF_DIB) || backend->isForeignFormatAvailable(CF_DIBV5);
    }
    return backend->isForeignFormatAvailable(format) ? TRUE : FALSE;
}

BOOL CloseClipboard() {
    ClipboardState& clipboard = state();
    compat::win32::ClipboardBackend* backend = nullptr;
    compat::win32::ClipboardContent content;
    {
        std::lock_guard<std::mutex> guard(clipboard.mutex);
        if (!isOpenedByCaller(clipboard)) {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return FALSE;
        }
        clipboard.openerThread = 0;
        clipboard.owner = nullptr;
        freeAll(clipboard.foreignData);
        if (clipboard.changedWhileOpen && clipboard.backend != nullptr) {
            backend = clipboard.backend;
            for (auto& entry : clipboard.data) {
                content.emplace_back(entry.first, copyBlock(entry.second));
            }
        }
    }
    if (backend != nullptr) {
        backend->publish(content);
    }
    return TRUE;
}

namespace compat::win32 {

void setClipboardBackend(ClipboardBackend* backend) {
    ClipboardState& clipboard = state();
    std::lock_guard<std::mutex> guard(clipboard.mutex);
    clipboard.backend = backend;
    clipboard.ownContent = true;
}

void onClipboardTakenByOtherApplication() {
    ClipboardState& clipboard = state();
    std::lock_guard<std::mutex> guard(clipboard.mutex);
    if (clipboard.backend == nullptr) {
        return;
    }
    freeAll(clipboard.data);
    clipboard.ownContent = false;
}

std::u16string getClipboardFormatName(UINT format) {
    ClipboardState& clipboard = state();
    std::lock_guard<std::mutex> guard(clipboard.mutex);
    auto found = clipboard.formatNames.find(format);
    return found != clipboard.formatNames.end() ? found->second : std::u16string();
}

}  // namespace compat::win32
