#include "compat/winrt/DataTransfer.h"

#include <sys/stat.h>

#include <deque>
#include <map>
#include <mutex>

#include "compat/win32/Com.h"
#include "compat/win32/Error.h"
#include "compat/win32/Message.h"
#include "compat/win32/Timer.h"
#include "compat/win32/Utf.h"
#include "compat/win32/Window.h"

namespace winrt::Windows::Storage {

StorageFile StorageFile::GetFileFromPath(const std::u16string& path) {
    std::u16string systemPath = path;
    for (char16_t& unit : systemPath) {
        if (unit == u'\\') {
            unit = u'/';
        }
    }
    struct stat status {};
    if (path.empty() || stat(compat::win32::toUtf8(systemPath).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        throw hresult_error(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    }
    StorageFile file;
    file.path = path;
    file.systemPath = systemPath;
    return file;
}

}  // namespace winrt::Windows::Storage

namespace winrt::Windows::ApplicationModel::DataTransfer {

namespace {

// Handlers by token; each event keeps its own.
template <typename Handler>
struct HandlerList {
    std::map<EventToken, Handler> handlers;
    EventToken add(Handler handler, EventToken* next) {
        EventToken token = ++*next;
        handlers.emplace(token, std::move(handler));
        return token;
    }
};

std::mutex& transferMutex() {
    static std::mutex mutex;
    return mutex;
}

EventToken nextToken = 0;

}  // namespace

void ShareProviderOperation::ReportCompleted() const {
    if (completed) {
        completed();
    }
}

struct DataPackage::State {
    DataPackagePropertySet properties;
    std::vector<Storage::StorageFile> items;
    HandlerList<ShareCompletedHandler> completed;
};

DataPackage::DataPackage() : state(std::make_shared<State>()) {}

DataPackagePropertySet& DataPackage::Properties() const {
    return state->properties;
}

void DataPackage::SetStorageItems(std::vector<Storage::StorageFile> items) const {
    state->items = std::move(items);
}

std::vector<Storage::StorageFile> DataPackage::getStorageItems() const {
    return state->items;
}

EventToken DataPackage::ShareCompleted(ShareCompletedHandler handler) const {
    std::lock_guard<std::mutex> guard(transferMutex());
    return state->completed.add(std::move(handler), &nextToken);
}

void DataPackage::ShareCompleted(EventToken token) const {
    std::lock_guard<std::mutex> guard(transferMutex());
    state->completed.handlers.erase(token);
}

void DataPackage::raiseShareCompleted(const ShareCompletedEventArgs& args) const {
    std::vector<ShareCompletedHandler> handlers;
    {
        std::lock_guard<std::mutex> guard(transferMutex());
        for (auto& entry : state->completed.handlers) {
            handlers.push_back(entry.second);
        }
    }
    for (auto& handler : handlers) {
        handler(*this, args);
    }
}

struct DataTransferManager::State {
    HWND window = nullptr;
    HandlerList<DataRequestedHandler> dataRequested;
    HandlerList<ShareProvidersRequestedHandler> providersRequested;
    HandlerList<TargetApplicationChosenHandler> targetChosen;
};

EventToken DataTransferManager::DataRequested(DataRequestedHandler handler) const {
    std::lock_guard<std::mutex> guard(transferMutex());
    return state->dataRequested.add(std::move(handler), &nextToken);
}

void DataTransferManager::DataRequested(EventToken token) const {
    std::lock_guard<std::mutex> guard(transferMutex());
    state->dataRequested.handlers.erase(token);
}

EventToken DataTransferManager::ShareProvidersRequested(ShareProvidersRequestedHandler handler) const {
    std::lock_guard<std::mutex> guard(transferMutex());
    return state->providersRequested.add(std::move(handler), &nextToken);
}

void DataTransferManager::ShareProvidersRequested(EventToken token) const {
    std::lock_guard<std::mutex> guard(transferMutex());
    state->providersRequested.handlers.erase(token);
}

EventToken DataTransferManager::TargetApplicationChosen(TargetApplicationChosenHandler handler) const {
    std::lock_guard<std::mutex> guard(transferMutex());
    return state->targetChosen.add(std::move(handler), &nextToken);
}

void DataTransferManager::TargetApplicationChosen(EventToken token) const {
    std::lock_guard<std::mutex> guard(transferMutex());
    state->targetChosen.handlers.erase(token);
}

namespace {

constexpr UINT kAskApplication = WM_APP + 1;
constexpr UINT kAnswer = WM_APP + 2;
constexpr UINT_PTR kScriptedAnswerTimer = 1;
// A scripted user looks at the sheet this long before answering, as a person would.
constexpr UINT kScriptedAnswerMilliseconds = 1000;

struct Sheet {
    HWND window = nullptr;
    HWND owner = nullptr;
    DataTransferManager manager;
    DataPackage package;
    std::vector<std::shared_ptr<const ShareProvider>> providers;
    compat::winrt::ShareOutcome outcome;
};

struct SheetRegistry {
    std::map<HWND, std::shared_ptr<DataTransferManager::State>> managers;
    std::map<HWND, std::shared_ptr<Sheet>> sheets;
    std::deque<compat::winrt::ShareOutcome> outcomes;
    compat::winrt::SharePresenter* presenter = nullptr;
    compat::winrt::ShareSheetRequest lastRequest;
    bool classRegistered = false;
};

SheetRegistry& registry() {
    static auto* sheets = new SheetRegistry();
    return *sheets;
}

std::shared_ptr<Sheet> sheetOf(HWND window) {
    std::lock_guard<std::mutex> guard(transferMutex());
    auto found = registry().sheets.find(window);
    return found != registry().sheets.end() ? found->second : nullptr;
}

template <typename Handler>
std::vector<Handler> handlersOf(const HandlerList<Handler>& list) {
    std::lock_guard<std::mutex> guard(transferMutex());
    std::vector<Handler> copy;
    for (const auto& entry : list.handlers) {
        copy.push_back(entry.second);
    }
    return copy;
}

// The sheet goes away and the window it belongs to is in front again.
void closeSheet(const std::shared_ptr<Sheet>& sheet) {
    {
        std::lock_guard<std::mutex> guard(transferMutex());
        registry().sheets.erase(sheet->window);
    }
    DestroyWindow(sheet->window);
    if (IsWindow(sheet->owner)) {
        SetForegroundWindow(sheet->owner);
    }
}

void askApplication(const std::shared_ptr<Sheet>& sheet) {
    const auto& state = sheet->manager.getState();
    for (auto& handler : handlersOf(state->dataRequested)) {
        handler(sheet->manager, DataRequestedEventArgs{DataRequest{sheet->package}});
    }
    std::vector<std::shared_ptr<const ShareProvider>> providers;
    for (auto& handler : handlersOf(state->providersRequested)) {
        handler(sheet->manager, ShareProvidersRequestedEventArgs{&providers});
    }
    sheet->providers = providers;
    compat::winrt::ShareSheetRequest request;
    request.owner = sheet->owner;
    request.title = sheet->package.Properties().Title();
    request.description = sheet->package.Properties().Description();
    for (const Storage::StorageFile& file : sheet->package.getStorageItems()) {
        request.files.push_back(file.getSystemPath());
    }
    for (const auto& provider : providers) {
        request.providers.emplace_back(provider->Tag().value_or(u""), provider->Title());
    }
    compat::winrt::SharePresenter* presenter = nullptr;
    compat::winrt::ShareOutcome scripted;
    {
        std::lock_guard<std::mutex> guard(transferMutex());
        registry().lastRequest = request;
        presenter = registry().presenter;
        if (presenter == nullptr && !registry().outcomes.empty()) {
            scripted = registry().outcomes.front();
            registry().outcomes.pop_front();
        }
    }
    if (presenter == nullptr && scripted.kind == compat::winrt::ShareOutcome::Kind::NeverShow) {
        DestroyWindow(sheet->window);
        return;
    }
    SetForegroundWindow(sheet->window);
    if (presenter == nullptr) {
        sheet->outcome = scripted;
        SetTimer(sheet->window, kScriptedAnswerTimer, kScriptedAnswerMilliseconds, nullptr);
        return;
    }
    HWND window = sheet->window;
    presenter->present(request, [window](const compat::winrt::ShareOutcome& outcome) {
        if (std::shared_ptr<Sheet> open = sheetOf(window)) {
            open->outcome = outcome;
            PostMessageW(window, kAnswer, 0, 0);
        }
    });
}

void answer(const std::shared_ptr<Sheet>& sheet) {
    using Kind = compat::winrt::ShareOutcome::Kind;
    const compat::winrt::ShareOutcome outcome = sheet->outcome;
    const auto& state = sheet->manager.getState();
    if (outcome.kind == Kind::ChooseProvider) {
        std::shared_ptr<const ShareProvider> chosen;
        for (const auto& provider : sheet->providers) {
            if (provider->Tag() == outcome.choice) {
                chosen = provider;
            }
        }
        if (chosen != nullptr) {
            for (auto& handler : handlersOf(state->targetChosen)) {
                handler(sheet->manager, TargetApplicationChosenEventArgs{chosen->Title()});
            }
            DataPackage package = sheet->package;
            ShareProviderOperation operation(chosen, [package, chosen] {
                package.raiseShareCompleted(ShareCompletedEventArgs{ShareTargetInfo(u"", chosen)});
            });
            closeSheet(sheet);
            if (chosen->getHandler()) {
                chosen->getHandler()(operation);
            }
            return;
        }
    } else if (outcome.kind == Kind::ChooseDesktopTarget) {
        for (auto& handler : handlersOf(state->targetChosen)) {
            handler(sheet->manager, TargetApplicationChosenEventArgs{outcome.choice});
        }
        closeSheet(sheet);
        sheet->package.raiseShareCompleted(ShareCompletedEventArgs{ShareTargetInfo(outcome.choice, nullptr)});
        return;
    }
    closeSheet(sheet);
}

LRESULT sheetProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER && wParam == kScriptedAnswerTimer) {
        KillTimer(hwnd, kScriptedAnswerTimer);
        message = kAnswer;
    }
    if (message == WM_DESTROY) {
        // Closed from outside (WM_CLOSE): nothing is answered any more.
        std::lock_guard<std::mutex> guard(transferMutex());
        registry().sheets.erase(hwnd);
        return 0;
    }
    if (message == kAskApplication || message == kAnswer) {
        if (std::shared_ptr<Sheet> sheet = sheetOf(hwnd)) {
            if (message == kAskApplication) {
                askApplication(sheet);
            } else {
                answer(sheet);
            }
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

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

namespace compat::winrt {

namespace transfer = ::winrt::Windows::ApplicationModel::DataTransfer;

void setSharePresenter(SharePresenter* presenter) {
    std::lock_guard<std::mutex> guard(transfer::transferMutex());
    transfer::registry().presenter = presenter;
}

void scriptShareOutcome(const ShareOutcome& outcome) {
    std::lock_guard<std::mutex> guard(transfer::transferMutex());
    transfer::registry().outcomes.push_back(outcome);
}

void clearShareOutcomes() {
    std::lock_guard<std::mutex> guard(transfer::transferMutex());
    transfer::registry().outcomes.clear();
}

ShareSheetRequest getLastShareSheetRequest() {
    std::lock_guard<std::mutex> guard(transfer::transferMutex());
    return transfer::registry().lastRequest;
}

}  // namespace compat::winrt
