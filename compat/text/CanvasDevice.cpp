#include "compat/text/CanvasDevice.h"

#include <atomic>

#include "compat/winrt/HresultError.h"

namespace {
std::atomic<int32_t> pendingDeviceFailure{0};
}

namespace Microsoft::Graphics::Canvas {

std::shared_ptr<CanvasDevice> CanvasDevice::GetSharedDevice() {
    const int32_t failure = pendingDeviceFailure.exchange(0);
    if (failure != 0) {
        throw winrt::hresult_error(failure);
    }
    static std::shared_ptr<CanvasDevice> shared = std::make_shared<CanvasDevice>();
    return shared;
}

}  // namespace Microsoft::Graphics::Canvas

namespace compat::text {

void setSharedDeviceFailure(int32_t result) { pendingDeviceFailure = result; }

}  // namespace compat::text
