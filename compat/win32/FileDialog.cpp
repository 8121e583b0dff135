#include "compat/win32/FileDialog.h"

#include <atomic>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

namespace compat::win32 {

namespace {

struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

struct DialogState {
    std::mutex mutex;
    FileDialogPresenter* presenter = nullptr;
    std::deque<FileDialogAnswer> answers;
    FileDialogRequest lastRequest;
    // The folder of the last chosen file per client GUID, as the desktop would keep it.
    std::map<GUID, std::u16string, GuidLess> folders;
};

DialogState& dialogState() {
    static auto* state = new DialogState();
    return *state;
}

bool isZero(const GUID& guid) {
    static const GUID zero{};
    return guid == zero;
}

std::u16string folderOf(const std::u16string& path) {
    size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

bool hasExtension(const std::u16string& path) {
    size_t slash = path.find_last_of(u"/\\");
    size_t dot = path.find_last_of(u'.');
    return dot != std::u16string::npos && (slash == std::u16string::npos || dot > slash + 1);
}

class ShellItem : public IShellItem {
public:
    explicit ShellItem(std::u16string path) : path(std::move(path)) {}

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (iid == IID_IUnknown || iid == IID_IShellItem) {
            AddRef();
            *object = static_cast<IShellItem*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override {
        uint32_t left = --references;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    HRESULT GetDisplayName(DWORD kind, char16_t** name) override {
        if (name == nullptr) {
            return E_POINTER;
        }
        *name = nullptr;
        if (kind != SIGDN_FILESYSPATH) {
            return E_INVALIDARG;
        }
        auto* text = static_cast<char16_t*>(CoTaskMemAlloc((path.size() + 1) * sizeof(char16_t)));
        if (text == nullptr) {
            return E_OUTOFMEMORY;
        }
        std::memcpy(text, path.c_str(), (path.size() + 1) * sizeof(char16_t));
        *name = text;
        return S_OK;
    }

private:
    std::u16string path;
    std::atomic<uint32_t> references{1};
};

class FileDialog : public IFileDialog {
public:
    explicit FileDialog(bool save) { request.save = save; }

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (iid == IID_IUnknown || iid == IID_IFileDialog) {
            AddRef();
            *object = static_cast<IFileDialog*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++references; }
    uint32_t Release() override {
        uint32_t left = --references;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    HRESULT Show(HWND owner) override {
        request.owner = owner;
        DialogState& state = dialogState();
        FileDialogPresenter* presenter = nullptr;
        {
            std::lock_guard<std::mutex> guard(state.mutex);
            if (!isZero(clientGuid)) {
                auto found = state.folders.find(clientGuid);
                request.folder = found != state.folders.end() ? found->second : std::u16string();
            }
            state.lastRequest = request;
            presenter = state.presenter;
            if (presenter == nullptr) {
                if (!state.answers.empty()) {
                    answer = state.answers.front();
                    state.answers.pop_front();
                } else {
                    answer = FileDialogAnswer();
                }
            }
        }
        if (presenter != nullptr && !presenter->present(request, &answer)) {
            return E_FAIL;
        }
        if (!answer.chosen) {
            return HRESULT_FROM_WIN32(ERROR_CANCELLED);
        }
        // As the desktop does for a typed name without a type.
        if (request.save && !request.defaultExtension.empty() && !hasExtension(answer.path)) {
            answer.path += u"." + request.defaultExtension;
        }
        if (!isZero(clientGuid)) {
            std::lock_guard<std::mutex> guard(state.mutex);
            state.folders[clientGuid] = folderOf(answer.path);
        }
        return S_OK;
    }
    HRESULT SetFileTypes(UINT count, const COMDLG_FILTERSPEC* filters) override {
        if (count > 0 && filters == nullptr) {
            return E_INVALIDARG;
        }
        // The types can be set once, as the platform allows.
        if (!request.filters.empty()) {
            return E_UNEXPECTED;
        }
        for (UINT i = 0; i < count; ++i) {
            if (filters[i].pszName == nullptr || filters[i].pszSpec == nullptr) {
                request.filters.clear();
                return E_INVALIDARG;
            }
            request.filters.emplace_back(filters[i].pszName, filters[i].pszSpec);
        }
        return S_OK;
    }
    HRESULT SetFileTypeIndex(UINT index) override {
        request.typeIndex = index;
        return S_OK;
    }
    HRESULT GetFileTypeIndex(UINT* index) override {
        if (index == nullptr) {
            return E_POINTER;
        }
        *index = answer.chosen && answer.typeIndex != 0 ? answer.typeIndex : request.typeIndex;
        return S_OK;
    }
    HRESULT SetOptions(FILEOPENDIALOGOPTIONS options) override {
        request.options = options;
        return S_OK;
    }
    HRESULT GetOptions(FILEOPENDIALOGOPTIONS* options) override {
        if (options == nullptr) {
            return E_POINTER;
        }
        *options = request.options;
        return S_OK;
    }
    HRESULT SetFileName(const char16_t* name) override {
        if (name == nullptr) {
            return E_INVALIDARG;
        }
        request.fileName = name;
        return S_OK;
    }
    HRESULT SetDefaultExtension(const char16_t* extension) override {
        request.defaultExtension = extension != nullptr ? extension : u"";
        return S_OK;
    }
    HRESULT SetClientGuid(const GUID& guid) override {
        clientGuid = guid;
        return S_OK;
    }
    HRESULT GetResult(IShellItem** item) override {
        if (item == nullptr) {
            return E_POINTER;
        }
        *item = nullptr;
        if (!answer.chosen) {
            return E_UNEXPECTED;
        }
        *item = new ShellItem(answer.path);
        return S_OK;
    }

private:
    FileDialogRequest request;
    FileDialogAnswer answer;
    GUID clientGuid{};
    std::atomic<uint32_t> references{1};
};

}  // namespace

void setFileDialogPresenter(FileDialogPresenter* presenter) {
    DialogState& state = dialogState();
    std::lock_guard<std::mutex> guard(state.mutex);
    state.presenter = presenter;
}

void queueFileDialogResult(const std::u16string& path, int filterIndex) {
    DialogState& state = dialogState();
    std::lock_guard<std::mutex> guard(state.mutex);
    state.answers.push_back(FileDialogAnswer{true, path, filterIndex >= 0 ? static_cast<UINT>(filterIndex) + 1 : 0});
}

void queueFileDialogCancel() {
    DialogState& state = dialogState();
    std::lock_guard<std::mutex> guard(state.mutex);
    state.answers.push_back(FileDialogAnswer());
}

void clearFileDialogAnswers() {
    DialogState& state = dialogState();
    std::lock_guard<std::mutex> guard(state.mutex);
    state.answers.clear();
    state.folders.clear();
}

FileDialogRequest getLastFileDialogRequest() {
    DialogState& state = dialogState();
    std::lock_guard<std::mutex> guard(state.mutex);
    return state.lastRequest;
}

HRESULT createFileDialog(bool save, const IID& iid, void** object) {
    auto* dialog = new FileDialog(save);
    HRESULT result = dialog->QueryInterface(iid, object);
    dialog->Release();
    return result;
}

}  // namespace compat::win32
