#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/geometry/FloatRange.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/EffectParameterHolder.h"
#include "veskpaint/chunk/ImageChunk.h"

namespace veskpaint {

// The range a parameter of an effect may take.
struct ParameterRange {
    brelo::FloatRange range;
    bool isInteger = false;
};

// One applied filter effect: which effect, on which layer, its parameters, strings and image.
// It is also the working copy of an effect command (with ranges and a modified mark that are
// not stored) and the stored parameters of an adjustment layer.
class EffectChunk : public Chunk, public EffectParameterHolder {
public:
    static constexpr int32_t kChunkId = 0x02000900;
    static constexpr int16_t kCurrentVersion = 7;
    static constexpr int16_t kNoEffect = 32767;
    static constexpr int32_t kNoLayer = static_cast<int32_t>(0x80000000u);
    // Effects that also change layer attributes the meta information keeps.
    static constexpr int16_t kEffectGodRays = 73;
    static constexpr int16_t kEffectSatin = 81;

    EffectChunk() : EffectChunk(1) {}
    explicit EffectChunk(int16_t commandVersion);
    EffectChunk(const EffectChunk& other);
    // Takes the values of other; keeps this record's ranges and modified mark.
    EffectChunk& operator=(const EffectChunk& other);
    ~EffectChunk() override;

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<EffectChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override;
    brelo::String toString() const override;
    brelo::String toShortString() const override;
    brelo::String getOperationName() const override;

    int16_t getEffectType() const override { return EffectType; }
    int32_t getFlag() const override { return static_cast<int32_t>(Flag); }
    void setFlag(int32_t flag) override;
    int32_t getParameterCount() const override { return static_cast<int32_t>(ParameterF.size()); }
    float getParameterF(int32_t index) const override;
    void setParameterF(int32_t index, float value) override;
    void resizeParameters(int32_t count) override;
    int32_t getCommonFlag() const override { return CommonFlag; }
    void setCommonFlag(int32_t flag) override;
    int16_t getCommandVersion() const override { return CommandVersion; }
    int32_t getStringCount() const override { return static_cast<int32_t>(StringArray.size()); }
    brelo::String getString(int32_t index) const override;
    void setString(int32_t index, const brelo::String& text) override;
    void resizeStrings(int32_t count) override;
    bool fitsParameterLayout(const std::vector<float>& parameters) const override {
        return validateParameterLayout(parameters);
    }

    void copyFrom(const EffectChunk& other);
    // -1: as many ranges as parameters. New ranges are unbounded.
    void resizeParameterRanges(int32_t count);
    // Stores the range and the value rounded (halves away from zero) and clamped; returns it.
    float setParameterIntRange(int32_t index, float value, int32_t min, int32_t max);
    float setParameterFloatRange(int32_t index, float value, float min, float max);
    void addGradationParameterRanges(int32_t index);
    // Every value into its range; true when nothing changed and the layout fits the ranges.
    bool clampParameters();
    bool validateParameterLayout(const std::vector<float>& values) const;
    void setFlagBit(int32_t bit, bool on);
    // Takes ownership of a new image; the image already held changes nothing.
    void setImage(ImageChunk* image);
    bool getModified() const { return Modified; }
    void setModified(bool modified) { Modified = modified; }

    int16_t Version = kCurrentVersion;
    int16_t EffectType = kNoEffect;
    int32_t TargetLayerId = kNoLayer;
    uint32_t Flag = 0;
    std::vector<float> ParameterF;
    bool Modified = true;
    std::shared_ptr<ImageChunk> Image;
    int32_t CommonFlag = 0;
    int16_t CommandVersion = 1;
    std::vector<ParameterRange> ParameterRanges;
    std::vector<std::vector<ParameterRange>> ParameterGroups;
    std::vector<brelo::String> StringArray;
};

}  // namespace veskpaint
