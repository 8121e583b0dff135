#include "veskpaint/chunk/BrushParameterSubChunk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "brelo/util/Md5Hash.h"
#include "veskpaint/chunk/BrushCatalog.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/LayerSubChunk.h"

namespace veskpaint {

namespace {

constexpr float kMaxPixelThickness = 16384.0f;
constexpr float kMinPixelThickness = 0.3f;
constexpr float kMinPixelMaxThickness = 3.0f;
constexpr float kMinRatioThickness = 0.0003f;
constexpr float kMinRatioMaxThickness = 0.003f;
constexpr float kDrawingTolerance = 0.000001f;
constexpr int32_t kMinGraphPoints = 2;
constexpr float kMinParticleCount = 1.0f;
constexpr float kMaxParticleCount = 100.0f;
constexpr float kParticleAreaDivisor = 10000.0f;
constexpr float kWholeRoundingLimit = 20.0f;
constexpr int32_t kAlignedAngleSizeLimit = 32;
constexpr int32_t kWaterJitterSizeLimit = 30;
constexpr int32_t kDerivedPatternIndexOffset = 203;
constexpr int32_t kLayerOperatorNormal = 0;
constexpr int32_t kLayerOperatorEraser = 6;
constexpr int32_t kComposeBlendFramebufferFetch = 1;
constexpr int32_t kComposeBlendMinMax = 3;

bool inRange(float value, float low, float high) {
    return value >= low && value <= high;
}

bool sameBytes(const Binary& a, const Binary& b) {
    if (a.length != b.length || a.hasData() != b.hasData()) {
        return false;
    }
    return !a.hasData() || a.length <= 0 || std::memcmp(a.data.get(), b.data.get(), static_cast<size_t>(a.length)) == 0;
}

bool sameGraph(const std::vector<brelo::Vector>& a, const std::vector<brelo::Vector>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y) {
            return false;
        }
    }
    return true;
}

bool isPlainBrushWithLowerMinimum(int32_t brushType) {
    return brushType == static_cast<int32_t>(BrushType::GPen) || brushType == static_cast<int32_t>(BrushType::Pen) ||
           brushType == static_cast<int32_t>(BrushType::GPenHard);
}

brelo::String hexOfMd5(const Binary& md5) {
    if (!md5.hasData() || md5.length <= 0) {
        return U"nullptr";
    }
    static constexpr char32_t kDigits[] = U"0123456789abcdef";
    brelo::String text = U"0x";
    for (int32_t i = 0; i < md5.length; ++i) {
        text += kDigits[md5.data[i] >> 4];
        text += kDigits[md5.data[i] & 15];
    }
    return text;
}

// 16 bytes a line, each line led by its offset, a space after every second byte.
brelo::String hexDump(const ChunkOutputStream& out) {
    static constexpr char32_t kDigits[] = U"0123456789abcdef";
    const uint8_t* bytes = out.getBuffer();
    const int32_t length = out.getLength();
    brelo::String text;
    for (int32_t i = 0; i < length; ++i) {
        if (i % 16 == 0) {
            for (int32_t shift = 12; shift >= 0; shift -= 4) {
                text += kDigits[(i >> shift) & 15];
            }
            text += U": ";
        }
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
        if (i % 2 == 1) {
            text += U' ';
        }
        if (i % 16 == 15) {
            text += U'\n';
        }
    }
    if (length % 16 != 0) {
        text += U'\n';
    }
    return text;
}

brelo::String hex32(uint32_t value) {
    static constexpr char32_t kDigits[] = U"0123456789abcdef";
    brelo::String text;
    for (int32_t shift = 28; shift >= 0; shift -= 4) {
        text += kDigits[(value >> shift) & 15];
    }
    return text;
}

}  // namespace

BrushParameterSubChunk::BrushParameterSubChunk() : Chunk(kChunkId) {}

BrushParameterSubChunk::BrushParameterSubChunk(int32_t thicknessType) : Chunk(kChunkId), ThicknessType(thicknessType) {}

BrushParameterSubChunk::BrushParameterSubChunk(const BrushParameterSubChunk& source) : Chunk(source) {
    copyParameters(source, true, true);
}

BrushParameterSubChunk& BrushParameterSubChunk::operator=(const BrushParameterSubChunk& source) {
    if (this != &source) {
        BrushParameterSubChunk copy(source);
        Chunk::operator=(source);
        copyParameters(copy, true, true);
    }
    return *this;
}

std::unique_ptr<Chunk> BrushParameterSubChunk::clone() const {
    return std::make_unique<BrushParameterSubChunk>(*this);
}

void BrushParameterSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    if (ChunkVersion == 0) {
        out.writeInt(BrushAlgorithm);
        out.writeInt(OldBrushType);
        out.writeInt(OldBrushPatternIndex);
    } else {
        out.writeShort(ChunkVersion);
        out.writeShort(BrushAlgorithm);
        out.writeInt(BrushId);
        out.writeInt(OriginalBrushId);
    }
    for (float value : {Thickness, MaxThickness, ThicknessOfStart, ThicknessOfEnd, AlphaOfStart, AlphaOfEnd,
                        InitialAngle, Spacing, PatternAlpha}) {
        out.writeFloat(value);
    }
    out.writeInt(static_cast<int32_t>(Flag));
    for (float value : {ThicknessToPressure, OpacityToPressure, JitterRotation, JitterOpacity, JitterThickness}) {
        out.writeFloat(value);
    }
    if (ChunkVersion == 0) {
        return;
    }
    out.writeSubChunks(OriginalParameter);
    for (float value : {Opacity, JitterPosition, JitterSpacing, JitterHue, JitterSaturation, JitterBrightness, ColorMix,
                        Wetness, Dragging, ThicknessToSpeed, OpacityToSpeed, BlurringToSpeed, BlurringToPressure,
                        TextureScale, TextureAngle, TextureOpacity, TextureMoving, MinThickness}) {
        out.writeFloat(value);
    }
    out.writeBinary(BrushPatternMd5);
    out.writeBinary(TexturePatternMd5);
    if ((Flag & kSettingBrushName) != 0) {
        out.writeString(BrushName);
    }
    out.writeInt(BlendingMode);
    out.writeColor(InnerColor);
    for (float value : {FrameShadowSize, ParticleSize, ParticleDensity, ParticleDeviation, BlurringOfStart,
                        BlurringOfMiddle, BlurringOfEnd}) {
        out.writeFloat(value);
    }
    out.writeBinary(BlurringTextureMd5);
    for (float value : {BlurringTextureDegree, JitterBlurring, FrameShadowAngle, FrameShadowDistance, Aspect,
                        DiscreteRatio, TextureLowerLimit}) {
        out.writeFloat(value);
    }
    out.writeInt(static_cast<int32_t>(Flag2));
    out.writeInt(BrushPatternCustomNo);
    out.writeInt(TexturePatternCustomNo);
    out.writeInt(BlurringTextureCustomNo);
    out.writeFloat(AveragePatternAlpha);
    out.writeVectorArray(ThicknessPressureGraph);
    out.writeVectorArray(OpacityPressureGraph);
    out.writeSubChunkOne(LockedParameter.get());
}

