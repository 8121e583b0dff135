#pragma once

#include <functional>
#include <memory>

namespace winrt::Windows::ApplicationModel::DataTransfer {

class ShareProvider;

class ShareProviderOperation {
public:
    ShareProviderOperation(std::shared_ptr<const ShareProvider> provider, std::function<void()> completed)
        : provider(std::move(provider)), completed(std::move(completed)) {}
    const ShareProvider& Provider() const { return *provider; }
    void ReportCompleted() const;

private:
    std::shared_ptr<const ShareProvider> provider;
    std::function<void()> completed;
};

using ShareProviderHandler = std::function<void(const ShareProviderOperation& operation)>;

}  // namespace winrt::Windows::ApplicationModel::DataTransfer
