#include "veskpaint/chunk/LayerSubChunk.h"

#include <cmath>

#include "brelo/gl/TextureManager.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

struct OperatorEntry {
    const char32_t* name;
    // Null where the operator has no display key and shows as "Blend(n)".
    const char32_t* displayKey;
    int32_t compose;
    int32_t brush;
};

// Indexed by operator value 0 to 44.
const OperatorEntry kOperatorTable[] = {
    {U"Normal", U"Canvas_Operator_Normal", 0, 0},
    {U"Add", U"Canvas_Operator_Add", 1, 1},
    {U"Multiply", U"Canvas_Operator_Multiply", 3, 3},
    {U"Invert", U"Canvas_Operator_Invert", 22, 0},
    {U"OverwriteAlpha", U"Canvas_Operator_OverwriteAlpha", 0, 0},
    {U"Overlay", U"Canvas_Operator_Overlay", 5, 0},
    {U"Eraser", U"Canvas_Operator_Eraser", 35, 0},
    {U"Subtract", U"Canvas_Operator_Subtract", 2, 1},
    {U"Overwrite", U"Canvas_Operator_Overwrite", 0, 0},
    {U"Screen", U"Canvas_Operator_Screen", 4, 4},
    {U"Unknown", nullptr, 0, 0},
    {U"Unknown", U"Canvas_Operator_Behind", 36, 0},
    {U"Unknown", nullptr, 0, 0},
    {U"Darken", U"Canvas_Operator_Darken", 6, 6},
    {U"ColorBurn", U"Canvas_Operator_ColorBurn", 7, 7},
    {U"LinearBurn", U"Canvas_Operator_LinearBurn", 8, 8},
    {U"DarkerColor", U"Canvas_Operator_DarkerColor", 9, 9},
    {U"Lighten", U"Canvas_Operator_Lighten", 10, 10},
    {U"ColorDodge", U"Canvas_Operator_ColorDodge", 11, 11},
    {U"LinearDodge", U"Canvas_Operator_LinearDodge", 12, 12},
    {U"LighterColor", U"Canvas_Operator_LighterColor", 13, 13},
    {U"SoftLight", U"Canvas_Operator_SoftLight", 14, 0},
    {U"HardLight", U"Canvas_Operator_HardLight", 15, 0},
    {U"VividLight", U"Canvas_Operator_VividLight", 16, 0},
    {U"LinearLight", U"Canvas_Operator_LinearLight", 18, 0},
    {U"PinLight", U"Canvas_Operator_PinLight", 19, 0},
    {U"HardMix", U"Canvas_Operator_HardMix", 20, 0},
    {U"Difference", U"Canvas_Operator_Difference", 23, 0},
    {U"Exclusion", U"Canvas_Operator_Exclusion", 24, 0},
    {U"Divide", U"Canvas_Operator_Divide", 25, 3},
    {U"Hue", U"Canvas_Operator_Hue", 26, 0},
    {U"Saturation", U"Canvas_Operator_Saturation", 28, 0},
    {U"Color", U"Canvas_Operator_Color", 30, 0},
    {U"Luminosity", U"Canvas_Operator_Luminosity", 32, 0},
    {U"AlphaMax", U"Canvas_Operator_AlphaMax", 34, 34},
    {U"BehindPattern", U"Canvas_Operator_BehindPattern", 0, 36},
    {U"Chain", U"Canvas_Operator_Chain", 0, 37},
    {U"Luminosity", U"Canvas_Operator_Luminosity", 33, 0},
    {U"Flat", U"Canvas_Operator_Flat", 0, 34},
    {U"Hue", U"Canvas_Operator_Hue", 27, 0},
    {U"Saturation", U"Canvas_Operator_Saturation", 29, 0},
    {U"Color", U"Canvas_Operator_Color", 31, 0},
    {U"VividLight", U"Canvas_Operator_VividLight", 17, 0},
    {U"HardMix", U"Canvas_Operator_HardMix", 21, 0},
    {U"Unknown", nullptr, 0, 0},
};
constexpr int32_t kMappedOperatorLimit = 43;

