#pragma once

#include <cstdint>
#include <vector>

#include "brelo/geometry/Vector.h"

namespace veskpaint {

// What the pen model and the stylus tool read and write of the configuration record, which
// lives above this library: the engine installs one (StylusSettings::install). Without one
// every value is its default and nothing is stored.
class StylusSettings {
public:
    virtual ~StylusSettings() = default;

    virtual int32_t getSelectionPalmRejectionType() const = 0;
    virtual void setSelectionPalmRejectionType(int32_t type) = 0;
    // 0 when nothing is stored for the stylus type.
    virtual int32_t getLastSelectionPalmRejectionType(int32_t stylusType) const = 0;
    virtual void setLastSelectionPalmRejectionType(int32_t stylusType, int32_t type) = 0;
    virtual int32_t getDefaultPalmRejectionType(int32_t stylusType, bool alternative) const = 0;
    virtual bool isPressureSensitivityEnabled() const = 0;
    virtual brelo::Vector getTouchOffset() const = 0;
    // The user's own curve of a pressure-curve kind; false when there is none.
    virtual bool getPressureCurvePoints(int32_t kind, std::vector<brelo::Vector>* out) const = 0;
    virtual void save() = 0;

    // Main thread; null uninstalls. The caller keeps the object alive while installed.
    static void install(StylusSettings* settings);
    static StylusSettings* get();
};

}  // namespace veskpaint
