#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "compat/winrt/datatransfer/DataPackage.h"
#include "compat/winrt/datatransfer/ShareProvider.h"

namespace winrt::Windows::ApplicationModel::DataTransfer {

struct DataRequest {
    DataPackage Data;
};

struct DataRequestedEventArgs {
    DataRequest Request;
};

struct ShareProvidersRequestedEventArgs {
    std::vector<std::shared_ptr<const ShareProvider>>* Providers;
};

struct TargetApplicationChosenEventArgs {
    std::u16string ApplicationName;
};

class DataTransferManager;
using DataRequestedHandler = std::function<void(const DataTransferManager&, const DataRequestedEventArgs&)>;
using ShareProvidersRequestedHandler =
    std::function<void(const DataTransferManager&, const ShareProvidersRequestedEventArgs&)>;
using TargetApplicationChosenHandler =
    std::function<void(const DataTransferManager&, const TargetApplicationChosenEventArgs&)>;

// The sharing of one window. Copies refer to the same manager.
class DataTransferManager {
public:
    DataTransferManager() = default;
    EventToken DataRequested(DataRequestedHandler handler) const;
    void DataRequested(EventToken token) const;
    EventToken ShareProvidersRequested(ShareProvidersRequestedHandler handler) const;
    void ShareProvidersRequested(EventToken token) const;
    EventToken TargetApplicationChosen(TargetApplicationChosenHandler handler) const;
    void TargetApplicationChosen(EventToken token) const;
    explicit operator bool() const { return state != nullptr; }

    struct State;
    explicit DataTransferManager(std::shared_ptr<State> state) : state(std::move(state)) {}
    const std::shared_ptr<State>& getState() const { return state; }

private:
    std::shared_ptr<State> state;
};

}  // namespace winrt::Windows::ApplicationModel::DataTransfer