const char32_t* const kPatternNames[] = {U"Dot",   U"Hori",   U"Vert",   U"SlashR",  U"SlashL",
                                         U"Cross", U"CrossX", U"Square", U"SquareX", U"Noise"};
constexpr int32_t kPatternCount = 10;
constexpr int32_t kNoisePatternNumber = 10;
const int32_t kPatternScales[] = {4, 6, 8, 12, 16};

const OperatorEntry* operatorEntry(LayerOperator op) {
    if (op < 0 || op > LayerSubChunk::kLastPlainOperator) {
        return nullptr;
    }
    return &kOperatorTable[op];
}

// Operators that the CPU image composition knows by the compose number.
bool hasImageBlendType(LayerOperator op) {
    return op == 1 || op == 2 || op == 3 || op == 5 || op == 7 || op == 9 || (op >= 13 && op <= 33) || op == 37 ||
           (op >= 39 && op <= 43);
}

brelo::String boolText(bool value) {
    return brelo::String::fromBool(value);
}

}  // namespace

LayerSubChunk::LayerSubChunk() : Chunk(kChunkId) {}

LayerSubChunk::LayerSubChunk(const LayerSubChunk& other) : Chunk(other) {
    copyFrom(other);
}

LayerSubChunk& LayerSubChunk::operator=(const LayerSubChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        copyFrom(other);
    }
    return *this;
}

LayerSubChunk::~LayerSubChunk() = default;

void LayerSubChunk::copyFrom(const LayerSubChunk& other) {
    if (this == &other) {
        return;
    }
    chunkId = other.chunkId;
    LayerID = other.LayerID;
    Flag = other.Flag;
    Flag2 = other.Flag2;
    Alpha = other.Alpha;
    Operator = other.Operator;
    SourceLayerID = other.SourceLayerID;
    LayerName = other.LayerName;
    Integer0 = other.Integer0;
    Integer1 = other.Integer1;
    ParentId = other.ParentId;
    adjustmentLayerSubChunk = other.adjustmentLayerSubChunk
                                  ? std::make_unique<AdjustmentLayerSubChunk>(*other.adjustmentLayerSubChunk)
                                  : nullptr;
    FrameCurrentLayerId = other.FrameCurrentLayerId;
    FrameDuration = other.FrameDuration;
}

std::unique_ptr<Chunk> LayerSubChunk::clone() const {
    return std::make_unique<LayerSubChunk>(*this);
}

void LayerSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(LayerID);
    out.writeByte(Flag);
    out.writeFloat(Alpha);
    out.writeInt(Operator);
    out.writeInt(Integer0);
    out.writeInt(SourceLayerID);
    out.writeString(LayerName);
    out.writeInt(Integer1);
    out.writeInt(Flag2);
    out.writeInt(ParentId);
    out.writeSubChunkOne(adjustmentLayerSubChunk.get());
    out.writeInt(FrameCurrentLayerId);
    out.writeInt(FrameDuration);
}

void LayerSubChunk::readClassSpecifics(ChunkInputStream& in) {
    LayerID = in.readInt();
    Flag = in.readByte();
    Alpha = in.readFloat();
    Operator = in.readInt();
    Integer0 = in.readInt();
    SourceLayerID = in.readIntWithDefault(kNoLayer);
    LayerName = in.readStringWithDefault(brelo::String());
    Integer1 = in.readIntWithDefault(-1);
    Flag2 = in.readIntWithDefault(0);
    // Records from before the tree had folders hang under the canvas root.
    ParentId = in.readIntWithDefault(LayerID < 0 ? kNoLayer : kCanvasRootFolderId);
    adjustmentLayerSubChunk = in.readSubChunkOne<AdjustmentLayerSubChunk>();
    FrameCurrentLayerId = in.readIntWithDefault(kNoLayer);
    FrameDuration = in.readIntWithDefault(-1);
}

