#include "veskpaint/app/DigitalStylusControllerAdapter.h"

#include <algorithm>

#include "brelo/gl/GlState.h"
#include "brelo/input/PointerInformation.h"
#include "brelo/platform/win32/BreloView.h"
#include "brelo/platform/win32/PointerState.h"
#include "brelo/platform/win32/Win32PointerDevice.h"
#include "brelo/runtime/BreloEngine.h"
#include "veskpaint/app/WindowsInk.h"

namespace veskpaint {

namespace {
constexpr uint16_t kDigitizerPage = 0x0D;
constexpr uint16_t kTipPressureUsage = 0x30;
const char32_t kRawDevicePathPrefix[] = U"\\??\\Microsoft HID RID\\";

void requestFrame() {
    if (brelo::GlState* gl = brelo::GlState::getInstance()) {
        gl->requestRender(1);
    }
}
}  // namespace

DigitalStylusControllerAdapter::DigitalStylusControllerAdapter(brelo::BreloView* view) : view(view) {}

DigitalStylusControllerAdapter::~DigitalStylusControllerAdapter() = default;

DigitalStylus* DigitalStylusControllerAdapter::getCurrentStylus() const { return currentStylus; }

void DigitalStylusControllerAdapter::start() {
    if (!canStart()) {
        return;
    }
    started = true;
    setUpStylusType(stylusType);
    if (DigitalStylus* stylus = getActiveWindowsInk()) {
        attachStylus(stylus);
    }
}

void DigitalStylusControllerAdapter::stop() {
    if (!started) {
        return;
    }
    if (currentStylus != nullptr) {
        detachStylus(currentStylus);
    }
    tearDownStylusType(stylusType);
    connectedTypes.clear();
    started = false;
}

void DigitalStylusControllerAdapter::setStylusType(int32_t type) {
    if (type == stylusType) {
        return;
    }
    const int32_t old = stylusType;
    stylusType = type;
    onDigitalStylusTypeChanged(old, type);
    if (!started) {
        return;
    }
    if (currentStylus != nullptr) {
        detachStylus(currentStylus);
    }
    tearDownStylusType(old);
    setUpStylusType(type);
    if (DigitalStylus* stylus = getActiveWindowsInk()) {
        attachStylus(stylus);
    }
}

std::vector<int32_t> DigitalStylusControllerAdapter::getSupportedStylusTypes() { return {DigitalStylus::kTypeWindowsInk}; }

bool DigitalStylusControllerAdapter::isSupportedStylusType(int32_t type) {
    const std::vector<int32_t> types = getSupportedStylusTypes();
    return std::find(types.begin(), types.end(), type) != types.end();
}

brelo::String DigitalStylusControllerAdapter::getDeviceDisplayName(const brelo::Win32PointerDevice* device) {
    if (device == nullptr) {
        return brelo::String();
    }
    const brelo::String& product = device->getName();
    if (product.startsWith(brelo::String(kRawDevicePathPrefix))) {
        return brelo::String();
    }
    return product;
}

bool DigitalStylusControllerAdapter::isPenDevice(const brelo::Win32PointerDevice* device) {
    if (device == nullptr) {
        return false;
    }
    const auto type = device->getType();
    if (type == brelo::Win32PointerDevice::IntegratedPen || type == brelo::Win32PointerDevice::ExternalPen) {
        return true;
    }
    return device->findUsage(kDigitizerPage, kTipPressureUsage) != nullptr;
}

void DigitalStylusControllerAdapter::onPenPointerInfo(brelo::Win32PointerDevice* device, uint32_t pointerId,
                                                      const POINTER_PEN_INFO& penInfo, brelo::ActivePointer& record) {
    if (windowsInk && windowsInk->hasDevice(device)) {
        windowsInk->fillRawValues(device, pointerId, penInfo, record);
    }
}

void DigitalStylusControllerAdapter::onPointerConverted(brelo::Win32PointerDevice* device, uint32_t pointerId,
                                                        const brelo::ActivePointer& record,
                                                        const brelo::ActivePointer& previous,
                                                        brelo::PointerPosition& converted) {
    if (windowsInk && windowsInk->hasDevice(device)) {
        windowsInk->applyPressure(device, pointerId, record.state, previous.state, converted);
    }
}

void DigitalStylusControllerAdapter::scrollPointers(const brelo::PointerInformation& pointers,
                                                    const brelo::Vector& scroll, double time) {
    if (engine == nullptr) {
        return;
    }
    engine->scrollPointers(pointers, scroll, time);
    requestFrame();
}

void DigitalStylusControllerAdapter::endPointers(const brelo::PointerInformation& pointers, double time) {
    if (engine == nullptr) {
        return;
    }
    engine->endPointers(pointers, time);
    requestFrame();
}

void DigitalStylusControllerAdapter::cancelPointers(const brelo::PointerInformation& pointers, double time) {
    if (engine == nullptr) {
        return;
    }
    engine->cancelPointers(pointers, time);
    requestFrame();
}

// ---- Notifications passed on ----

void DigitalStylusControllerAdapter::onDigitalStylusControllerChanged(DigitalStylusControllerAdapter* adapter) {
    if (listener != nullptr) {
        listener->onDigitalStylusControllerChanged(adapter);
    }
}

void DigitalStylusControllerAdapter::onDigitalStylusTypeChanged(int32_t oldType, int32_t newType) {
    if (listener != nullptr) {
        listener->onDigitalStylusTypeChanged(oldType, newType);
    }
}

void DigitalStylusControllerAdapter::onDigitalStylusConnected(int32_t type, const brelo::String& name) {
    if (listener != nullptr) {
        listener->onDigitalStylusConnected(type, name);
    }
}

void DigitalStylusControllerAdapter::onDigitalStylusDisconnected(int32_t type, const brelo::String& name) {
    if (listener != nullptr) {
        listener->onDigitalStylusDisconnected(type, name);
    }
}

void DigitalStylusControllerAdapter::onDigitalStylusActivated(int32_t type, const brelo::String& name) {
    if (listener != nullptr) {
        listener->onDigitalStylusActivated(type, name);
    }
}

void DigitalStylusControllerAdapter::onDigitalStylusDeactivated(int32_t type, const brelo::String& name) {
    if (listener != nullptr) {
        listener->onDigitalStylusDeactivated(type, name);
    }
}

void DigitalStylusControllerAdapter::onDigitalStylusAttached(DigitalStylus* stylus) {
    if (listener != nullptr) {
        listener->onDigitalStylusAttached(stylus);
    }
}

void DigitalStylusControllerAdapter::onDigitalStylusChanged(DigitalStylus* stylus) {
    if (listener != nullptr) {
        listener->onDigitalStylusChanged(stylus);
    }
}

void DigitalStylusControllerAdapter::onDigitalStylusDetached(DigitalStylus* stylus) {
    if (listener != nullptr) {
        listener->onDigitalStylusDetached(stylus);
    }
}

void DigitalStylusControllerAdapter::onDigitalStylusButtonDown(int32_t button) {
    if (listener != nullptr) {
        listener->onDigitalStylusButtonDown(button);
    }
}

void DigitalStylusControllerAdapter::onDigitalStylusButtonUp(int32_t button) {
    if (listener != nullptr) {
        listener->onDigitalStylusButtonUp(button);
    }
}

void DigitalStylusControllerAdapter::onDigitalStylusButtonCancel(int32_t button) {
    if (listener != nullptr) {
        listener->onDigitalStylusButtonCancel(button);
    }
}

void DigitalStylusControllerAdapter::onDigitalStylusNotification(int32_t first, int32_t second) {
    if (listener != nullptr) {
        listener->onDigitalStylusNotification(first, second);
    }
}

// ---- Devices ----

void DigitalStylusControllerAdapter::onPointerDeviceAdded(brelo::Win32PointerDevice* device) {
    if (isPenDevice(device)) {
        addPenDevice(device, true);
    }
}

void DigitalStylusControllerAdapter::onPointerDeviceRemoved(brelo::Win32PointerDevice* device) {
    if (!isPenDevice(device) || !windowsInk || !windowsInk->hasDevice(device)) {
        return;
    }
    const brelo::String oldName = windowsInk->getName();
    const bool changed = windowsInk->removeDevice(device);
    applyDeviceChange(changed, oldName, false);
    if (windowsInk && !windowsInk->hasAnyDevice()) {
        if (currentStylus == windowsInk.get()) {
            detachStylus(currentStylus);
        }
        windowsInk.reset();
    }
}

void DigitalStylusControllerAdapter::onPointerDeviceChanged(brelo::Win32PointerDevice* device) {
    if (!isPenDevice(device)) {
        return;
    }
    if (!windowsInk) {
        addPenDevice(device, true);
        return;
    }
    const brelo::String oldName = windowsInk->getName();
    const bool changed = windowsInk->updateDevice(device);
    applyDeviceChange(changed, oldName, true);
}

void DigitalStylusControllerAdapter::onPointerDeviceEnterPointer(brelo::Win32PointerDevice* device, unsigned pointerId,
                                                                 const brelo::PointerState& state) {
    updateButtons(device, pointerId, state, false);
}

void DigitalStylusControllerAdapter::onPointerDeviceLeavePointer(brelo::Win32PointerDevice* device, unsigned pointerId,
                                                                 const brelo::PointerState& state) {
    updateButtons(device, pointerId, state, true);
}

void DigitalStylusControllerAdapter::onPointerDeviceUpdatePointer(brelo::Win32PointerDevice* device,
                                                                  unsigned pointerId,
                                                                  const brelo::PointerState& state) {
    updateButtons(device, pointerId, state, false);
}

void DigitalStylusControllerAdapter::setUpStylusType(int32_t type) {
    if (type == DigitalStylus::kTypeWindowsInk) {
        enableWindowsInk();
    }
}

void DigitalStylusControllerAdapter::tearDownStylusType(int32_t type) {
    if (type != DigitalStylus::kTypeWindowsInk) {
        return;
    }
    if (windowsInk) {
        std::unique_ptr<WindowsInk> taken = std::move(windowsInk);
        if (currentStylus == taken.get()) {
            detachStylus(currentStylus);
        }
        removeConnectedType(DigitalStylus::kTypeWindowsInk, taken->getName());
    }
    if (view != nullptr) {
        view->removePointerDeviceListener(this);
    }
}

void DigitalStylusControllerAdapter::enableWindowsInk() {
    if (view == nullptr) {
        return;
    }
    view->addPointerDeviceListener(this);
    std::vector<brelo::Win32PointerDevice*> devices;
    view->getPointerDevices(&devices);
    for (brelo::Win32PointerDevice* device : devices) {
        if (isPenDevice(device)) {
            addPenDevice(device, false);
        }
    }
    if (windowsInk && currentStylus == nullptr && stylusType == DigitalStylus::kTypeWindowsInk &&
        windowsInk->hasUsableDevices()) {
        attachStylus(windowsInk.get());
    }
}

void DigitalStylusControllerAdapter::addPenDevice(brelo::Win32PointerDevice* device, bool notify) {
    if (device == nullptr || !isPenDevice(device)) {
        return;
    }
    brelo::String oldName;
    bool changed;
    if (!windowsInk) {
        windowsInk = std::make_unique<WindowsInk>(this);
        changed = windowsInk->addDevice(device);
    } else {
        oldName = windowsInk->getName();
        changed = windowsInk->updateDevice(device);
    }
    applyDeviceChange(changed, oldName, notify);
}

void DigitalStylusControllerAdapter::applyDeviceChange(bool changed, const brelo::String& oldName, bool notify) {
    if (!windowsInk) {
        return;
    }
    if (!windowsInk->hasUsableDevices()) {
        if (currentStylus == windowsInk.get()) {
            detachStylus(currentStylus);
        }
        removeConnectedType(DigitalStylus::kTypeWindowsInk, oldName);
    } else if (currentStylus != windowsInk.get()) {
        addConnectedType(DigitalStylus::kTypeWindowsInk, windowsInk->getName());
        if (currentStylus == nullptr && notify && stylusType == DigitalStylus::kTypeWindowsInk) {
            attachStylus(windowsInk.get());
        }
    } else if (changed) {
        std::vector<bool> resized(static_cast<size_t>(std::max(0, currentStylus->getButtonCount())), false);
        for (size_t i = 0; i < resized.size() && i < buttonStates.size(); ++i) {
            resized[i] = buttonStates[i];
        }
        buttonStates = std::move(resized);
        onDigitalStylusChanged(currentStylus);
    }
}

void DigitalStylusControllerAdapter::addConnectedType(int32_t type, const brelo::String& name) {
    if (type == 0 || !connectedTypes.insert(type).second) {
        return;
    }
    onDigitalStylusConnected(type, name);
}

void DigitalStylusControllerAdapter::removeConnectedType(int32_t type, const brelo::String& name) {
    if (type == 0 || connectedTypes.erase(type) == 0) {
        return;
    }
    onDigitalStylusDisconnected(type, name);
}

DigitalStylus* DigitalStylusControllerAdapter::getActiveWindowsInk() const {
    if (stylusType == DigitalStylus::kTypeWindowsInk && windowsInk && windowsInk->hasUsableDevices()) {
        return windowsInk.get();
    }
    return nullptr;
}

void DigitalStylusControllerAdapter::attachStylus(DigitalStylus* stylus) {
    if (stylus == nullptr || stylus == currentStylus) {
        return;
    }
    if (currentStylus != nullptr) {
        detachStylus(currentStylus);
    }
    currentStylus = stylus;
    buttonStates.assign(static_cast<size_t>(std::max(0, stylus->getButtonCount())), false);
    notifyStylusAttached(stylus);
}

void DigitalStylusControllerAdapter::notifyStylusAttached(DigitalStylus* stylus) {
    const int32_t type = stylus->getType();
    if (type != stylusType) {
        const int32_t old = stylusType;
        stylusType = type;
        onDigitalStylusTypeChanged(old, type);
        if (started) {
            if (currentStylus != nullptr) {
                detachStylus(currentStylus);
            }
            tearDownStylusType(old);
            setUpStylusType(type);
        }
    }
    addConnectedType(type, stylus->getName());
    currentStylus = stylus;
    onDigitalStylusActivated(type, stylus->getName());
    onDigitalStylusAttached(stylus);
}

void DigitalStylusControllerAdapter::detachStylus(DigitalStylus* stylus) {
    if (stylus == nullptr) {
        return;
    }
    if (listener != nullptr) {
        for (size_t i = 0; i < buttonStates.size(); ++i) {
            listener->onDigitalStylusButtonCancel(static_cast<int32_t>(i));
        }
    }
    const bool current = stylus == currentStylus;
    if (current) {
        buttonStates.clear();
    }
    onDigitalStylusDetached(stylus);
    if (current) {
        currentStylus = nullptr;
    }
}

void DigitalStylusControllerAdapter::updateButtons(brelo::Win32PointerDevice* device, unsigned pointerId,
                                                   const brelo::PointerState& state, bool releaseAll) {
    if (!windowsInk || !windowsInk->hasDevice(device)) {
        return;
    }
    const std::vector<bool> bits = windowsInk->readButtonBits(device, pointerId, state);
    if (currentStylus != windowsInk.get() || listener == nullptr) {
        return;
    }
    for (size_t i = 0; i < buttonStates.size(); ++i) {
        const bool pressed = i < bits.size() && bits[i];
        if (buttonStates[i]) {
            if (!pressed || releaseAll) {
                listener->onDigitalStylusButtonUp(static_cast<int32_t>(i));
            }
        } else if (pressed) {
            listener->onDigitalStylusButtonDown(static_cast<int32_t>(i));
        }
        if (i < buttonStates.size()) {
            buttonStates[i] = pressed && !releaseAll;
        }
    }
}

}  // namespace veskpaint
