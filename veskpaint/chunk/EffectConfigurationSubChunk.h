#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/GradationDataSubChunk.h"

namespace veskpaint {

class EffectParameterHolder;

// The parameters with which the user last applied one effect type, so that its next use
// starts from them. Always holds a gradation.
class EffectConfigurationSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e09;
    static constexpr int16_t kCurrentVersion = 7;
    static constexpr int16_t kNoEffectType = 0x7fff;
    static constexpr int32_t kDefaultConfigurationVersion = 1;
    static constexpr int16_t kDefaultCommandVersion = 1;
    // No gradation parameter block in the effect's parameters.
    static constexpr int32_t kNoGradationParameters = -1;
    // A gradation parameter block: interpolation kind, stop count, then per stop position,
    // red, green, blue and alpha.
    static constexpr int32_t kGradationStopsOffset = 2;
    static constexpr int32_t kGradationStopSize = 5;

    // A new record with the white transparent-to-opaque gradation.
    EffectConfigurationSubChunk();
    EffectConfigurationSubChunk(const EffectConfigurationSubChunk& other);
    EffectConfigurationSubChunk& operator=(const EffectConfigurationSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Takes the effect's type, flag words, parameters, strings and command version; the
    // record's own versions and gradation stay.
    void setFromEffectChunk(const EffectParameterHolder& effect);
    // Mask bits of the flag word and the parameters at keepIndexes keep the target's values;
    // flagged gradation stops take the drawing colour. Parameters outside the record's list
    // are never written.
    bool applyToEffectChunk(EffectParameterHolder& target, const std::set<int32_t>& keepIndexes, int32_t flagMask,
                            int32_t gradationStart, const brelo::Color& drawingColor) const;
    bool isCompatibleWith(const EffectParameterHolder& effect) const;
    void setGradation(const GradationDataSubChunk& data);
    const GradationDataSubChunk& getGradation() const { return *gradation; }
    // New entries are 0.
    void resizeParameters(int32_t count);

    int16_t Version = kCurrentVersion;
    int16_t EffectType = kNoEffectType;
    int32_t Flag = 0;
    std::vector<float> ParameterF;
    int32_t CommonFlag = 0;
    int32_t ConfigurationVersion = kDefaultConfigurationVersion;
    int16_t CommandVersion = kDefaultCommandVersion;
    std::vector<brelo::String> StringArray;

private:
    std::unique_ptr<GradationDataSubChunk> gradation;
};

}  // namespace veskpaint
