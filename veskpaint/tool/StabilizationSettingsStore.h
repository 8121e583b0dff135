#pragma once

#include <cstdint>

namespace veskpaint {

class StabilizationSubChunk;

// Where the stabilization settings are kept between editing screens: the configuration's
// five records and its method bit. Without a store the tool starts from the records'
// defaults with the real-time method and keeps changes for the screen only.
class StabilizationSettingsStore {
public:
    virtual ~StabilizationSettingsStore() = default;
    virtual void getStabilization(int32_t index, StabilizationSubChunk& record) const = 0;
    virtual void setStabilization(int32_t index, const StabilizationSubChunk& record) = 0;
    // Configuration flag 0x20: set means stabilise after the stroke.
    virtual bool isAfterStrokeMethod() const = 0;
    virtual void setAfterStrokeMethod(bool afterStroke) = 0;
    virtual void save() = 0;
};

}  // namespace veskpaint
