#include "veskpaint/chunk/EffectConfigurationSubChunk.h"

#include "brelo/gl/GradationData.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/EffectParameterHolder.h"

namespace veskpaint {

namespace {

// White fading from transparent to opaque.
std::unique_ptr<GradationDataSubChunk> makeNewEffectGradation() {
    brelo::GradationData data;
    data.functionType = brelo::GradationData::Linear;
    brelo::GradationNode start;
    start.color = brelo::Color(255, 255, 255, 0);
    start.position = 0.0f;
    brelo::GradationNode end;
    end.color = brelo::Color(255, 255, 255, 255);
    end.position = 1.0f;
    data.nodes = {start, end};
    return std::make_unique<GradationDataSubChunk>(data);
}

}  // namespace

EffectConfigurationSubChunk::EffectConfigurationSubChunk() : Chunk(kChunkId), gradation(makeNewEffectGradation()) {}

EffectConfigurationSubChunk::EffectConfigurationSubChunk(const EffectConfigurationSubChunk& other)
    : Chunk(other),
      Version(other.Version),
      EffectType(other.EffectType),
      Flag(other.Flag),
      ParameterF(other.ParameterF),
      CommonFlag(other.CommonFlag),
      ConfigurationVersion(other.ConfigurationVersion),
      CommandVersion(other.CommandVersion),
      StringArray(other.StringArray),
      gradation(std::make_unique<GradationDataSubChunk>(*other.gradation)) {}

EffectConfigurationSubChunk& EffectConfigurationSubChunk::operator=(const EffectConfigurationSubChunk& other) {
    if (this != &other) {
        EffectConfigurationSubChunk copy(other);
        Chunk::operator=(other);
        Version = copy.Version;
        EffectType = copy.EffectType;
        Flag = copy.Flag;
        ParameterF = std::move(copy.ParameterF);
        CommonFlag = copy.CommonFlag;
        ConfigurationVersion = copy.ConfigurationVersion;
        CommandVersion = copy.CommandVersion;
        StringArray = std::move(copy.StringArray);
        gradation = std::move(copy.gradation);
    }
    return *this;
}

std::unique_ptr<Chunk> EffectConfigurationSubChunk::clone() const {
    return std::make_unique<EffectConfigurationSubChunk>(*this);
}

void EffectConfigurationSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeShort(Version);
    out.writeShort(EffectType);
    out.writeInt(Flag);
    out.writeFloatArray(ParameterF);
    out.writeInt(CommonFlag);
    out.writeInt(ConfigurationVersion);
    out.writeShort(CommandVersion);
    out.writeStringArray(StringArray);
    out.writeSubChunkOne(gradation.get());
}

void EffectConfigurationSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readShortWithDefault(kCurrentVersion);
    EffectType = in.readShortWithDefault(kNoEffectType);
    Flag = in.readIntWithDefault(0);
    ParameterF.clear();
    in.readFloatArray(ParameterF);
    CommonFlag = in.readIntWithDefault(0);
    ConfigurationVersion = in.readIntWithDefault(kDefaultConfigurationVersion);
    CommandVersion = in.readShortWithDefault(kDefaultCommandVersion);
    StringArray.clear();
    in.readStringArray(StringArray);
    gradation = in.readSubChunkOneWithDefault<GradationDataSubChunk>();
}

void EffectConfigurationSubChunk::setFromEffectChunk(const EffectParameterHolder& effect) {
    EffectType = effect.getEffectType();
    Flag = effect.getFlag();
    const int32_t parameterCount = effect.getParameterCount();
    ParameterF.assign(static_cast<size_t>(parameterCount > 0 ? parameterCount : 0), 0.0f);
    for (int32_t i = 0; i < parameterCount; ++i) {
        ParameterF[static_cast<size_t>(i)] = effect.getParameterF(i);
    }
    CommonFlag = effect.getCommonFlag();
    CommandVersion = effect.getCommandVersion();
    const int32_t stringCount = effect.getStringCount();
    StringArray.assign(static_cast<size_t>(stringCount > 0 ? stringCount : 0), brelo::String());
    for (int32_t i = 0; i < stringCount; ++i) {
        StringArray[static_cast<size_t>(i)] = effect.getString(i);
    }
}

