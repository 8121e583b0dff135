#include "compat/winrt/datatransfer/SharePresenter.h"

#include <mutex>

#include "compat/winrt/datatransfer/ShareSheet.h"

namespace compat::winrt {

namespace transfer = ::winrt::Windows::ApplicationModel::DataTransfer::sharesheet;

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
