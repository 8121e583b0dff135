#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/platform/win32/Win32PointerDeviceListener.h"
#include "veskpaint/app/DigitalStylusEventListener.h"

struct POINTER_PEN_INFO;

namespace brelo {
class BreloEngine;
class BreloView;
class PointerInformation;
struct ActivePointer;
struct PointerPosition;
}  // namespace brelo

namespace veskpaint {

class DigitalStylus;
class WindowsInk;

// Connects the platform's pen devices to the pen model: keeps the platform pen filled with
// the view's pen devices, decides which stylus is current, turns barrel changes into button
// notifications, feeds raw pressure into the frames on their way to the engine, and tells
// its listener (the engine) everything. Main thread only.
class DigitalStylusControllerAdapter : public DigitalStylusEventListener, public brelo::Win32PointerDeviceListener {
public:
    explicit DigitalStylusControllerAdapter(brelo::BreloView* view);
    ~DigitalStylusControllerAdapter() override;

    void start();
    void stop();
    bool isStarted() const { return started; }
    void setStylusType(int32_t type);
    int32_t getStylusType() const { return stylusType; }
    static std::vector<int32_t> getSupportedStylusTypes();
    static bool isSupportedStylusType(int32_t type);
    void setEventListener(DigitalStylusEventListener* value) { listener = value; }
    DigitalStylusEventListener* getEventListener() const { return listener; }
    void setEngine(brelo::BreloEngine* value) { engine = value; }
    brelo::BreloEngine* getEngine() const { return engine; }
    // The adapter never opens a stylus window on this platform; screens only ask.
    bool hasStylusWindow() const { return false; }
    void closeStylusWindow() {}
    DigitalStylus* getCurrentStylus() const;
    WindowsInk* getWindowsInk() const { return windowsInk.get(); }
    const std::vector<bool>& getButtonStates() const { return buttonStates; }
    // The device's product name; a raw device path names no product.
    static brelo::String getDeviceDisplayName(const brelo::Win32PointerDevice* device);
    static bool isPenDevice(const brelo::Win32PointerDevice* device);

    // The view's pen hooks.
    void onPenPointerInfo(brelo::Win32PointerDevice* device, uint32_t pointerId, const POINTER_PEN_INFO& penInfo,
                          brelo::ActivePointer& record);
    void onPointerConverted(brelo::Win32PointerDevice* device, uint32_t pointerId, const brelo::ActivePointer& record,
                            const brelo::ActivePointer& previous, brelo::PointerPosition& converted);

    virtual void scrollPointers(const brelo::PointerInformation& pointers, const brelo::Vector& scroll, double time);
    virtual void endPointers(const brelo::PointerInformation& pointers, double time);
    virtual void cancelPointers(const brelo::PointerInformation& pointers, double time);

    // DigitalStylusEventListener: passed on to the listener, except the last three kinds.
    void onDigitalStylusControllerChanged(DigitalStylusControllerAdapter* adapter) override;
    void onDigitalStylusTypeChanged(int32_t oldType, int32_t newType) override;
    void onDigitalStylusConnected(int32_t type, const brelo::String& name) override;
    void onDigitalStylusDisconnected(int32_t type, const brelo::String& name) override;
    void onDigitalStylusActivated(int32_t type, const brelo::String& name) override;
    void onDigitalStylusDeactivated(int32_t type, const brelo::String& name) override;
    void onDigitalStylusAttached(DigitalStylus* stylus) override;
    void onDigitalStylusChanged(DigitalStylus* stylus) override;
    void onDigitalStylusDetached(DigitalStylus* stylus) override;
    void onDigitalStylusButtonDown(int32_t button) override;
    void onDigitalStylusButtonUp(int32_t button) override;
    void onDigitalStylusButtonCancel(int32_t button) override;
    void onDigitalStylusNotification(int32_t first, int32_t second) override;

    // Win32PointerDeviceListener: a contact entering is the pen going down, leaving is up.
    void onPointerDeviceAdded(brelo::Win32PointerDevice* device) override;
    void onPointerDeviceRemoved(brelo::Win32PointerDevice* device) override;
    void onPointerDeviceChanged(brelo::Win32PointerDevice* device) override;
    void onPointerDeviceEnterPointer(brelo::Win32PointerDevice* device, unsigned pointerId,
                                     const brelo::PointerState& state) override;
    void onPointerDeviceLeavePointer(brelo::Win32PointerDevice* device, unsigned pointerId,
                                     const brelo::PointerState& state) override;
    void onPointerDeviceUpdatePointer(brelo::Win32PointerDevice* device, unsigned pointerId,
                                      const brelo::PointerState& state) override;

private:
    bool canStart() const { return !started && view != nullptr; }
    void setUpStylusType(int32_t type);
    void tearDownStylusType(int32_t type);
    void enableWindowsInk();
    void addPenDevice(brelo::Win32PointerDevice* device, bool notify);
    void applyDeviceChange(bool changed, const brelo::String& oldName, bool notify);
    void addConnectedType(int32_t type, const brelo::String& name);
    void removeConnectedType(int32_t type, const brelo::String& name);
    DigitalStylus* getActiveWindowsInk() const;
    void attachStylus(DigitalStylus* stylus);
    void notifyStylusAttached(DigitalStylus* stylus);
    void detachStylus(DigitalStylus* stylus);
    void updateButtons(brelo::Win32PointerDevice* device, unsigned pointerId, const brelo::PointerState& state,
                       bool releaseAll);

    DigitalStylusEventListener* listener = nullptr;
    brelo::BreloEngine* engine = nullptr;
    bool started = false;
    int32_t stylusType = 0;
    std::unordered_set<int32_t> connectedTypes;
    DigitalStylus* currentStylus = nullptr;
    brelo::BreloView* view;
    std::unique_ptr<WindowsInk> windowsInk;
    std::vector<bool> buttonStates;
};

}  // namespace veskpaint