bool EffectConfigurationSubChunk::applyToEffectChunk(EffectParameterHolder& target,
                                                     const std::set<int32_t>& keepIndexes, int32_t flagMask,
                                                     int32_t gradationStart, const brelo::Color& drawingColor) const {
    target.setFlag((Flag & ~flagMask) | (target.getFlag() & flagMask));
    const int32_t count = static_cast<int32_t>(ParameterF.size());
    target.resizeParameters(count);
    for (int32_t i = 0; i < count; ++i) {
        if (keepIndexes.count(i) == 0) {
            target.setParameterF(i, ParameterF[static_cast<size_t>(i)]);
        }
    }
    if (gradationStart != kNoGradationParameters) {
        // Done in 64 bits: a stored gradation with many stops must not wrap an index back
        // into the list.
        const auto setIfInside = [&target, count](int64_t index, uint8_t value) {
            if (index >= 0 && index < count) {
                target.setParameterF(static_cast<int32_t>(index), static_cast<float>(value));
            }
        };
        for (size_t i = 0; i < gradation->Nodes.size(); ++i) {
            const GradationNodeSubChunk& node = *gradation->Nodes[i];
            const int64_t stop =
                int64_t{gradationStart} + kGradationStopsOffset + static_cast<int64_t>(i) * kGradationStopSize;
            if ((node.Flag & GradationNodeSubChunk::kFlagFollowDrawingColor) != 0) {
                setIfInside(stop + 1, drawingColor.r);
                setIfInside(stop + 2, drawingColor.g);
                setIfInside(stop + 3, drawingColor.b);
            }
            if ((node.Flag & GradationNodeSubChunk::kFlagFollowDrawingAlpha) != 0) {
                setIfInside(stop + 4, drawingColor.a);
            }
        }
    }
    target.setCommonFlag(CommonFlag);
    const int32_t stringCount = static_cast<int32_t>(StringArray.size());
    target.resizeStrings(stringCount);
    for (int32_t i = 0; i < stringCount; ++i) {
        target.setString(i, StringArray[static_cast<size_t>(i)]);
    }
    return true;
}

bool EffectConfigurationSubChunk::isCompatibleWith(const EffectParameterHolder& effect) const {
    return effect.fitsParameterLayout(ParameterF);
}

void EffectConfigurationSubChunk::setGradation(const GradationDataSubChunk& data) {
    gradation = std::make_unique<GradationDataSubChunk>(data);
}

void EffectConfigurationSubChunk::resizeParameters(int32_t count) {
    ParameterF.resize(static_cast<size_t>(count > 0 ? count : 0), 0.0f);
}

brelo::String EffectConfigurationSubChunk::toString() const {
    brelo::String text = brelo::String(U"EffectConfigurationSubChunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + brelo::String::fromInt16(Version) + U"\n";
    text += U"  EffectType:" + brelo::String::fromInt16(EffectType) + U"\n";
    text += U"  Flag:" + brelo::String::fromInt(Flag) + U"\n";
    for (size_t i = 0; i < ParameterF.size(); ++i) {
        text += U"  ParameterF" + brelo::String::fromInt(static_cast<int32_t>(i)) + U":" +
                brelo::String::fromFloat(ParameterF[i]) + U"\n";
    }
    text += U"  ConfigurationVersion:" + brelo::String::fromInt(ConfigurationVersion) + U"\n";
    text += U"  CommandVersion:" + brelo::String::fromInt16(CommandVersion) + U"\n";
    for (size_t i = 0; i < StringArray.size(); ++i) {
        text += U"  StringArray" + brelo::String::fromInt(static_cast<int32_t>(i)) + U":" + StringArray[i] + U"\n";
    }
    text += U"  Gradation Data:" + gradation->toString();
    return text;
}

brelo::String EffectConfigurationSubChunk::toShortString() const {
    return brelo::String(U" EffectConfigurationSubChunk(") + getChunkIdString() + U")  EffectType:" +
           brelo::String::fromInt16(EffectType);
}

}  // namespace veskpaint