std::unique_ptr<BrushParameterSubChunk> BrushParameterSubChunk::readNested(ChunkInputStream& in) const {
    std::unique_ptr<BrushParameterSubChunk> nested;
    if (in.startChunk() == kChunkId) {
        nested = std::make_unique<BrushParameterSubChunk>(ThicknessType);
        nested->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
    }
    in.endChunk();
    return nested;
}

void BrushParameterSubChunk::readClassSpecifics(ChunkInputStream& in) {
    const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled();
    ChunkVersion = in.readShort();
    BrushAlgorithm = in.readShort();
    if (ChunkVersion < 1) {
        OldBrushType = in.readInt();
        OldBrushPatternIndex = in.readInt();
    } else {
        BrushId = in.readInt();
        OriginalBrushId = in.readInt();
    }
    for (float* field : {&Thickness, &MaxThickness, &ThicknessOfStart, &ThicknessOfEnd, &AlphaOfStart, &AlphaOfEnd,
                         &InitialAngle, &Spacing, &PatternAlpha}) {
        *field = in.readFloat();
    }
    Flag = static_cast<uint32_t>(in.readInt());
    if (ChunkVersion >= 1) {
        clampThicknessRange();
    }
    ThicknessToPressure = in.readFloatWithDefault(-2.0f);
    OpacityToPressure = in.readFloatWithDefault(-2.0f);
    JitterRotation = in.readFloatWithDefault(0.0f);
    JitterOpacity = in.readFloatWithDefault(0.0f);
    JitterThickness = in.readFloatWithDefault(0.0f);

    OriginalParameter.clear();
    const int32_t originalCount = in.readIntWithDefault(0);
    for (int32_t i = 0; i < originalCount && in.canRead(8); ++i) {
        if (auto nested = readNested(in)) {
            OriginalParameter.push_back(std::move(nested));
        }
    }

    Opacity = in.readFloatWithDefault(1.0f);
    for (float* field : {&JitterPosition, &JitterSpacing, &JitterHue, &JitterSaturation, &JitterBrightness, &ColorMix,
                         &Wetness, &Dragging, &ThicknessToSpeed, &OpacityToSpeed, &BlurringToSpeed,
                         &BlurringToPressure}) {
        *field = in.readFloatWithDefault(0.0f);
    }
    TextureScale = in.readFloatWithDefault(1.0f);
    TextureAngle = in.readFloatWithDefault(0.0f);
    TextureOpacity = in.readFloatWithDefault(0.0f);
    TextureMoving = in.readFloatWithDefault(0.0f);
    if (in.canRead(4)) {
        MinThickness = in.readFloat();
    } else {
        const int32_t type = catalog ? catalog->getBuiltInBrush(OriginalBrushId).brushType : -1;
        MinThickness = isPlainBrushWithLowerMinimum(type) ? kMinPixelThickness : 1.0f;
    }

    if (in.canRead(4)) {
        BrushPatternMd5 = in.readBinary();
        if (ChunkVersion == 0 && catalog) {
            const int32_t count = catalog->getBuiltInBrushCount();
            int32_t match = 0;
            for (int32_t i = 0; BrushPatternMd5.hasData() && BrushPatternMd5.length >= kMd5Length && i < count; ++i) {
                if (std::memcmp(catalog->getBuiltInBrush(i).patternMd5.data(), BrushPatternMd5.data.get(),
                                kMd5Length) == 0) {
                    match = i;
                    break;
                }
            }
            const BuiltInBrush entry = catalog->getBuiltInBrush(match);
            BrushId = entry.brushId;
            OriginalBrushId = entry.brushId;
            OldBrushType = entry.brushType;
            if (entry.patternKind == BuiltInBrush::kPatternByIndex) {
                OldBrushPatternIndex = entry.patternValue;
            }
        }
    } else if (catalog) {
        int32_t convertedId = 0;
        int32_t tableIndex = 0;
        catalog->convertOldBrushType(OldBrushType, OldBrushPatternIndex, &convertedId, &tableIndex);
        BrushId = convertedId;
        OriginalBrushId = convertedId;
        setMd5(catalog->getBuiltInBrush(tableIndex).patternMd5.data(), BrushPatternMd5);
    }
    if (in.canRead(4)) {
        TexturePatternMd5 = in.readBinary();
    } else {
        TexturePatternMd5.reset();
    }
    BrushName = (Flag & kSettingBrushName) != 0 ? in.readStringWithDefault(U"") : brelo::String();
    BlendingMode = in.readIntWithDefault(0);
    InnerColor = in.readColorWithDefault(brelo::Color(255, 255, 255, 255));
    FrameShadowSize = in.readFloatWithDefault(0.2f);
    ParticleSize = in.readFloatWithDefault(0.05f);
    ParticleDensity = in.readFloatWithDefault(5.0f);
    for (float* field : {&ParticleDeviation, &BlurringOfStart, &BlurringOfMiddle, &BlurringOfEnd}) {
        *field = in.readFloatWithDefault(0.0f);
    }
    if (in.canRead(4)) {
        BlurringTextureMd5 = in.readBinary();
    } else {
        BlurringTextureMd5.reset();
    }
    for (float* field : {&BlurringTextureDegree, &JitterBlurring, &FrameShadowAngle, &FrameShadowDistance, &Aspect,
                         &DiscreteRatio, &TextureLowerLimit}) {
        *field = in.readFloatWithDefault(0.0f);
    }
    Flag2 = static_cast<uint32_t>(in.readIntWithDefault(0));
    BrushPatternCustomNo = in.readIntWithDefault(0);
    TexturePatternCustomNo = in.readIntWithDefault(0);
    BlurringTextureCustomNo = in.readIntWithDefault(0);
    AveragePatternAlpha = in.readFloatWithDefault(0.0f);
    for (std::vector<brelo::Vector>* graph : {&ThicknessPressureGraph, &OpacityPressureGraph}) {
        std::vector<brelo::Vector> stored;
        in.readVectorArray(stored);
        if (static_cast<int32_t>(stored.size()) >= kMinGraphPoints) {
            *graph = std::move(stored);
        }
    }
    if (BrushPatternCustomNo == 0) {
        refreshPatternInfo(catalog.get());
    }

    LockedParameter.reset();
    if (in.readIntWithDefault(0) > 0 && in.canRead(8)) {
        LockedParameter = readNested(in);
    }
    if (isParametersLocked() != (LockedParameter != nullptr)) {
        Flag2 &= ~kIsParametersLocked;
        LockedParameter.reset();
    }
}

