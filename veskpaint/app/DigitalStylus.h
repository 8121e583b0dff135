#pragma once

#include <cstdint>
#include <unordered_set>

#include "brelo/engine/String.h"

namespace veskpaint {

// The application's model of a pen: its stylus type, name, the palm-rejection modes it
// offers, its buttons and what it reports. Main thread only.
class DigitalStylus {
public:
    static constexpr int32_t kTypeNone = 0;
    static constexpr int32_t kTypeWindowsInk = 16;
    static constexpr int32_t kPalmRejectionNone = 0;
    static constexpr int32_t kPalmRejectionDriver = 1;
    static constexpr int32_t kPalmRejectionCanvas = 2;
    static constexpr int32_t kPalmRejectionHover = 3;
    static constexpr int32_t kButtonActionDefault = 11;

    DigitalStylus() = default;
    DigitalStylus(const DigitalStylus&) = delete;
    DigitalStylus& operator=(const DigitalStylus&) = delete;
    virtual ~DigitalStylus() = default;

    virtual int32_t getType() const = 0;
    virtual brelo::String getName() const = 0;
    virtual bool isAvailable() const = 0;
    virtual void deactivate() = 0;
    virtual bool activate() = 0;
    virtual bool isHoverSupported() const { return false; }
    virtual std::unordered_set<int32_t> getPalmRejectionModes() const { return palmRejectionModes; }
    virtual int32_t getButtonCount() const { return 0; }
    virtual bool isPressureSupported(int32_t pointerKind) const { return false; }
    virtual float getMinimumPressure() const { return 0.0f; }
    virtual float getMaximumPressure() const { return 0.0f; }
    virtual void setDriverPalmRejectionEnabled(bool enabled) {}
    virtual bool prefersDriverPalmRejection() const { return false; }
    virtual bool isTiltSupported() const { return false; }
    virtual bool isAzimuthSupported() const { return false; }
    virtual bool showsStylusOptionRow() const { return false; }
    virtual void refresh() {}

    bool isSupportedPalmRejectionMode(int32_t mode) const { return palmRejectionModes.count(mode) != 0; }
    bool isDriverPalmRejectionSupported() const { return isSupportedPalmRejectionMode(kPalmRejectionDriver); }
    bool isCanvasPalmRejectionSupported() const { return isSupportedPalmRejectionMode(kPalmRejectionCanvas); }
    // The mode stored for this stylus type when it is offered, else the type's default
    // when offered, else none.
    int32_t getValidPalmRejectionMode(int32_t current) const;
    // The next mode of the palm-rejection toggle.
    int32_t getNextPalmRejectionMode(int32_t current) const;

    // The localised name of a stylus type; "Unknown" for types that name no stylus.
    static brelo::String getStylusDisplayName(int32_t type);
    static bool isTabletVendorType(int32_t type);
    static bool isSystemStylusType(int32_t type);
    // What a released stylus button does when its configured action is the default one.
    static int32_t resolveButtonAction(int32_t type, int32_t button, int32_t action);

protected:
    std::unordered_set<int32_t> palmRejectionModes;
};

}  // namespace veskpaint
