#include "veskpaint/chunk/EffectChunk.h"

#include <cmath>
#include <limits>

#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/SubChunkEntries.h"

namespace veskpaint {

namespace {

constexpr int32_t kGradationGroupSize = 5;

ParameterRange unboundedRange() {
    ParameterRange range;
    range.range.setUnbounded();
    return range;
}

ParameterRange makeRange(float min, float max, bool isInteger) {
    ParameterRange range;
    range.range.set(min, max);
    range.isInteger = isInteger;
    return range;
}

float settle(const ParameterRange& range, float value) {
    if (range.isInteger) {
        value = std::round(value);
    }
    return range.range.clamp(value);
}

bool sameValue(float a, float b) {
    return a == b;
}

bool isGroupCount(float value) {
    return value >= 0.0f && std::floor(value) == value && std::isfinite(value);
}

}  // namespace

EffectChunk::EffectChunk(int16_t commandVersion) : Chunk(kChunkId), CommandVersion(commandVersion) {}

EffectChunk::EffectChunk(const EffectChunk& other) : Chunk(other), EffectParameterHolder(other) {
    copyFrom(other);
}

EffectChunk& EffectChunk::operator=(const EffectChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        copyFrom(other);
    }
    return *this;
}

EffectChunk::~EffectChunk() = default;

void EffectChunk::copyFrom(const EffectChunk& other) {
    Version = other.Version;
    EffectType = other.EffectType;
    TargetLayerId = other.TargetLayerId;
    Flag = other.Flag;
    ParameterF = other.ParameterF;
    Image = other.Image;
    CommonFlag = other.CommonFlag;
    CommandVersion = other.CommandVersion;
    StringArray = other.StringArray;
}

void EffectChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeShort(Version);
    out.writeShort(EffectType);
    out.writeInt(TargetLayerId);
    out.writeInt(static_cast<int32_t>(Flag));
    out.writeFloatArray(ParameterF);
    const bool hasImage = Image && Image->Image.hasData() && Image->Image.length > 0;
    out.writeSubChunkOne(hasImage ? Image.get() : nullptr);
    out.writeInt(CommonFlag);
    out.writeShort(CommandVersion);
    out.writeStringArray(StringArray);
}

void EffectChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readDoubleWithDefault(0.0);
    Version = in.readShortWithDefault(kCurrentVersion);
    EffectType = in.readShortWithDefault(kNoEffect);
    TargetLayerId = in.readIntWithDefault(kNoLayer);
    Flag = static_cast<uint32_t>(in.readIntWithDefault(0));
    ParameterF.clear();
    in.readFloatArray(ParameterF);
    std::shared_ptr<ImageChunk> image;
    readSubChunkEntries(in, [&image, &in](int32_t id, int32_t) {
        if (id == ImageChunk::kChunkId && !image) {
            image = std::make_shared<ImageChunk>();
            image->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        }
    });
    // A record read from a file always has an image object, empty when none was stored.
    Image = image ? std::move(image) : std::make_shared<ImageChunk>();
    CommonFlag = in.readIntWithDefault(1);
    CommandVersion = in.readShortWithDefault(1);
    StringArray.clear();
    in.readStringArray(StringArray);
}

int32_t EffectChunk::getChangeFlags() const {
    const int32_t flags = kChangeFlagModifyingArt | kChangeFlagUndoable | kChangeFlagModifyingLayerImage;
    return EffectType == kEffectGodRays || EffectType == kEffectSatin ? flags | kChangeFlagModifyingLayerStructure
                                                                       : flags;
}

brelo::String EffectChunk::getOperationName() const {
    // The names of the effects belong to the effect catalogue; the record itself knows the
    // name of "no effect" only.
    return brelo::StringUtil::localize(EffectType == kNoEffect ? U"Canvas_Effect_None" : U"Unknown");
}

void EffectChunk::setFlag(int32_t flag) {
    Flag = static_cast<uint32_t>(flag);
    Modified = true;
}

float EffectChunk::getParameterF(int32_t index) const {
    return index >= 0 && index < getParameterCount() ? ParameterF[static_cast<size_t>(index)] : 0.0f;
}

void EffectChunk::setParameterF(int32_t index, float value) {
    if (index >= 0 && index < getParameterCount()) {
        ParameterF[static_cast<size_t>(index)] = value;
        Modified = true;
    }
}

void EffectChunk::resizeParameters(int32_t count) {
    ParameterF.resize(static_cast<size_t>(std::max(count, 0)), 0.0f);
    Modified = true;
}

void EffectChunk::setCommonFlag(int32_t flag) {
    CommonFlag = flag;
}

brelo::String EffectChunk::getString(int32_t index) const {
    return index >= 0 && index < getStringCount() ? StringArray[static_cast<size_t>(index)] : brelo::String();
}

void EffectChunk::setString(int32_t index, const brelo::String& text) {
    if (index >= 0 && index < getStringCount()) {
        StringArray[static_cast<size_t>(index)] = text;
        Modified = true;
    }
}

