#include "compat/winrt/datatransfer/DataTransferManager.h"

#include <mutex>

#include "compat/winrt/datatransfer/ShareSheet.h"

namespace winrt::Windows::ApplicationModel::DataTransfer {

using namespace sharesheet;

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

}  // namespace winrt::Windows::ApplicationModel::DataTransfer