LayerKind LayerSubChunk::getKind() const {
    if (getIsFolder()) {
        return (Flag2 & kFlag2AnimationFrame) != 0 ? LayerKind::AnimationFrame : LayerKind::Folder;
    }
    if ((Flag & kFlagTextLayer) != 0) {
        return LayerKind::Text;
    }
    if ((Flag & kFlagFrameLayer) != 0) {
        return LayerKind::Frame;
    }
    if ((Flag & kFlagShapeLayer) != 0) {
        return LayerKind::Shape;
    }
    if ((Flag2 & kFlag2AdjustmentLayer) != 0) {
        return LayerKind::Adjustment;
    }
    return LayerKind::Normal;
}

void LayerSubChunk::setKind(LayerKind kind, std::unique_ptr<AdjustmentLayerSubChunk> adjustment) {
    chunkId = (kind == LayerKind::Folder || kind == LayerKind::AnimationFrame) ? kFolderChunkId : kChunkId;
    Flag = static_cast<uint8_t>(Flag & ~(kFlagTextLayer | kFlagFrameLayer | kFlagShapeLayer));
    Flag2 &= ~(kFlag2AdjustmentLayer | kFlag2AnimationFrame);
    switch (kind) {
        case LayerKind::Text: Flag |= kFlagTextLayer; break;
        case LayerKind::Frame: Flag |= kFlagFrameLayer; break;
        case LayerKind::Shape: Flag |= kFlagShapeLayer; break;
        case LayerKind::AnimationFrame: Flag2 |= kFlag2AnimationFrame; break;
        case LayerKind::Adjustment:
            Flag2 |= kFlag2AdjustmentLayer;
            if (adjustment) {
                adjustmentLayerSubChunk = std::move(adjustment);
            } else if (!adjustmentLayerSubChunk) {
                adjustmentLayerSubChunk = std::make_unique<AdjustmentLayerSubChunk>();
            }
            return;
        case LayerKind::Normal:
        case LayerKind::Folder: break;
    }
    adjustmentLayerSubChunk.reset();
}

void LayerSubChunk::setAdjustmentLayerSubChunk(std::unique_ptr<AdjustmentLayerSubChunk> adjustment) {
    setKind(LayerKind::Adjustment, std::move(adjustment));
}

void LayerSubChunk::resetKind() {
    Flag2 &= ~kFlag2Bit7;
    setKind(LayerKind::Normal);
    FrameCurrentLayerId = kNoLayer;
    FrameDuration = -1;
}

void LayerSubChunk::copyKindFrom(const LayerSubChunk& other) {
    const LayerKind kind = other.getKind();
    std::unique_ptr<AdjustmentLayerSubChunk> adjustment;
    if (kind == LayerKind::Adjustment && other.adjustmentLayerSubChunk) {
        adjustment = std::make_unique<AdjustmentLayerSubChunk>(*other.adjustmentLayerSubChunk);
    }
    setKind(kind, std::move(adjustment));
}

void LayerSubChunk::setApparentArtDirection(int32_t turns) {
    const int32_t quarter = ((turns % 4) + 4) % 4;
    Flag2 = (Flag2 & ~kFlag2ArtDirectionMask) | (quarter << kFlag2ArtDirectionShift);
}

void LayerSubChunk::setInteger1Low(float value) {
    const auto packed = static_cast<uint32_t>(static_cast<int64_t>(std::lround(value * 1000.0f))) & 0xFFFFu;
    Integer1 = static_cast<int32_t>((static_cast<uint32_t>(Integer1) & 0xFFFF0000u) | packed);
}

void LayerSubChunk::setInteger1High(float value) {
    const auto packed = static_cast<uint32_t>(static_cast<int64_t>(std::lround(value * 1000.0f))) & 0xFFFFu;
    Integer1 = static_cast<int32_t>((static_cast<uint32_t>(Integer1) & 0x0000FFFFu) | (packed << 16));
}

