#include "compat/winrt/datatransfer/ShareProviderOperation.h"


namespace winrt::Windows::ApplicationModel::DataTransfer {

void ShareProviderOperation::ReportCompleted() const {
    if (completed) {
        completed();
    }
}

}  // namespace winrt::Windows::ApplicationModel::DataTransfer
