#pragma once

#include <cstdint>

namespace veskpaint {

class EffectChunk;
class Layer;

// The effect of an adjustment layer as the layer uses it; the effect processors above
// this folder implement it.
class AdjustmentEffectProcessor {
public:
    virtual ~AdjustmentEffectProcessor() = default;
    // Renders the effect of the record from source into target (source may be target).
    virtual void applyEffect(Layer* source, Layer* target, const EffectChunk* effect) = 0;
    // The effect's blend operator parameter, or 2577 when it has none.
    virtual int32_t getLayerOperator(const EffectChunk* effect) = 0;
};

}  // namespace veskpaint
