#include "compat/winrt/datatransfer/DataPackage.h"

#include <mutex>

#include "compat/winrt/datatransfer/ShareSheet.h"

namespace winrt::Windows::ApplicationModel::DataTransfer {

using namespace sharesheet;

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

}  // namespace winrt::Windows::ApplicationModel::DataTransfer