void BrushParameterSubChunk::refreshPatternInfo(const BrushCatalog* catalog) {
    if (catalog == nullptr) {
        return;
    }
    const BrushPatternInfo info = catalog->getBrushPatternInfo(BrushPatternMd5);
    Flag = info.isColorPattern ? Flag | kBrushPatternColor : Flag & ~kBrushPatternColor;
    AveragePatternAlpha = info.averageAlpha;
}

void BrushParameterSubChunk::copyParameters(const BrushParameterSubChunk& source, bool withOriginalParameter,
                                            bool withLockedParameter) {
    if (this == &source) {
        return;
    }
    OldBrushType = source.OldBrushType;
    OldBrushPatternIndex = source.OldBrushPatternIndex;
    ChunkVersion = source.ChunkVersion;
    BrushAlgorithm = source.BrushAlgorithm;
    BrushId = source.BrushId;
    OriginalBrushId = source.OriginalBrushId;
    Thickness = source.Thickness;
    MaxThickness = source.MaxThickness;
    ThicknessType = source.ThicknessType;
    ThicknessOfStart = source.ThicknessOfStart;
    ThicknessOfEnd = source.ThicknessOfEnd;
    AlphaOfStart = source.AlphaOfStart;
    AlphaOfEnd = source.AlphaOfEnd;
    InitialAngle = source.InitialAngle;
    Spacing = source.Spacing;
    PatternAlpha = source.PatternAlpha;
    Aspect = source.Aspect;
    Flag = source.Flag;
    Flag2 = withLockedParameter ? source.Flag2 : source.Flag2 & ~kIsParametersLocked;
    ThicknessToPressure = source.ThicknessToPressure;
    OpacityToPressure = source.OpacityToPressure;
    JitterRotation = source.JitterRotation;
    JitterOpacity = source.JitterOpacity;
    JitterThickness = source.JitterThickness;
    if (withOriginalParameter) {
        // Every stored default set is kept: a copy that dropped all but the first would lose
        // them when the copy is written back.
        std::vector<std::unique_ptr<BrushParameterSubChunk>> copies;
        for (const auto& original : source.OriginalParameter) {
            auto copy = std::make_unique<BrushParameterSubChunk>();
            copy->copyParameters(*original, true, true);
            copies.push_back(std::move(copy));
        }
        OriginalParameter = std::move(copies);
    }
    copyMd5(source.BlurringTextureMd5, BlurringTextureMd5);
    BlurringTextureDegree = source.BlurringTextureDegree;
    BlurringOfStart = source.BlurringOfStart;
    BlurringOfMiddle = source.BlurringOfMiddle;
    BlurringOfEnd = source.BlurringOfEnd;
    JitterBlurring = source.JitterBlurring;
    Opacity = source.Opacity;
    JitterPosition = source.JitterPosition;
    JitterSpacing = source.JitterSpacing;
    JitterHue = source.JitterHue;
    JitterSaturation = source.JitterSaturation;
    JitterBrightness = source.JitterBrightness;
    ParticleSize = source.ParticleSize;
    ParticleDensity = source.ParticleDensity;
    ParticleDeviation = source.ParticleDeviation;
    ColorMix = source.ColorMix;
    Wetness = source.Wetness;
    Dragging = source.Dragging;
    ThicknessToSpeed = source.ThicknessToSpeed;
    OpacityToSpeed = source.OpacityToSpeed;
    BlurringToSpeed = source.BlurringToSpeed;
    BlurringToPressure = source.BlurringToPressure;
    TextureScale = source.TextureScale;
    TextureAngle = source.TextureAngle;
    TextureOpacity = source.TextureOpacity;
    TextureMoving = source.TextureMoving;
    MinThickness = source.MinThickness;
    copyMd5(source.BrushPatternMd5, BrushPatternMd5);
    copyMd5(source.TexturePatternMd5, TexturePatternMd5);
    BrushName = source.BrushName;
    BlendingMode = source.BlendingMode;
    InnerColor = source.InnerColor;
    FrameShadowSize = source.FrameShadowSize;
    FrameShadowAngle = source.FrameShadowAngle;
    FrameShadowDistance = source.FrameShadowDistance;
    DiscreteRatio = source.DiscreteRatio;
    TextureLowerLimit = source.TextureLowerLimit;
    BrushPatternCustomNo = source.BrushPatternCustomNo;
    TexturePatternCustomNo = source.TexturePatternCustomNo;
    BlurringTextureCustomNo = source.BlurringTextureCustomNo;
    AveragePatternAlpha = source.AveragePatternAlpha;
    ThicknessPressureGraph = source.ThicknessPressureGraph;
    OpacityPressureGraph = source.OpacityPressureGraph;
    if (BrushPatternCustomNo == 0) {
        refreshPatternInfo(BrushCatalog::getInstalled().get());
    }
    isRecentUsePending = source.isRecentUsePending;
    if (withLockedParameter) {
        LockedParameter.reset();
        if (source.LockedParameter) {
            LockedParameter = std::make_unique<BrushParameterSubChunk>();
            LockedParameter->copyParameters(*source.LockedParameter, false, false);
        }
    }
}