void EffectChunk::resizeStrings(int32_t count) {
    StringArray.resize(static_cast<size_t>(std::max(count, 0)));
}

void EffectChunk::resizeParameterRanges(int32_t count) {
    const int32_t size = count < 0 ? getParameterCount() : count;
    ParameterRanges.resize(static_cast<size_t>(size), unboundedRange());
}

float EffectChunk::setParameterIntRange(int32_t index, float value, int32_t min, int32_t max) {
    const ParameterRange range = makeRange(static_cast<float>(min), static_cast<float>(max), true);
    if (index >= 0 && static_cast<size_t>(index) < ParameterRanges.size()) {
        ParameterRanges[static_cast<size_t>(index)] = range;
    }
    const float settled = settle(range, value);
    setParameterF(index, settled);
    return settled;
}

float EffectChunk::setParameterFloatRange(int32_t index, float value, float min, float max) {
    const ParameterRange range = makeRange(min, max, false);
    if (index >= 0 && static_cast<size_t>(index) < ParameterRanges.size()) {
        ParameterRanges[static_cast<size_t>(index)] = range;
    }
    const float settled = settle(range, value);
    setParameterF(index, settled);
    return settled;
}

void EffectChunk::addGradationParameterRanges(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < ParameterRanges.size()) {
        ParameterRanges[static_cast<size_t>(index)] = makeRange(0.0f, 3.0f, true);
    }
    std::vector<ParameterRange> group{makeRange(0.0f, 1.0f, false)};
    for (int32_t channel = 1; channel < kGradationGroupSize; ++channel) {
        group.push_back(makeRange(0.0f, 255.0f, true));
    }
    ParameterGroups.push_back(std::move(group));
}

bool EffectChunk::clampParameters() {
    if (ParameterF.size() < ParameterRanges.size()) {
        return false;
    }
    bool changed = false;
    auto settleAt = [this, &changed](size_t at, const ParameterRange& range) {
        const float old = ParameterF[at];
        ParameterF[at] = settle(range, old);
        changed = changed || !sameValue(old, ParameterF[at]);
    };
    for (size_t i = 0; i < ParameterRanges.size(); ++i) {
        settleAt(i, ParameterRanges[i]);
    }
    size_t at = ParameterRanges.size();
    for (const auto& group : ParameterGroups) {
        if (at >= ParameterF.size() || !isGroupCount(ParameterF[at])) {
            return false;
        }
        const auto count = static_cast<int64_t>(ParameterF[at]);
        ++at;
        for (int64_t repetition = 0; repetition < count; ++repetition) {
            for (const ParameterRange& range : group) {
                if (at >= ParameterF.size()) {
                    return false;
                }
                settleAt(at, range);
                ++at;
            }
        }
    }
    return !changed;
}

bool EffectChunk::validateParameterLayout(const std::vector<float>& values) const {
    size_t at = ParameterRanges.size();
    for (const auto& group : ParameterGroups) {
        if (at >= values.size() || !isGroupCount(values[at])) {
            return false;
        }
        const auto count = static_cast<uint64_t>(values[at]);
        ++at;
        // A count that cannot fit the list ends the check before the sum could overflow.
        if (count > values.size() || count * group.size() > values.size() - at) {
            return false;
        }
        at += static_cast<size_t>(count) * group.size();
    }
    return at == values.size();
}

void EffectChunk::setFlagBit(int32_t bit, bool on) {
    const uint32_t mask = 1u << (static_cast<uint32_t>(bit) % 32u);
    Flag = on ? (Flag | mask) : (Flag & ~mask);
    Modified = true;
}

void EffectChunk::setImage(ImageChunk* image) {
    if (image == Image.get()) {
        return;
    }
    Image.reset(image);
    Modified = true;
}

brelo::String EffectChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Effect chunk(" + getChunkIdString() + U")  EffectType:" +
           brelo::String::fromInt(EffectType);
}

brelo::String EffectChunk::toString() const {
    brelo::String text = U"Effect chunk(" + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  EffectType:" + brelo::String::fromInt(EffectType) + U"\n";
    text += U"  Flag:" + brelo::String::formatInt(static_cast<int32_t>(Flag), "%08x") + U"\n";
    for (size_t i = 0; i < ParameterF.size(); ++i) {
        text += U"  ParameterF" + brelo::String::fromInt(static_cast<int32_t>(i)) + U":" +
                brelo::String::fromFloat(ParameterF[i]) + U"\n";
    }
    text += U"  CommonFlag:" + brelo::String::formatInt(CommonFlag, "%08x") + U"\n";
    text += U"  CommandVersion:" + brelo::String::fromInt(CommandVersion) + U"\n";
    for (size_t i = 0; i < StringArray.size(); ++i) {
        text += U"  StringArray" + brelo::String::fromInt(static_cast<int32_t>(i)) + U":" + StringArray[i] + U"\n";
    }
    return text;
}

}  // namespace veskpaint
