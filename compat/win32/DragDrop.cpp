#include "compat/win32/DragDrop.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

namespace {

constexpr UINT kFileCountQuery = 0xFFFFFFFF;

struct FileList {
    std::vector<std::u16string> paths;
};

std::mutex dropMutex;
std::map<HWND, IDropTarget*> targets;

class DataObject final : public IDataObject {
public:
    DataObject(bool hasFiles, std::vector<std::u16string> paths) : hasFiles(hasFiles), paths(std::move(paths)) {}

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (!(iid == IID_IUnknown)) {
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<IUnknown*>(this);
        return S_OK;
    }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override {
        uint32_t left = --references;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (format == nullptr || medium == nullptr) {
            return E_INVALIDARG;
        }
        if (!hasFiles || format->cfFormat != CF_HDROP || (format->tymed & TYMED_HGLOBAL) == 0) {
            return DV_E_FORMATETC;
        }
        // The block holds the list's address: the locked block is the HDROP.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(FileList*));
        if (block == nullptr) {
            return E_OUTOFMEMORY;
        }
        auto* list = new FileList{paths};
        std::memcpy(GlobalLock(block), &list, sizeof(list));
        GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }

private:
    bool hasFiles;
    std::vector<std::u16string> paths;
    std::atomic<uint32_t> references{1};
};

}  // namespace

HRESULT RegisterDragDrop(HWND hwnd, IDropTarget* target) {
    if (!IsWindow(hwnd)) {
        return DRAGDROP_E_INVALIDHWND;
    }
    if (target == nullptr) {
        return E_INVALIDARG;
    }
    std::lock_guard<std::mutex> guard(dropMutex);
    if (targets.count(hwnd) != 0) {
        return DRAGDROP_E_ALREADYREGISTERED;
    }
    target->AddRef();
    targets[hwnd] = target;
    return S_OK;
}

HRESULT RevokeDragDrop(HWND hwnd) {
    IDropTarget* target = nullptr;
    {
        std::lock_guard<std::mutex> guard(dropMutex);
        auto found = targets.find(hwnd);
        if (found == targets.end()) {
            return DRAGDROP_E_NOTREGISTERED;
        }
        target = found->second;
        targets.erase(found);
    }
    target->Release();
    return S_OK;
}

UINT DragQueryFileW(HDROP drop, UINT index, char16_t* file, UINT size) {
    if (drop == nullptr) {
        return 0;
    }
    const FileList* list = nullptr;
    std::memcpy(&list, drop, sizeof(list));
    if (index == kFileCountQuery) {
        return static_cast<UINT>(list->paths.size());
    }
    if (index >= list->paths.size()) {
        return 0;
    }
    const std::u16string& path = list->paths[index];
    if (file == nullptr || size == 0) {
        return static_cast<UINT>(path.size());
    }
    size_t count = std::min<size_t>(path.size(), size - 1);
    std::memcpy(file, path.data(), count * sizeof(char16_t));
    file[count] = 0;
    return static_cast<UINT>(count);
}

void ReleaseStgMedium(STGMEDIUM* medium) {
    if (medium != nullptr && medium->tymed == TYMED_HGLOBAL && medium->hGlobal != nullptr) {
        void* address = GlobalLock(medium->hGlobal);
        if (address != nullptr) {
            FileList* list = nullptr;
            std::memcpy(&list, address, sizeof(list));
            GlobalUnlock(medium->hGlobal);
            delete list;
        }
        GlobalFree(medium->hGlobal);
        medium->hGlobal = nullptr;
    }
}

namespace compat::win32 {

IDataObject* createFileDataObject(const std::vector<std::u16string>& paths) {
    return new DataObject(true, paths);
}

IDataObject* createEmptyDataObject() {
    return new DataObject(false, {});
}

IDropTarget* getDropTarget(HWND hwnd) {
    std::lock_guard<std::mutex> guard(dropMutex);
    auto found = targets.find(hwnd);
    return found != targets.end() ? found->second : nullptr;
}

}  // namespace compat::win32