float LayerSubChunk::getInteger1Low() const {
    return static_cast<float>((static_cast<uint32_t>(Integer1) & 0xFFFFu) / 1000.0);
}

float LayerSubChunk::getInteger1High() const {
    return static_cast<float>((static_cast<uint32_t>(Integer1) >> 16) / 1000.0);
}

bool LayerSubChunk::isEqual(const LayerSubChunk& other, bool ignoreFlag2Bit7, bool ignoreFrameCurrentLayerId) const {
    const int32_t flag2Mask = ignoreFlag2Bit7 ? ~kFlag2Bit7 : ~0;
    return chunkId == other.chunkId && LayerID == other.LayerID && Flag == other.Flag &&
           (Flag2 & flag2Mask) == (other.Flag2 & flag2Mask) && Alpha == other.Alpha && Operator == other.Operator &&
           Integer0 == other.Integer0 && Integer1 == other.Integer1 && SourceLayerID == other.SourceLayerID &&
           LayerName == other.LayerName && ParentId == other.ParentId &&
           (ignoreFrameCurrentLayerId || FrameCurrentLayerId == other.FrameCurrentLayerId) &&
           FrameDuration == other.FrameDuration;
}

brelo::String LayerSubChunk::getOperatorName(LayerOperator op) {
    if (isPatternOperator(op)) {
        const int32_t pattern = op >> 8;
        if (pattern < 1 || pattern > kPatternCount) {
            return U"Unknown Pattern";
        }
        return brelo::String(U"Pattern") + kPatternNames[pattern - 1] + brelo::String::fromInt(op & 0xFF);
    }
    const OperatorEntry* entry = operatorEntry(op);
    return entry != nullptr ? brelo::String(entry->name) : brelo::String(U"Unknown");
}

brelo::String LayerSubChunk::getOperatorDisplayName(LayerOperator op) {
    if (isPatternOperator(op)) {
        const int32_t pattern = op >> 8;
        if (pattern < 1 || pattern > kPatternCount) {
            return U"Error Pattern";
        }
        brelo::String text = brelo::StringUtil::localize(brelo::String(U"Canvas_Operator_Pattern") + kPatternNames[pattern - 1]);
        if (pattern != kNoisePatternNumber) {
            text += U" L" + brelo::String::fromInt(op & 0xFF);
        }
        return text;
    }
    const OperatorEntry* entry = operatorEntry(op);
    if (entry == nullptr || entry->displayKey == nullptr) {
        return brelo::String(U"Blend(") + brelo::String::fromInt(op) + U")";
    }
    return brelo::StringUtil::localize(entry->displayKey);
}

int32_t LayerSubChunk::toComposeBlendType(LayerOperator op) {
    return op >= 0 && op <= kMappedOperatorLimit ? kOperatorTable[op].compose : 0;
}

int32_t LayerSubChunk::toBrushComposeBlendType(bool exact, LayerOperator op) {
    const int32_t result = op >= 0 && op <= kMappedOperatorLimit ? kOperatorTable[op].brush : 0;
    if (exact) {
        return result;
    }
    if (result == 4 || (result >= 10 && result <= 13)) {
        return 1;
    }
    if (result >= 6 && result <= 9) {
        return 3;
    }
    return result;
}

int32_t LayerSubChunk::toImageBlendType(LayerOperator op) {
    return hasImageBlendType(op) ? kOperatorTable[op].compose : 0;
}

void LayerSubChunk::getPatternParameters(LayerOperator op, int32_t& scaleIndex, int32_t& patternIndex) {
    if (!isPatternOperator(op)) {
        return;
    }
    patternIndex = (op >> 8) - 1;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kPatternScales)); ++i) {
        if ((op & 0xFF) == kPatternScales[i]) {
            scaleIndex = i;
        }
    }
}

