#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "compat/winrt/datatransfer/ShareProvider.h"
#include "compat/winrt/datatransfer/StorageFile.h"

namespace winrt::Windows::ApplicationModel::DataTransfer {

using EventToken = int64_t;

class DataPackage;

class ShareTargetInfo {
public:
    ShareTargetInfo(std::u16string appUserModelId, std::shared_ptr<const ShareProvider> provider)
        : appUserModelId(std::move(appUserModelId)), provider(std::move(provider)) {}
    const std::u16string& AppUserModelId() const { return appUserModelId; }
    // Null for a target of the desktop.
    const ShareProvider* GetShareProvider() const { return provider.get(); }

private:
    std::u16string appUserModelId;
    std::shared_ptr<const ShareProvider> provider;
};

struct ShareCompletedEventArgs {
    ShareTargetInfo ShareTarget;
};

using ShareCompletedHandler = std::function<void(const DataPackage& package, const ShareCompletedEventArgs& args)>;

class DataPackagePropertySet {
public:
    const std::u16string& Title() const { return title; }
    void Title(std::u16string value) { title = std::move(value); }
    const std::u16string& Description() const { return description; }
    void Description(std::u16string value) { description = std::move(value); }

private:
    std::u16string title;
    std::u16string description;
};

// What is shared. Copies refer to the same package.
class DataPackage {
public:
    DataPackage();
    DataPackagePropertySet& Properties() const;
    void SetStorageItems(std::vector<Storage::StorageFile> items) const;
    std::vector<Storage::StorageFile> getStorageItems() const;
    EventToken ShareCompleted(ShareCompletedHandler handler) const;
    void ShareCompleted(EventToken token) const;
    // The sheet's side: tells the registered handler.
    void raiseShareCompleted(const ShareCompletedEventArgs& args) const;
    bool operator==(const DataPackage& other) const { return state == other.state; }

private:
    struct State;
    std::shared_ptr<State> state;
};

}  // namespace winrt::Windows::ApplicationModel::DataTransfer