bool BrushParameterSubChunk::equalsDrawingParameters(const BrushParameterSubChunk& other) const {
    if (ChunkVersion != other.ChunkVersion ||
        (ChunkVersion == 0 &&
         (OldBrushType != other.OldBrushType || OldBrushPatternIndex != other.OldBrushPatternIndex))) {
        return false;
    }
    if (BrushAlgorithm != other.BrushAlgorithm || OriginalBrushId != other.OriginalBrushId ||
        Thickness != other.Thickness || ThicknessType != other.ThicknessType ||
        ThicknessOfStart != other.ThicknessOfStart || ThicknessOfEnd != other.ThicknessOfEnd ||
        AlphaOfStart != other.AlphaOfStart || AlphaOfEnd != other.AlphaOfEnd || InitialAngle != other.InitialAngle) {
        return false;
    }
    if (!(std::fabs(Spacing - other.Spacing) < kDrawingTolerance) ||
        !(std::fabs(PatternAlpha - other.PatternAlpha) < kDrawingTolerance) ||
        !(std::fabs(Aspect - other.Aspect) < kDrawingTolerance)) {
        return false;
    }
    if (Flag != other.Flag || (Flag2 & ~kIsParametersLocked) != (other.Flag2 & ~kIsParametersLocked)) {
        return false;
    }
    if (ThicknessToPressure != other.ThicknessToPressure || OpacityToPressure != other.OpacityToPressure ||
        JitterRotation != other.JitterRotation || JitterOpacity != other.JitterOpacity ||
        JitterThickness != other.JitterThickness) {
        return false;
    }
    if (OriginalParameter.size() != other.OriginalParameter.size()) {
        return false;
    }
    // Copies keep every default set, so comparisons look at every one.
    for (size_t i = 0; i < OriginalParameter.size(); ++i) {
        if (*OriginalParameter[i] != *other.OriginalParameter[i]) {
            return false;
        }
    }
    if (!sameBytes(BlurringTextureMd5, other.BlurringTextureMd5)) {
        return false;
    }
    const float mine[] = {BlurringTextureDegree, BlurringOfStart, BlurringOfMiddle, BlurringOfEnd, JitterBlurring,
                          Opacity, JitterPosition, JitterSpacing, JitterHue, JitterSaturation, JitterBrightness,
                          ParticleSize, ParticleDensity, ParticleDeviation, ColorMix, Wetness, Dragging,
                          ThicknessToSpeed, OpacityToSpeed, BlurringToSpeed, BlurringToPressure, TextureScale,
                          TextureAngle, TextureOpacity, TextureMoving};
    const float theirs[] = {other.BlurringTextureDegree, other.BlurringOfStart, other.BlurringOfMiddle,
                            other.BlurringOfEnd, other.JitterBlurring, other.Opacity, other.JitterPosition,
                            other.JitterSpacing, other.JitterHue, other.JitterSaturation, other.JitterBrightness,
                            other.ParticleSize, other.ParticleDensity, other.ParticleDeviation, other.ColorMix,
                            other.Wetness, other.Dragging, other.ThicknessToSpeed, other.OpacityToSpeed,
                            other.BlurringToSpeed, other.BlurringToPressure, other.TextureScale, other.TextureAngle,
                            other.TextureOpacity, other.TextureMoving};
    for (size_t i = 0; i < std::size(mine); ++i) {
        if (mine[i] != theirs[i]) {
            return false;
        }
    }
    if (!sameBytes(BrushPatternMd5, other.BrushPatternMd5) || !sameBytes(TexturePatternMd5, other.TexturePatternMd5) ||
        BrushName != other.BrushName || BlendingMode != other.BlendingMode || !(InnerColor == other.InnerColor)) {
        return false;
    }
    if (FrameShadowSize != other.FrameShadowSize || FrameShadowAngle != other.FrameShadowAngle ||
        FrameShadowDistance != other.FrameShadowDistance || AveragePatternAlpha != other.AveragePatternAlpha ||
        DiscreteRatio != other.DiscreteRatio || TextureLowerLimit != other.TextureLowerLimit ||
        BrushPatternCustomNo != other.BrushPatternCustomNo || TexturePatternCustomNo != other.TexturePatternCustomNo ||
        BlurringTextureCustomNo != other.BlurringTextureCustomNo) {
        return false;
    }
    return sameGraph(ThicknessPressureGraph, other.ThicknessPressureGraph) &&
           sameGraph(OpacityPressureGraph, other.OpacityPressureGraph);
}

bool BrushParameterSubChunk::operator==(const BrushParameterSubChunk& other) const {
    if (!equalsDrawingParameters(other) || MinThickness != other.MinThickness ||
        MaxThickness != other.MaxThickness || Flag2 != other.Flag2 || BrushId != other.BrushId) {
        return false;
    }
    if (!LockedParameter || !other.LockedParameter) {
        return !LockedParameter && !other.LockedParameter;
    }
    return *LockedParameter == *other.LockedParameter;
}

brelo::String BrushParameterSubChunk::getDisplayName() const {
    if ((Flag & kSettingBrushName) != 0) {
        return BrushName;
    }
    const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled();
    if (catalog && OriginalBrushId >= 0 && OriginalBrushId < catalog->getBuiltInBrushCount()) {
        return catalog->getBrushDisplayName(OriginalBrushId);
    }
    return brelo::String();
}

brelo::String BrushParameterSubChunk::getDisplayNameWithBlendingMode(bool withoutBlendingMode) const {
    if (withoutBlendingMode || BlendingMode == kLayerOperatorNormal || BlendingMode == kLayerOperatorEraser) {
        return getDisplayName();
    }
    return getDisplayName() + U" - " + LayerSubChunk::getOperatorDisplayName(BlendingMode);
}

int32_t BrushParameterSubChunk::getBrushType() const {
    const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled();
    return catalog ? catalog->getBuiltInBrush(OriginalBrushId).brushType : -1;
}

int32_t BrushParameterSubChunk::getBrushCategory() const {
    const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled();
    return catalog ? catalog->getBrushCategory(BrushId) : -1;
}

void BrushParameterSubChunk::setMaxThickness(float value) {
    if (ThicknessType == static_cast<int32_t>(BrushThicknessType::Unknown)) {
        return;
    }
    const bool accepted = ThicknessType == static_cast<int32_t>(BrushThicknessType::Pixel)
                              ? inRange(value, kMinPixelThickness, kMaxPixelThickness)
                              : value > 0.0f && value <= 1.0f;
    if (accepted) {
        MaxThickness = value;
    }
}

void BrushParameterSubChunk::setThicknessOfStart(float value) {
    if (inRange(value, 0.0f, 2.0f)) {
        ThicknessOfStart = value;
    }
}

void BrushParameterSubChunk::setThicknessOfEnd(float value) {
    if (inRange(value, 0.0f, 2.0f)) {
        ThicknessOfEnd = value;
    }
}

void BrushParameterSubChunk::setAlphaOfStart(float value) {
    if (inRange(value, 0.01f, 2.0f)) {
        AlphaOfStart = value;
    }
}

