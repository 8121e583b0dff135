#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "compat/win32/Message.h"
#include "compat/win32/Types.h"
#include "compat/winrt/datatransfer/DataPackage.h"
#include "compat/winrt/datatransfer/DataTransferManager.h"
#include "compat/winrt/datatransfer/SharePresenter.h"
#include "compat/winrt/datatransfer/ShareProvider.h"

// The share sheets and the handler lists of the share stand-in, for its own sources only.

namespace winrt::Windows::ApplicationModel::DataTransfer {

namespace sharesheet {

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

}  // namespace sharesheet

struct DataTransferManager::State {
    HWND window = nullptr;
    sharesheet::HandlerList<DataRequestedHandler> dataRequested;
    sharesheet::HandlerList<ShareProvidersRequestedHandler> providersRequested;
    sharesheet::HandlerList<TargetApplicationChosenHandler> targetChosen;
};

namespace sharesheet {

std::mutex& transferMutex();

extern EventToken nextToken;

inline constexpr UINT kAskApplication = WM_APP + 1;
inline constexpr UINT kAnswer = WM_APP + 2;
inline constexpr UINT kClose = WM_APP + 3;
inline constexpr UINT_PTR kScriptedAnswerTimer = 1;
// A scripted user looks at the sheet this long before answering, as a person would.
inline constexpr UINT kScriptedAnswerMilliseconds = 1000;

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

SheetRegistry& registry();

template <typename Handler>
std::vector<Handler> handlersOf(const HandlerList<Handler>& list) {
    std::lock_guard<std::mutex> guard(transferMutex());
    std::vector<Handler> copy;
    for (const auto& entry : list.handlers) {
        copy.push_back(entry.second);
    }
    return copy;
}

LRESULT sheetProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace sharesheet

}  // namespace winrt::Windows::ApplicationModel::DataTransfer
