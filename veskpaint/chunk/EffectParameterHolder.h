#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/String.h"

namespace veskpaint {

// What the effect configuration reads from and applies to an effect operation record. The
// effect records live in the edit-operation records above this library and implement it.
class EffectParameterHolder {
public:
    virtual ~EffectParameterHolder() = default;

    virtual int16_t getEffectType() const = 0;
    virtual int32_t getFlag() const = 0;
    virtual void setFlag(int32_t flag) = 0;

    virtual int32_t getParameterCount() const = 0;
    virtual float getParameterF(int32_t index) const = 0;
    virtual void setParameterF(int32_t index, float value) = 0;
    // New entries are 0.
    virtual void resizeParameters(int32_t count) = 0;

    virtual int32_t getCommonFlag() const = 0;
    virtual void setCommonFlag(int32_t flag) = 0;
    virtual int16_t getCommandVersion() const = 0;

    virtual int32_t getStringCount() const = 0;
    virtual brelo::String getString(int32_t index) const = 0;
    virtual void setString(int32_t index, const brelo::String& text) = 0;
    virtual void resizeStrings(int32_t count) = 0;

    // True when parameters fit this effect's parameter layout with exactly their length.
    virtual bool fitsParameterLayout(const std::vector<float>& parameters) const = 0;
};

}  // namespace veskpaint