void BrushParameterSubChunk::setAlphaOfEnd(float value) {
    if (inRange(value, 0.01f, 2.0f)) {
        AlphaOfEnd = value;
    }
}

void BrushParameterSubChunk::setInitialAngle(float value) {
    if (inRange(value, 0.0f, 360.0f)) {
        InitialAngle = value;
    }
}

void BrushParameterSubChunk::setSpacing(float value) {
    if (inRange(value, 0.0f, 8.0f)) {
        Spacing = value;
    }
}

void BrushParameterSubChunk::setPatternAlpha(float value) {
    if (inRange(value, 0.001f, 1.0f)) {
        PatternAlpha = value;
    }
}

void BrushParameterSubChunk::setThicknessToPressure(float value) {
    if (inRange(value, -2.0f, 2.0f)) {
        ThicknessToPressure = value;
    }
}

void BrushParameterSubChunk::setOpacityToPressure(float value) {
    if (inRange(value, -2.0f, 2.0f)) {
        OpacityToPressure = value;
    }
}

float BrushParameterSubChunk::sizeFor(float value, bool absolute, bool dependsOnCanvas, float thickness,
                                      float canvasScale) {
    if (!absolute) {
        return value * thickness;
    }
    return dependsOnCanvas ? value * canvasScale : value;
}

float BrushParameterSubChunk::getFrameShadowSizeFor(float thickness, float canvasScale) const {
    return sizeFor(FrameShadowSize, (Flag & kAbsoluteFrameSize) != 0, isDependsOnCanvasSize(), thickness, canvasScale);
}

float BrushParameterSubChunk::getFrameShadowDistanceFor(float thickness, float canvasScale) const {
    return sizeFor(FrameShadowDistance, (Flag & kAbsoluteFrameSize) != 0, isDependsOnCanvasSize(), thickness,
                   canvasScale);
}

float BrushParameterSubChunk::getParticleSizeFor(float thickness, float canvasScale) const {
    return sizeFor(ParticleSize, (Flag & kAbsoluteParticleSize) != 0, isDependsOnCanvasSize(), thickness, canvasScale);
}

void BrushParameterSubChunk::setFrameShadowSize(float value, float canvasScale) {
    FrameShadowSize = (Flag & kAbsoluteFrameSize) != 0 && isDependsOnCanvasSize() ? value / canvasScale : value;
}

void BrushParameterSubChunk::setFrameShadowDistance(float value, float canvasScale) {
    FrameShadowDistance = (Flag & kAbsoluteFrameSize) != 0 && isDependsOnCanvasSize() ? value / canvasScale : value;
}

void BrushParameterSubChunk::setParticleSize(float value, float canvasScale) {
    ParticleSize = (Flag & kAbsoluteParticleSize) != 0 && isDependsOnCanvasSize() ? value / canvasScale : value;
}

float BrushParameterSubChunk::getParticleCountFor(float thickness) const {
    if ((Flag & kAbsoluteParticleSize) == 0) {
        return ParticleDensity;
    }
    const float count = std::round(ParticleDensity * thickness * thickness / kParticleAreaDivisor);
    return std::min(std::max(count, kMinParticleCount), kMaxParticleCount);
}

void BrushParameterSubChunk::scaleAbsoluteSizes(float factor) {
    if (!(factor > 0.0f) || isDependsOnCanvasSize()) {
        return;
    }
    if ((Flag & kAbsoluteFrameSize) != 0) {
        FrameShadowSize = roundToParameterRange(factor * FrameShadowSize, kParameterFrameShadowSize);
        FrameShadowDistance = roundToParameterRange(factor * FrameShadowDistance, kParameterFrameShadowDistance);
    }
    if ((Flag & kAbsoluteParticleSize) != 0) {
        ParticleSize = roundToParameterRange(factor * ParticleSize, kParameterParticleSize);
    }
}

float BrushParameterSubChunk::roundToParameterRange(float value, int32_t parameterId) {
    const float rounded = std::fabs(value) >= kWholeRoundingLimit ? std::round(value) : std::round(value * 10.0f) / 10.0f;
    const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled();
    if (!catalog) {
        return rounded;
    }
    float low = 0.0f;
    float high = 0.0f;
    catalog->getParameterRange(parameterId, &low, &high);
    return std::max(std::min(rounded, high), low);
}

void BrushParameterSubChunk::setFrameShadowSizeAbsolute(bool absolute, float thickness, float canvasScale) {
    const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled();
    if (((Flag & kAbsoluteFrameSize) != 0) == absolute || !catalog) {
        return;
    }
    FrameShadowSize = catalog->convertSizeParameterMode(kParameterFrameShadowSize, FrameShadowSize, absolute, thickness,
                                                        canvasScale);
    FrameShadowDistance = catalog->convertSizeParameterMode(kParameterFrameShadowDistance, FrameShadowDistance,
                                                            absolute, thickness, canvasScale);
    Flag = absolute ? Flag | kAbsoluteFrameSize : Flag & ~kAbsoluteFrameSize;
}

void BrushParameterSubChunk::setParticleSizeAbsolute(bool absolute, float thickness, float canvasScale) {
    const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled();
    if (((Flag & kAbsoluteParticleSize) != 0) == absolute || !catalog) {
        return;
    }
    ParticleSize =
        catalog->convertSizeParameterMode(kParameterParticleSize, ParticleSize, absolute, thickness, canvasScale);
    Flag = absolute ? Flag | kAbsoluteParticleSize : Flag & ~kAbsoluteParticleSize;
}

void BrushParameterSubChunk::setBrushPatternMd5(const uint8_t* md5) {
    setMd5(md5, BrushPatternMd5);
    refreshPatternInfo(BrushCatalog::getInstalled().get());
}

void BrushParameterSubChunk::setMd5(const uint8_t* md5, Binary& target) {
    target = md5 != nullptr ? Binary::copyOf(md5, kMd5Length) : Binary();
}

void BrushParameterSubChunk::copyMd5(const Binary& source, Binary& target) {
    target = source.hasData() && source.length == kMd5Length ? source.clone() : Binary();
}

void BrushParameterSubChunk::setThicknessPressureGraph(const std::vector<brelo::Vector>& points) {
    if (!sameGraph(points, ThicknessPressureGraph)) {
        ThicknessPressureGraph = points;
        isThicknessGraphChanged = true;
    }
}

