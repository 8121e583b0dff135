#include "veskpaint/shell/VeskPaintView.h"

#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/platform/win32/FrameEngine.h"
#include "brelo/platform/win32/Win32PointerDevice.h"
#include "compat/win32/Pointer.h"
#include "veskpaint/app/DigitalStylusControllerAdapter.h"
#include "veskpaint/app/DigitalStylusEventListener.h"

namespace veskpaint {

namespace {
// Handles that name no device.
bool isDeviceHandle(void* handle) { return handle != nullptr && handle != reinterpret_cast<void*>(~uintptr_t{0}); }
}  // namespace

VeskPaintView::VeskPaintView(HINSTANCE module, brelo::BreloWindow* window) : BreloView(module, window) {}

VeskPaintView::~VeskPaintView() {
    // Without the notifications of a stop; the view must not call the adapter once it is gone.
    if (stylusAdapter) {
        removePointerDeviceListener(stylusAdapter.get());
        stylusAdapter.reset();
    }
}

void VeskPaintView::tellEngine(brelo::FrameEngine* target, DigitalStylusControllerAdapter* adapter) {
    if (target == nullptr || !target->isInitialized()) {
        return;
    }
    if (auto* listener = dynamic_cast<DigitalStylusEventListener*>(target)) {
        listener->onDigitalStylusControllerChanged(adapter);
    }
}

void VeskPaintView::startStylusAdapter() {
    stopStylusAdapter();
    stylusAdapter = std::make_unique<DigitalStylusControllerAdapter>(this);
    stylusAdapter->start();
    tellEngine(getEngine(), stylusAdapter.get());
}

void VeskPaintView::stopStylusAdapter() {
    if (!stylusAdapter) {
        return;
    }
    tellEngine(getEngine(), nullptr);
    if (stylusAdapter->isStarted()) {
        stylusAdapter->stop();
    }
    stylusAdapter.reset();
}

void VeskPaintView::setEngine(brelo::FrameEngine* engine) {
    brelo::FrameEngine* current = getEngine();
    if (engine == current) {
        return;
    }
    tellEngine(current, nullptr);
    BreloView::setEngine(engine);
    tellEngine(engine, stylusAdapter.get());
}

void VeskPaintView::onTouchPointerRead(uint32_t, const POINTER_TOUCH_INFO&, brelo::ActivePointer& pointer) {
    // Touch contacts reach the engine without pressure, orientation or tilt, whatever the
    // screen reports.
    pointer.state.hasPressure = false;
    pointer.state.hasOrientation = false;
    pointer.state.hasTiltX = false;
    pointer.state.hasTiltY = false;
}

void VeskPaintView::onPenPointerRead(uint32_t pointerId, const POINTER_PEN_INFO& info, brelo::ActivePointer& pointer) {
    if (!stylusAdapter || !isDeviceHandle(pointer.device)) {
        return;
    }
    if (brelo::Win32PointerDevice* device = findPointerDevice(pointer.device)) {
        stylusAdapter->onPenPointerInfo(device, pointerId, info, pointer);
    }
}

void VeskPaintView::makePointerPosition(uint32_t pointerId, const brelo::ActivePointer& current,
                                        const brelo::ActivePointer& previous, brelo::PointerPosition& position) {
    BreloView::makePointerPosition(pointerId, current, previous, position);
    if (!stylusAdapter || current.pointerType == static_cast<int32_t>(PT_MOUSE) || !isDeviceHandle(current.device)) {
        return;
    }
    if (brelo::Win32PointerDevice* device = findPointerDevice(current.device)) {
        stylusAdapter->onPointerConverted(device, pointerId, current, previous, position);
    }
}

}  // namespace veskpaint
