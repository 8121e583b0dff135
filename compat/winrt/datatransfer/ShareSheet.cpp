#include "compat/winrt/datatransfer/ShareSheet.h"

#include "compat/win32/Com.h"
#include "compat/win32/Error.h"
#include "compat/win32/Timer.h"
#include "compat/win32/Utf.h"
#include "compat/win32/Window.h"

namespace winrt::Windows::ApplicationModel::DataTransfer::sharesheet {

std::mutex& transferMutex() {
    static std::mutex mutex;
    return mutex;
}

EventToken nextToken = 0;

SheetRegistry& registry() {
    static auto* sheets = new SheetRegistry();
    return *sheets;
}

namespace {

std::shared_ptr<Sheet> sheetOf(HWND window) {
    std::lock_guard<std::mutex> guard(transferMutex());
    auto found = registry().sheets.find(window);
    return found != registry().sheets.end() ? found->second : nullptr;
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
            if (chosen->getHandler()) {
                chosen->getHandler()(operation);
            }
            // The sheet goes after what the completion posted, as the window comes back
            // to the front only once the target has taken the share.
            PostMessageW(sheet->window, kClose, 0, 0);
            return;
        }
    } else if (outcome.kind == Kind::ChooseDesktopTarget) {
        for (auto& handler : handlersOf(state->targetChosen)) {
            handler(sheet->manager, TargetApplicationChosenEventArgs{outcome.choice});
        }
        sheet->package.raiseShareCompleted(ShareCompletedEventArgs{ShareTargetInfo(outcome.choice, nullptr)});
        PostMessageW(sheet->window, kClose, 0, 0);
        return;
    }
    closeSheet(sheet);
}

}  // namespace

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
    if (message == kAskApplication || message == kAnswer || message == kClose) {
        if (std::shared_ptr<Sheet> sheet = sheetOf(hwnd)) {
            if (message == kAskApplication) {
                askApplication(sheet);
            } else if (message == kAnswer) {
                answer(sheet);
            } else {
                closeSheet(sheet);
            }
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace winrt::Windows::ApplicationModel::DataTransfer::sharesheet