void BrushParameterSubChunk::setOpacityPressureGraph(const std::vector<brelo::Vector>& points) {
    if (!sameGraph(points, OpacityPressureGraph)) {
        OpacityPressureGraph = points;
        isOpacityGraphChanged = true;
    }
}

bool BrushParameterSubChunk::isOneDotTexture(const Binary& md5) {
    return md5.hasData() && md5.length == kMd5Length && std::memcmp(md5.data.get(), kOneDotTextureMd5, kMd5Length) == 0;
}

bool BrushParameterSubChunk::hasBlurring() const {
    if (isOneDotTexture(BlurringTextureMd5)) {
        return false;
    }
    return BlurringTextureDegree > 0.0f || BlurringOfStart > 0.0f || BlurringOfMiddle > 0.0f || BlurringOfEnd > 0.0f;
}

bool BrushParameterSubChunk::hasColorJitter() const {
    return JitterHue > 0.0f || JitterSaturation > 0.0f || JitterBrightness != 0.0f;
}

bool BrushParameterSubChunk::hasTexture() const {
    if ((Flag & kTextureInvert) == 0 && isOneDotTexture(TexturePatternMd5)) {
        return false;
    }
    return TextureOpacity > 0.0f;
}

bool BrushParameterSubChunk::isFramebufferFetchBlend() const {
    return isFramebufferFetchAvailable && (Flag & kFbfBrushBlend) != 0;
}

bool BrushParameterSubChunk::isMinMaxBlend() const {
    return isBlendMinMaxAvailable && (Flag2 & kUseEquationMinMax) != 0;
}

int32_t BrushParameterSubChunk::getCompositeBlendMode() const {
    return LayerSubChunk::toBrushComposeBlendType(isFramebufferFetchBlend(), BlendingMode);
}

int32_t BrushParameterSubChunk::getLayerBlendMode() const {
    return LayerSubChunk::toComposeBlendType(BlendingMode);
}

bool BrushParameterSubChunk::isDirectBlendCompatible(int32_t size, bool allowed) const {
    if (size > kAlignedAngleSizeLimit && InitialAngle != 0.0f) {
        return false;
    }
    if (ThicknessOfStart != 1.0f || ThicknessOfEnd != 1.0f || AlphaOfStart != 1.0f || AlphaOfEnd != 1.0f) {
        return false;
    }
    if (!isOneDotTexture(BlurringTextureMd5) && (BlurringTextureDegree > 0.0f || BlurringOfStart > 0.0f ||
                                                 BlurringOfMiddle > 0.0f || BlurringOfEnd > 0.0f)) {
        return false;
    }
    if ((Flag & (kRotation | kScatter)) != 0 || !(DiscreteRatio >= 1.0f)) {
        return false;
    }
    if (JitterPosition != 0.0f || JitterThickness != 0.0f || JitterOpacity != 0.0f || JitterRotation != 0.0f) {
        return false;
    }
    if (!(((Flag & kTextureInvert) == 0 && isOneDotTexture(TexturePatternMd5)) || !(TextureOpacity > 0.0f))) {
        return false;
    }
    if (ThicknessToSpeed != 0.0f || OpacityToSpeed != 0.0f || ThicknessToPressure != 0.0f ||
        OpacityToPressure != 0.0f) {
        return false;
    }
    return allowed && (BrushAlgorithm == static_cast<int16_t>(BrushAlgorithmType::Single) ||
                       BrushAlgorithm == static_cast<int16_t>(BrushAlgorithmType::Color));
}

int32_t BrushParameterSubChunk::getEffectiveAlgorithm() const {
    if ((Flag & kBrushPatternColor) == 0 && BrushAlgorithm == static_cast<int16_t>(BrushAlgorithmType::Color)) {
        return static_cast<int32_t>(BrushAlgorithmType::Single);
    }
    return BrushAlgorithm;
}

bool BrushParameterSubChunk::holdsWaterCondition(int32_t size, bool allowPlainWater) const {
    return ColorMix > 0.0f || Wetness > 0.0f || (size > kWaterJitterSizeLimit && hasColorJitter() && Dragging > 0.0f) ||
           !allowPlainWater || (Flag & kBrushPatternColor) != 0;
}

bool BrushParameterSubChunk::usesWaterMixing(int32_t size, bool allowPlainWater) const {
    return getEffectiveAlgorithm() == static_cast<int32_t>(BrushAlgorithmType::Water) &&
           holdsWaterCondition(size, allowPlainWater);
}

bool BrushParameterSubChunk::needsSeparateComposition(int32_t size, bool allowPlainWater) const {
    int32_t mode = getCompositeBlendMode();
    if (!isFramebufferFetchBlend() && mode != kComposeBlendFramebufferFetch && mode != kComposeBlendMinMax) {
        mode = 0;
    }
    const int32_t algorithm = getEffectiveAlgorithm();
    bool plain = false;
    if (algorithm == static_cast<int32_t>(BrushAlgorithmType::Single)) {
        plain = (Flag & kBrushPatternColor) == 0;
    } else if (algorithm == static_cast<int32_t>(BrushAlgorithmType::Water)) {
        plain = !holdsWaterCondition(size, allowPlainWater);
    }
    if (algorithm == static_cast<int32_t>(BrushAlgorithmType::Double)) {
        return false;
    }
    return !plain || mode != 0 || hasColorJitter();
}

bool BrushParameterSubChunk::selectCompositionPath(int32_t size, bool forceForSingle, bool allowPlainWater,
                                                   bool* useFramebufferFetch, bool* useMinMax) const {
    int32_t mode = getCompositeBlendMode();
    const int32_t algorithm = getEffectiveAlgorithm();
    const bool usable = !isFramebufferFetchBlend() && algorithm != static_cast<int32_t>(BrushAlgorithmType::Double);
    const bool outputs = useFramebufferFetch != nullptr && useMinMax != nullptr;
    if (outputs) {
        *useFramebufferFetch = usable && mode == kComposeBlendFramebufferFetch;
        *useMinMax = usable && mode == kComposeBlendMinMax;
        if (usable && mode != kComposeBlendFramebufferFetch && mode != kComposeBlendMinMax) {
            mode = 0;
        }
    }
    const bool jitterTest = mode != 0 || hasColorJitter() || !allowPlainWater;
    bool result = false;
    if (algorithm == static_cast<int32_t>(BrushAlgorithmType::Water)) {
        result = !usesWaterMixing(size, allowPlainWater) && jitterTest;
    } else if (algorithm == static_cast<int32_t>(BrushAlgorithmType::Single)) {
        result = jitterTest;
    }
    if (outputs && result && usable && !*useFramebufferFetch && !*useMinMax) {
        *useFramebufferFetch = true;
    }
    if (forceForSingle && algorithm == static_cast<int32_t>(BrushAlgorithmType::Single)) {
        return true;
    }
    return result;
}

