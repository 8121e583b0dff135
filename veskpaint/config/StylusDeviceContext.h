#pragma once

#include <cstdint>

namespace veskpaint {

// What a settings import asks of the platform's stylus support: which stylus types the
// platform knows and the adapter of the stylus in use. The engine's stylus layer implements it.
class StylusDeviceContext {
public:
    virtual ~StylusDeviceContext() = default;
    virtual bool isStylusTypeSupported(int32_t stylusType) const = 0;
    // False when no stylus adapter is active; the adapter queries below are then not asked.
    virtual bool hasActiveAdapter() const = 0;
    virtual int32_t getAdapterStylusType() const = 0;
    virtual bool getAdapterAlternativeMode() const = 0;
    virtual bool isPalmRejectionTypeSupported(int32_t palmRejectionType) const = 0;
    virtual int32_t getNearestPalmRejectionType(int32_t palmRejectionType) const = 0;
};

}  // namespace veskpaint
