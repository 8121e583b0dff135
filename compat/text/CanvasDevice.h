#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

namespace Microsoft::Graphics::Canvas {

// The device that text formats, layouts and render targets are made for. Its lock gives
// exclusive use of the device's text services (it may be taken again by its holder).
class CanvasDevice {
public:
    using CanvasLock = std::unique_lock<std::recursive_mutex>;

    // Throws winrt::hresult_error when the device cannot be made.
    static std::shared_ptr<CanvasDevice> GetSharedDevice();
    CanvasLock Lock() { return CanvasLock(deviceMutex); }

private:
    std::recursive_mutex deviceMutex;
};

}  // namespace Microsoft::Graphics::Canvas

namespace compat::text {

// Tests: the next GetSharedDevice call fails with this result (0 for none).
void setSharedDeviceFailure(int32_t result);

}  // namespace compat::text