void BrushParameterSubChunk::clampThicknessRange() {
    if (ThicknessType == static_cast<int32_t>(BrushThicknessType::Pixel)) {
        if (Thickness < 0.0f) {
            Thickness = kMinPixelThickness;
        } else if (Thickness > kMaxPixelThickness) {
            Thickness = kMaxPixelThickness;
        }
        if (MaxThickness < kMinPixelMaxThickness) {
            MaxThickness = kMinPixelMaxThickness;
        } else if (MaxThickness > kMaxPixelThickness) {
            MaxThickness = kMaxPixelThickness;
        }
        return;
    }
    if (Thickness <= 0.0f) {
        Thickness = kMinRatioThickness;
    } else if (Thickness > 1.0f) {
        Thickness = 1.0f;
    }
    if (MaxThickness <= 0.0f) {
        MaxThickness = kMinRatioMaxThickness;
    } else if (MaxThickness > 1.0f) {
        MaxThickness = 1.0f;
    }
}

void BrushParameterSubChunk::applyCurvePendingMigration(bool clearComposeBit) {
    if ((Flag2 & kIsCurvePendingMigrationApplied) != 0) {
        return;
    }
    Flag2 |= kIsCurvePendingMigrationApplied;
    if (clearComposeBit && BrushAlgorithm != static_cast<int16_t>(BrushAlgorithmType::Double)) {
        Flag &= ~kComposeAtTouchUpCleared;
    }
}

void BrushParameterSubChunk::restoreLockedParameter() {
    if (!LockedParameter) {
        return;
    }
    const brelo::String name = getDisplayName();
    const uint32_t nameBit = Flag & kSettingBrushName;
    copyParameters(*LockedParameter, false, false);
    BrushName = name;
    Flag = (Flag & ~kSettingBrushName) | nameBit;
    Flag2 |= kIsParametersLocked;
}