brelo::Texture* LayerSubChunk::getPatternTexture(LayerOperator op) {
    int32_t scaleIndex = 0;
    int32_t patternIndex = 0;
    getPatternParameters(op, scaleIndex, patternIndex);
    return brelo::TextureManager::getPatternTextureByIndex(scaleIndex, patternIndex);
}

brelo::String LayerSubChunk::getKindName(LayerKind kind) {
    switch (kind) {
        case LayerKind::Folder:
        case LayerKind::AnimationFrame: return U"Folder";
        case LayerKind::Text: return U"Text";
        case LayerKind::Frame: return U"Frame";
        case LayerKind::Shape: return U"Shape";
        case LayerKind::Adjustment: return U"Adjustment";
        case LayerKind::Normal: break;
    }
    return U"Normal";
}

brelo::String LayerSubChunk::toString() const {
    brelo::String text = brelo::String(U"Layer sub chunk(") + getChunkIdString() + U")\n";
    text += U"  LayerID:" + brelo::String::fromInt(LayerID) + U"\n";
    text += U"  Flag:" + brelo::String::formatUInt8(Flag, "%02hhx") + U"\n";
    text += U"  Flag2:" + brelo::String::formatInt(Flag2, "%08x") + U"\n";
    text += U"    IsVisible:" + boolText((Flag & kFlagVisible) != 0) + U"\n";
    text += U"    IsClipping:" + boolText((Flag & kFlagClipping) != 0) + U"\n";
    text += U"    IsTextLayer:" + boolText((Flag & kFlagTextLayer) != 0) + U"\n";
    text += U"    IsAlphaLocked:" + boolText((Flag & kFlagAlphaLocked) != 0) + U"\n";
    text += U"    IsFrameLayer:" + boolText((Flag & kFlagFrameLayer) != 0) + U"\n";
    text += U"    IsFolder:" + boolText(getIsFolder()) + U"\n";
    text += U"    TwoColors:" + boolText(getIsTwoColors()) + U"\n";
    text += U"    FullColor:" + boolText(getIsFullColor()) + U"\n";
    text += U"    PlacedBlack:" + boolText((Flag & kFlagPlacedBlack) != 0) + U"\n";
    text += U"    PlacedWhite:" + boolText((Flag & kFlagPlacedWhite) != 0) + U"\n";
    text += U"    WaterColor:" + boolText(getIsWaterColor()) + U"\n";
    text += U"  Alpha:" + brelo::String::fromFloat(Alpha) + U"\n";
    text += U"  Operator:" + getOperatorName(Operator) + U"\n";
    brelo::String source = SourceLayerID == kNoLayer            ? brelo::String(U"Not exists")
                           : SourceLayerID == kImageSourceLayerId ? brelo::String(U"Image")
                                                                  : brelo::String::fromInt(SourceLayerID);
    text += U"  SourceLayerID:" + source + U"\n";
    text += U"  LayerName:" + LayerName + U"\n";
    text += U"  Integer0:" + brelo::String::fromInt(Integer0) + U"\n";
    text += U"  Integer1:" + brelo::String::fromInt(Integer1) + U"\n";
    text += U"  ParentId:" + brelo::String::fromInt(ParentId) + U"\n";
    text += U"  FrameCurrentLayerId:" + brelo::String::fromInt(FrameCurrentLayerId) + U"\n";
    text += U"  FrameDuration:" + brelo::String::fromInt(FrameDuration) + U"\n";
    return text;
}

brelo::String LayerSubChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Layer sub chunk(" + getChunkIdString() + U") LayerID:" +
           brelo::String::fromInt(LayerID) + U" Visible:" + boolText((Flag & kFlagVisible) != 0) + U" Kind:" +
           getKindName(getKind()) + U" Alpha:" + brelo::String::fromFloat(Alpha) + U" Operator:" +
           getOperatorName(Operator);
}

}  // namespace veskpaint