std::string BrushParameterSubChunk::getParameterHash() const {
    ChunkOutputStream out;
    serialize(out);
    brelo::Md5Hash md5;
    md5.update(out.getBuffer(), out.getLength());
    uint8_t digest[kMd5Length];
    md5.finish(digest);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

brelo::String BrushParameterSubChunk::getBrushAlgorithmName(int32_t algorithm) {
    switch (algorithm) {
        case 0: return U"Single";
        case 1: return U"Water";
        case 2: return U"Double";
        case 3: return U"Color";
        default: return U"Unknown";
    }
}

brelo::String BrushParameterSubChunk::getThicknessTypeName(int32_t type) {
    switch (type) {
        case 0: return U"Unknown";
        case 1: return U"Pixel";
        case 2: return U"Ratio";
        default: return U"Invalid";
    }
}

brelo::String BrushParameterSubChunk::getJitterColorName(int32_t jitterColor) {
    switch (jitterColor) {
        case 0: return U"JitterColorPerPattern";
        case 1: return U"JitterColorPerEndPoint";
        case 2: return U"JitterColorPerStroke";
        default: return U"Unknown";
    }
}

brelo::String BrushParameterSubChunk::getBrushTypeName(int32_t type) {
    static constexpr const char32_t* kNames[] = {U"G_PEN", U"PEN",  U"DIGITAL_PEN", U"AIR_BRUSH", U"CIRCLE",
                                                 U"FLAT",  U"G_PEN_HARD", U"WATER", U"NET",       U"STAMP",
                                                 U"PENCIL", U"OIL", U"ORIENTAL",    U"CHALK"};
    return type >= 0 && type < static_cast<int32_t>(std::size(kNames)) ? brelo::String(kNames[type])
                                                                         : brelo::String(U"Unknown");
}

brelo::String BrushParameterSubChunk::toShortString() const {
    brelo::String text = brelo::String(U"BrushParameter sub chunk(") + getChunkIdString() + U") BrushId:" +
                         brelo::String::fromInt(BrushId);
    if (ChunkVersion == 0) {
        text += U" BrushType (old):" + getBrushTypeName(OldBrushType) + U" BrushPatternIndex (old):" +
                brelo::String::fromInt(OldBrushPatternIndex);
    }
    const int32_t id = BrushId >= kFirstUserBrushId ? OriginalBrushId : BrushId;
    const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled();
    if (catalog) {
        const BuiltInBrush entry = catalog->getBuiltInBrush(id);
        text += U" BrushType:" + getBrushTypeName(entry.brushType);
        text += entry.patternKind == BuiltInBrush::kPatternByIndex ? U" BrushPatternIndex:" : U" BrushPatternNo:";
        text += brelo::String::fromInt(entry.patternValue);
    }
    return text;
}

brelo::String BrushParameterSubChunk::toString() const {
    const auto line = [](const char32_t* label, const brelo::String& value) {
        return brelo::String(U"  ") + label + U":" + value + U"\n";
    };
    brelo::String text = brelo::String(U"BrushParameter sub chunk(") + getChunkIdString() + U")\n";
    text += line(U"ChunkVersion", brelo::String::fromInt16(ChunkVersion));
    text += line(U"BrushAlgorithm", getBrushAlgorithmName(BrushAlgorithm));
    text += line(U"BrushId", brelo::String::fromInt(BrushId));
    text += line(U"OriginalBrushId", brelo::String::fromInt(OriginalBrushId));
    if (ChunkVersion == 0) {
        text += U" BrushType (old):" + getBrushTypeName(OldBrushType) + U"\n";
        text += U" BrushPatternIndex (old):" + brelo::String::fromInt(OldBrushPatternIndex) + U"\n";
    }
    const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled();
    if (catalog) {
        const BuiltInBrush entry = catalog->getBuiltInBrush(OriginalBrushId);
        text += line(U"BrushType", getBrushTypeName(entry.brushType));
        if (BrushId != OriginalBrushId) {
            const BuiltInBrush own = catalog->getBuiltInBrush(BrushId);
            text += line(U"BrushPatternIndex", brelo::String::fromInt(own.patternValue - kDerivedPatternIndexOffset));
        } else {
            text += line(entry.patternKind == BuiltInBrush::kPatternByIndex ? U"BrushPatternIndex" : U"BrushPatternNo",
                         brelo::String::fromInt(entry.patternValue));
        }
    }
    const struct {
        const char32_t* label;
        float value;
    } floats[] = {{U"Thickness", Thickness},
                  {U"MaxThickness", MaxThickness},
                  {U"ThicknessOfStart", ThicknessOfStart},
                  {U"ThicknessOfEnd", ThicknessOfEnd},
                  {U"AlphaOfStart", AlphaOfStart},
                  {U"AlphaOfEnd", AlphaOfEnd},
                  {U"BlurringTextureDegree", BlurringTextureDegree},
                  {U"BlurringOfStart", BlurringOfStart},
                  {U"BlurringOfMiddle", BlurringOfMiddle},
                  {U"BlurringOfEnd", BlurringOfEnd},
                  {U"JitterBlurring", JitterBlurring},
                  {U"InitialAngle", InitialAngle},
                  {U"Spacing", Spacing},
                  {U"PatternAlpha", PatternAlpha},
                  {U"Aspect", Aspect},
                  {U"ThicknessToPressure", ThicknessToPressure},
                  {U"OpacityToPressure", OpacityToPressure},
                  {U"JitterRotation", JitterRotation},
                  {U"JitterOpacity", JitterOpacity},
                  {U"JitterThickness", JitterThickness},
                  {U"Opacity", Opacity},
                  {U"JitterPosition", JitterPosition},
                  {U"JitterSpacing", JitterSpacing},
                  {U"JitterHue", JitterHue},
                  {U"JitterSaturation", JitterSaturation},
                  {U"JitterBrightness", JitterBrightness},
                  {U"ParticleSize", ParticleSize},
                  {U"ParticleDensity", ParticleDensity},
                  {U"ParticleDeviation", ParticleDeviation},
                  {U"ColorMix", ColorMix},
                  {U"Wetness", Wetness},
                  {U"Dragging", Dragging},
                  {U"ThicknessToSpeed", ThicknessToSpeed},
                  {U"OpacityToSpeed", OpacityToSpeed},
                  {U"BlurringToSpeed", BlurringToSpeed},
                  {U"BlurringToPressure", BlurringToPressure},
                  {U"TextureScale", TextureScale},
                  {U"TextureAngle", TextureAngle},
                  {U"TextureOpacity", TextureOpacity},
                  {U"TextureMoving", TextureMoving},
                  {U"MinThickness", MinThickness},
                  {U"FrameShadowSize", FrameShadowSize},
                  {U"FrameShadowAngle", FrameShadowAngle},
                  {U"FrameShadowDistance", FrameShadowDistance},
                  {U"AveragePatternAlpha", AveragePatternAlpha},
                  {U"DiscreteRatio", DiscreteRatio},
                  {U"TextureLowerLimit", TextureLowerLimit}};
    for (const auto& entry : floats) {
        text += line(entry.label, brelo::String::fromFloat(entry.value));
    }
    static constexpr const char32_t* kFlagNames[32] = {
        U"Antialis", U"Rotation", U"UseSaturation", U"ThinSpacing", U"MultiSamplingAntialias", U"EndpointInvisible",
        U"CentralBound", U"Billboard", U"BillboardPerspective", U"SpacingUpperLimit", nullptr, nullptr,
        U"SettingBrushName", U"DefaultParameter", U"FbfBrushBlend", U"ComposeAtTouchUp", U"Scatter",
        U"AngleBasedCenter", U"PerParticle", U"AbsoluteParticleSize", U"AbsoluteTextureSize", U"TextureAntialiasing",
        U"TextureInvert", U"BrushPatternColor", U"AbsoluteFrameSize", U"SelectFrameShadowColor",
        U"BillboardThickness", U"ConstantOpacity", U"NewShapeFadeEnd", U"ApplyTextureFrameShadow", U"EraserBlendAdd",
        U"DependsOnCanvasSize"};
    const auto onOff = [](bool on) { return brelo::String(on ? U"On" : U"Off"); };
    for (int32_t bit = 0; bit < 32; ++bit) {
        if (kFlagNames[bit] == nullptr) {
            continue;
        }
        bool on = (Flag & (1u << bit)) != 0;
        if ((1u << bit) == kComposeAtTouchUpCleared) {
            on = isComposeAtTouchUp();
        } else if ((1u << bit) == kDependsOnCanvasSizeCleared) {
            on = isDependsOnCanvasSize();
        } else if ((1u << bit) == kNewShapeFadeEnd) {
            on = isNewShapeFadeEnd();
        }
        text += line(kFlagNames[bit], onOff(on));
    }
    static constexpr const char32_t* kFlag2Names[] = {
        U"DecreaseOpacity", U"UseEquationMinMax", U"ThicknessPerParticle", U"JitterPositionRestrectedVertically",
        U"WatercolorCorrect", U"UseCurrentColor", U"isAddVector", U"isUseIncorrectPatternRegion", U"isUseBarrelRoll",
        U"isCurvePendingMigrationApplied", U"isUseThicknessPressureGraph", U"isUseOpacityPressureGraph",
        U"isParametersLocked"};
    for (size_t bit = 0; bit < std::size(kFlag2Names); ++bit) {
        text += line(kFlag2Names[bit], onOff((Flag2 & (1u << bit)) != 0));
    }
    text += U"  OriginalParameter:";
    text += OriginalParameter.empty() ? brelo::String(U"\n") : OriginalParameter.front()->toString();
    text += line(U"JitterColor", getJitterColorName(getJitterColor()));
    text += line(U"BrushPatternMd5", hexOfMd5(BrushPatternMd5));
    text += line(U"TexturePatternMd5", hexOfMd5(TexturePatternMd5));
    text += line(U"BlurringTextureMd5", hexOfMd5(BlurringTextureMd5));
    text += line(U"BrushName", BrushName);
    text += line(U"BlendingMode", brelo::String::fromInt(BlendingMode));
    text += line(U"InnerColor", ChunkDump::formatColor(InnerColor));
    text += line(U"ThicknessType", getThicknessTypeName(ThicknessType));
    text += line(U"Flag", hex32(Flag));
    text += line(U"Flag2", hex32(Flag2));
    ChunkOutputStream out;
    serialize(out);
    text += U"  Hex:\n" + hexDump(out);
    text += U"  LockedParameter:";
    text += LockedParameter ? LockedParameter->toString() : brelo::String(U"\n");
    return text;
}

}  // namespace veskpaint
