#include "veskpaint/chunk/BrushArrayChunk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "brelo/engine/Exception.h"
#include "brelo/io/FileInputStream.h"
#include "brelo/io/FileOutputStream.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/DefaultBrushTable.h"

namespace veskpaint {

namespace {

constexpr uint32_t kFlagSmallBrush = 0x1;
constexpr uint32_t kFlagOldColorBlend = 0x4;
constexpr uint32_t kFlagMultiSampling = 0x10;
constexpr uint32_t kFlagDefaultParameter = 0x2000;
constexpr uint32_t kFlagAbsoluteParticle = 0x80000;
constexpr uint32_t kFlagAbsoluteFrame = 0x1000000;
constexpr uint32_t kFlagEraserBlendAdd = 0x40000000;
constexpr uint32_t kFlagPixelThickness = 0x80000000;
// Damaged copies kept beside a brush array file; past them a damaged file stays in place.
constexpr int32_t kMaxDamagedCopies = 100;
constexpr uint32_t kFlag2DecreaseOpacity = 0x1;
constexpr uint32_t kFlag2AspectRegion = 0x80;
constexpr float kSmallBrushPixels = 20.0f;
constexpr float kSmallBrushMinimum = 0.3f;
constexpr float kMinimum = 1.0f;
constexpr float kMinimumMaxThickness = 3.0f;
constexpr float kAspectThreshold = 0.15f;
constexpr int16_t kOldParameterVersion = 1;
constexpr int16_t kParameterVersion = 2;
constexpr int32_t kThicknessPixel = 1;
constexpr int32_t kThicknessRatio = 2;
constexpr std::array<int32_t, 2> kRefilledEraserIds{216, 217};
constexpr std::array<size_t, 2> kRefilledBrushPositions{0, 3};
constexpr int32_t kMissingVersion = 65535;

BrushParameterSubChunk* firstChild(BrushParameterSubChunk& parameter) {
    return parameter.OriginalParameter.empty() ? nullptr : parameter.OriginalParameter.front().get();
}

// The parameter and the chain of first children below it.
template <typename Visit>
void forChain(BrushParameterSubChunk& parameter, Visit visit) {
    for (BrushParameterSubChunk* p = &parameter; p != nullptr; p = firstChild(*p)) {
        visit(*p);
    }
}

void toPixel(BrushParameterSubChunk& p) {
    const uint32_t oldFlag = p.Flag;
    const BrushArrayChunk::PixelThickness converted = BrushArrayChunk::convertThicknessValuesToPixel(
        (oldFlag & kFlagSmallBrush) != 0, p.Thickness, p.MaxThickness, (oldFlag & kFlagAbsoluteParticle) != 0,
        p.ParticleSize, (oldFlag & kFlagAbsoluteFrame) != 0, p.FrameShadowSize, p.FrameShadowDistance);
    p.ThicknessType = kThicknessPixel;
    p.Thickness = converted.thickness;
    p.setMaxThickness(converted.maxThickness);
    p.Flag |= kFlagPixelThickness;
    p.ParticleSize = converted.particleSize;
    p.FrameShadowSize = converted.frameShadowSize;
    p.FrameShadowDistance = converted.frameShadowDistance;
}

void toRatio(BrushParameterSubChunk& p) {
    if ((p.Flag & kFlagAbsoluteParticle) != 0) {
        p.ParticleSize /= BrushArrayChunk::kThicknessUnitScale;
    }
    if ((p.Flag & kFlagAbsoluteFrame) != 0) {
        p.FrameShadowSize /= BrushArrayChunk::kThicknessUnitScale;
        p.FrameShadowDistance /= BrushArrayChunk::kThicknessUnitScale;
    }
    p.ThicknessType = kThicknessRatio;
    p.Thickness = std::min(1.0f, p.Thickness / BrushArrayChunk::kThicknessUnitScale);
    p.setMaxThickness(std::min(1.0f, p.MaxThickness / BrushArrayChunk::kThicknessUnitScale));
    p.Flag &= ~kFlagPixelThickness;
}

void appendList(brelo::String& text, const char32_t* label,
                const std::vector<std::unique_ptr<BrushParameterSubChunk>>& list) {
    text += label;
    for (size_t i = 0; i < list.size(); ++i) {
        text += U"    [" + brelo::String::fromUInt64(i) + U"]:" + list[i]->toShortString() + U"\n";
    }
}

}  // namespace

BrushArrayChunk::BrushArrayChunk() : Chunk(kChunkId) {}

BrushArrayChunk::BrushArrayChunk(const BrushArrayChunk& other)
    : Chunk(other),
      ChunkVersion(other.ChunkVersion),
      SelectedBrushId(other.SelectedBrushId),
      MaxBrushId(other.MaxBrushId),
      LastSelectedUnlockedAndPreparedBrushId(other.LastSelectedUnlockedAndPreparedBrushId),
      History(other.History),
      LastSelectedArray(other.LastSelectedArray),
      ArrayFlags(other.ArrayFlags) {
    for (const auto& parameter : other.BaseParameterArray) {
        BaseParameterArray.push_back(std::make_unique<BrushParameterSubChunk>(*parameter));
    }
    for (const auto& parameter : other.CustomParameterArray) {
        CustomParameterArray.push_back(std::make_unique<BrushParameterSubChunk>(*parameter));
    }
    if (other.StandaloneParameter) {
        StandaloneParameter = std::make_unique<BrushParameterSubChunk>(*other.StandaloneParameter);
    }
}

BrushArrayChunk::~BrushArrayChunk() = default;

std::unique_ptr<Chunk> BrushArrayChunk::clone() const {
    return std::make_unique<BrushArrayChunk>(*this);
}

void BrushArrayChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeShort(static_cast<int16_t>(ArrayFlags));
    out.writeShort(static_cast<int16_t>(ChunkVersion));
    out.writeInt(SelectedBrushId);
    out.writeInt(MaxBrushId);
    out.writeSubChunks(BaseParameterArray);
    out.writeSubChunks(CustomParameterArray);
    out.writeIntArray(History);
    out.writeByte(LastSelectedArray);
    out.writeInt(LastSelectedUnlockedAndPreparedBrushId);
    out.writeSubChunkOne(StandaloneParameter.get());
}

void BrushArrayChunk::readParameterList(ChunkInputStream& in, std::vector<std::unique_ptr<BrushParameterSubChunk>>& list,
                                        int32_t thicknessType) {
    list.clear();
    if (!in.canRead(4)) {
        return;
    }
    const int32_t count = in.readInt();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = in.startChunk();
        if (id == BrushParameterSubChunk::kChunkId) {
            auto parameter = std::make_unique<BrushParameterSubChunk>(thicknessType);
            parameter->setChunkId(id);
            parameter->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            if (parameter->BrushId >= MaxBrushId) {
                MaxBrushId = parameter->BrushId + 1;
            }
            list.push_back(std::move(parameter));
        }
        in.endChunk();
    }
}

void BrushArrayChunk::readClassSpecifics(ChunkInputStream& in) {
    ArrayFlags = in.canRead(2) ? static_cast<uint16_t>(in.readShort()) : 0;
    ChunkVersion = in.canRead(2) ? static_cast<uint16_t>(in.readShort()) : kMissingVersion;
    SelectedBrushId = in.readIntWithDefault(0);
    MaxBrushId = in.readIntWithDefault(0);
    const int32_t thicknessType = getIsThicknessUnitPixel() ? kThicknessPixel : kThicknessRatio;
    readParameterList(in, BaseParameterArray, thicknessType);
    readParameterList(in, CustomParameterArray, thicknessType);
    History.clear();
    in.readIntegerArray(History);
    LastSelectedArray = in.canRead(1) ? in.readByte() : kSelectedFromBase;
    LastSelectedUnlockedAndPreparedBrushId = in.readIntWithDefault(-1);
    if (auto standalone = in.readSubChunkOne<BrushParameterSubChunk>({}, thicknessType)) {
        StandaloneParameter = std::move(standalone);
    }
}

brelo::String BrushArrayChunk::toShortString() const {
    return brelo::String(U"BrushArray chunk(") + getChunkIdString() +
           U") BaseParameterArray Size=" + brelo::String::fromUInt64(BaseParameterArray.size()) +
           U", CustomParameterArray Size=" + brelo::String::fromUInt64(CustomParameterArray.size()) +
           U", History size=" + brelo::String::fromUInt64(History.size()) +
           U", LastSelectedArray=" + brelo::String::fromInt(LastSelectedArray) +
           U", IsThicknessUnitPixel=" + (getIsThicknessUnitPixel() ? U"true" : U"false");
}

brelo::String BrushArrayChunk::toString() const {
    brelo::String text = brelo::String(U"BrushArray chunk(") + getChunkIdString() + U")\n";
    text += U"  ChunkVersion:" + brelo::String::fromInt(ChunkVersion) + U"\n";
    text += U"  SelectedBrushId:" + brelo::String::fromInt(SelectedBrushId) + U"\n";
    text += U"  MaxBrushId:" + brelo::String::fromInt(MaxBrushId) + U"\n";
    text += U"  LastSelectedUnlockedAndPreparedBrushId:" + brelo::String::fromInt(LastSelectedUnlockedAndPreparedBrushId) +
            U"\n";
    appendList(text, U"  BaseParameterArray:\n", BaseParameterArray);
    appendList(text, U"  CustomParameterArray:\n", CustomParameterArray);
    text += U"  History:\n";
    for (size_t i = 0; i < History.size(); ++i) {
        text += U"    [" + brelo::String::fromUInt64(i) + U"]:" + brelo::String::fromInt(History[i]) + U"\n";
    }
    text += U"  LastSelectedArray: " + brelo::String::fromInt(LastSelectedArray) + U"\n";
    text += brelo::String(U"  IsThicknessUnitPixel: ") + (getIsThicknessUnitPixel() ? U"true" : U"false") + U"\n";
    return text;
}

void BrushArrayChunk::forEachParameter(void (*convert)(BrushParameterSubChunk&)) {
    for (auto* list : {&BaseParameterArray, &CustomParameterArray}) {
        for (auto& parameter : *list) {
            convert(*parameter);
        }
    }
    if (StandaloneParameter) {
        convert(*StandaloneParameter);
    }
}

void BrushArrayChunk::setIsThicknessUnitPixel(bool pixel) {
    if (getIsThicknessUnitPixel() == pixel) {
        return;
    }
    ArrayFlags = pixel ? (ArrayFlags | kFlagThicknessUnitPixel) : (ArrayFlags & ~kFlagThicknessUnitPixel);
    forEachParameter(pixel ? &BrushArrayChunk::convertParameterToPixel : &BrushArrayChunk::convertParameterToRatio);
}

void BrushArrayChunk::addHistory(int32_t brushId) {
    const auto found = std::find(History.begin(), History.end(), brushId);
    if (found != History.end()) {
        History.erase(found);
    }
    History.insert(History.begin(), brushId);
    if (History.size() > static_cast<size_t>(kMaxHistory)) {
        History.resize(kMaxHistory);
    }
}

void BrushArrayChunk::setBaseParameterArray(std::vector<std::unique_ptr<BrushParameterSubChunk>> list) {
    if (&list == &BaseParameterArray) {
        return;
    }
    BaseParameterArray = std::move(list);
}

void BrushArrayChunk::setStandaloneParameter(const BrushParameterSubChunk* parameter) {
    if (!parameter) {
        StandaloneParameter.reset();
        return;
    }
    auto copy = std::make_unique<BrushParameterSubChunk>(*parameter);
    copy->isRecentUsePending = false;
    StandaloneParameter = std::move(copy);
}

void BrushArrayChunk::convertParameterToPixel(BrushParameterSubChunk& parameter) {
    forChain(parameter, toPixel);
}

void BrushArrayChunk::convertParameterToRatio(BrushParameterSubChunk& parameter) {
    forChain(parameter, toRatio);
}

BrushArrayChunk::PixelThickness BrushArrayChunk::convertThicknessValuesToPixel(bool smallBrush, float thickness,
                                                                             float maxThickness, bool absoluteParticle,
                                                                             float particleSize, bool absoluteFrame,
                                                                             float frameShadowSize,
                                                                             float frameShadowDistance) {
    float t = thickness * kThicknessUnitScale;
    float lower = kMinimum;
    if (smallBrush && t < kSmallBrushPixels) {
        t = std::round(t * 10.0f) / 10.0f;
        lower = kSmallBrushMinimum;
    } else {
        t = std::round(t);
    }
    const float m = std::max(kMinimumMaxThickness, std::round(maxThickness * kThicknessUnitScale));
    PixelThickness result;
    result.thickness = std::min(m, std::max(lower, t));
    result.maxThickness = m;
    result.particleSize = absoluteParticle ? particleSize * kThicknessUnitScale : particleSize;
    result.frameShadowSize = absoluteFrame ? frameShadowSize * kThicknessUnitScale : frameShadowSize;
    result.frameShadowDistance = absoluteFrame ? frameShadowDistance * kThicknessUnitScale : frameShadowDistance;
    return result;
}

// ---- Version upgrade ----

void BrushArrayChunk::refill(BrushParameterSubChunk& parameter, int32_t brushId, int32_t kind, bool toPixel) const {
    if (const auto table = DefaultBrushTable::getInstalled()) {
        table->toBrushParameter(brushId, kind, toPixel, parameter);
    }
}

void BrushArrayChunk::flagStep(int32_t kind) {
    auto step = [kind](BrushParameterSubChunk& p) {
        if (p.ChunkVersion != kOldParameterVersion) {
            return;
        }
        p.ChunkVersion = kParameterVersion;
        if (kind == kKindBrush) {
            p.Flag2 &= ~kFlag2DecreaseOpacity;
        } else {
            const bool old = (p.Flag & kFlagOldColorBlend) != 0;
            p.Flag &= ~kFlagOldColorBlend;
            p.Flag2 = old ? (p.Flag2 | kFlag2DecreaseOpacity) : (p.Flag2 & ~kFlag2DecreaseOpacity);
        }
    };
    for (auto* list : {&BaseParameterArray, &CustomParameterArray}) {
        for (auto& parameter : *list) {
            step(*parameter);
            if (BrushParameterSubChunk* child = firstChild(*parameter)) {
                step(*child);
            }
        }
    }
}

void BrushArrayChunk::eraserStep(BrushParameterSubChunk& parameter) {
    auto step = [](BrushParameterSubChunk& p) {
        if (p.ChunkVersion == kParameterVersion && (p.Flag & kFlagOldColorBlend) != 0 && p.BlendingMode == 0) {
            p.Flag &= ~kFlagOldColorBlend;
            p.Flag2 |= kFlag2DecreaseOpacity;
        }
    };
    step(parameter);
    if (BrushParameterSubChunk* child = firstChild(parameter)) {
        step(*child);
    }
    if (std::find(kRefilledEraserIds.begin(), kRefilledEraserIds.end(), parameter.BrushId) != kRefilledEraserIds.end()) {
        refill(parameter, parameter.BrushId, kKindEraser, getIsThicknessUnitPixel());
    }
}

void BrushArrayChunk::aspectStep(BrushParameterSubChunk& parameter) {
    const auto table = DefaultBrushTable::getInstalled();
    if (!table) {
        return;
    }
    const int32_t entry = parameter.OriginalBrushId;
    const bool region = (parameter.Flag & kFlagMultiSampling) != 0 && table->getEntryMultiSampling(entry) &&
                        std::fabs(parameter.Aspect) >= kAspectThreshold &&
                        std::fabs(table->getEntryAspect(entry)) >= kAspectThreshold;
    parameter.Flag2 = region ? (parameter.Flag2 | kFlag2AspectRegion) : (parameter.Flag2 & ~kFlag2AspectRegion);
}

void BrushArrayChunk::upgradeVersion(int32_t kind) {
    int32_t version = ChunkVersion;
    if (version == 0) {
        if (kind == kKindEraser) {
            for (auto& parameter : BaseParameterArray) {
                refill(*parameter, parameter->BrushId, kKindEraser, false);
            }
            for (auto& parameter : CustomParameterArray) {
                parameter->Flag |= kFlagEraserBlendAdd;
            }
            SelectedBrushId = kDefaultSelectedBrushIds[kKindEraser];
        }
        version = ChunkVersion = 1;
    }
    if (version == 1) {
        setIsThicknessUnitPixel(true);
        if (kind == kKindBrush) {
            for (size_t position : kRefilledBrushPositions) {
                if (position < BaseParameterArray.size()) {
                    refill(*BaseParameterArray[position], static_cast<int32_t>(position), kKindBrush, true);
                }
            }
        }
        flagStep(kind);
        version = ChunkVersion = 3;
    } else if (version == 2) {
        if (kind == kKindEraser) {
            for (auto* list : {&BaseParameterArray, &CustomParameterArray}) {
                for (auto& parameter : *list) {
                    eraserStep(*parameter);
                }
            }
        }
        flagStep(kind);
        version = ChunkVersion = 3;
    }
    if (version == 3) {
        for (auto& parameter : BaseParameterArray) {
            aspectStep(*parameter);
        }
        for (auto& parameter : CustomParameterArray) {
            aspectStep(*parameter);
            if (BrushParameterSubChunk* child = firstChild(*parameter)) {
                aspectStep(*child);
            }
        }
    }
    ChunkVersion = kCurrentVersion;
}

// ---- Import ----

void BrushArrayChunk::importBrushArray(int32_t kind, const BrushArrayChunk* source, bool importBase, bool importCustom,
                                       const std::set<int32_t>& excludedPatternNos, BrushArrayImportServices* services) {
    if (!source || (!importBase && !importCustom)) {
        return;
    }
    setIsThicknessUnitPixel(source->getIsThicknessUnitPixel());
    auto rejected = [&](const BrushParameterSubChunk& parameter) {
        const std::array<int32_t, 3> numbers =
            services ? services->getDrawingPatternNumbers(kind, parameter)
                     : std::array<int32_t, 3>{parameter.BrushPatternCustomNo, parameter.TexturePatternCustomNo,
                                              parameter.BlurringTextureCustomNo};
        return std::any_of(numbers.begin(), numbers.end(),
                           [&](int32_t number) { return number > 0 && excludedPatternNos.count(number) != 0; });
    };
    if (importBase) {
        std::map<int32_t, BrushParameterSubChunk*> targets;
        for (auto& parameter : BaseParameterArray) {
            targets.emplace(parameter->BrushId, parameter.get());
        }
        for (const auto& incoming : source->BaseParameterArray) {
            if (rejected(*incoming)) {
                continue;
            }
            const auto found = targets.find(incoming->BrushId);
            if (found == targets.end()) {
                continue;
            }
            BrushParameterSubChunk& target = *found->second;
            if ((incoming->Flag & kFlagDefaultParameter) != 0) {
                target.Flag |= kFlagDefaultParameter;
            } else {
                target.copyParameters(*incoming, true, true);
            }
            if (services) {
                services->preparePatterns(kind, target);
            }
        }
    }
    if (importCustom) {
        for (const auto& incoming : source->CustomParameterArray) {
            if (rejected(*incoming)) {
                continue;
            }
            if (services) {
                if (BrushParameterSubChunk* added = services->addCustomBrushParameter(kind, *incoming)) {
                    services->preparePatterns(kind, *added);
                }
                continue;
            }
            auto added = std::make_unique<BrushParameterSubChunk>(*incoming);
            added->BrushId = MaxBrushId++;
            SelectedBrushId = added->BrushId;
            LastSelectedArray = kSelectedFromCustom;
            CustomParameterArray.push_back(std::move(added));
        }
    }
}

// ---- Files ----

namespace {

// The first chunk of a file when it is a whole brush array record; null otherwise.
std::unique_ptr<BrushArrayChunk> readFirstRecord(const brelo::File& file) {
    if (!file.exists()) {
        return nullptr;
    }
    try {
        brelo::FileInputStream stream(file);
        const int64_t size = stream.available();
        ChunkInputStream in(static_cast<brelo::InputStream*>(&stream), size);
        in.setDeleteInputStream(false);
        in.setCloseInputStream(false);
        std::unique_ptr<BrushArrayChunk> record;
        if (in.canRead(12) && in.startChunk() == BrushArrayChunk::kChunkId) {
            record = std::make_unique<BrushArrayChunk>();
            record->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            in.endChunk();
        }
        stream.close();
        return record;
    } catch (const brelo::Exception&) {
        return nullptr;
    }
}

// A main file that is there but holds no whole record is the user's brushes in a form this
// version cannot read. It used to be removed, or left for the next save to write the defaults
// over, and the brushes were lost without a trace; it is now kept under a name of its own.
void keepDamagedFile(const brelo::File& file) {
    if (!file.exists()) {
        return;
    }
    for (int32_t number = 1; number <= kMaxDamagedCopies; ++number) {
        const brelo::File aside(file.toString() + U".damaged" +
                                (number > 1 ? brelo::String::fromInt(number) : brelo::String()));
        if (aside.exists()) {
            continue;
        }
        try {
            file.moveTo(aside);
            std::fprintf(stderr, "Brush array file %s is damaged; kept as %s.\n", file.toString().toUtf8().c_str(),
                         aside.getName().toUtf8().c_str());
        } catch (const brelo::Exception& e) {
            std::fprintf(stderr, "Brush array file %s is damaged and cannot be kept aside: %s\n",
                         file.toString().toUtf8().c_str(), e.getMessage().toUtf8().c_str());
        }
        return;
    }
    std::fprintf(stderr, "Brush array file %s is damaged; %d damaged copies are kept already.\n",
                 file.toString().toUtf8().c_str(), kMaxDamagedCopies);
}

}  // namespace

brelo::String BrushArrayChunk::getFileName(int32_t kind, bool secondCopy) {
    const int32_t known = kind >= 0 && kind < kKindCount ? kind : kKindBrush;
    return brelo::String(kKindNames[static_cast<size_t>(known)]) + U"Parameter" + (secondCopy ? U"0" : U"") + U".dat";
}

std::unique_ptr<BrushArrayChunk> BrushArrayChunk::loadBrushArrayFile(const brelo::File& folder, int32_t kind) {
    const brelo::File file(folder.toString() + U"/" + getFileName(kind, false));
    const brelo::File secondCopy(folder.toString() + U"/" + getFileName(kind, true));
    std::unique_ptr<BrushArrayChunk> record = readFirstRecord(file);
    if (!record) {
        keepDamagedFile(file);
        record = readFirstRecord(secondCopy);
        if (!record) {
            return nullptr;
        }
        if (file.exists()) {
            file.remove();
        }
        secondCopy.moveTo(file);
    }
    record->upgradeVersion(kind);
    return record;
}

void BrushArrayChunk::writeBrushArrayFile(const brelo::File& file, const BrushArrayChunk& record) {
    ChunkOutputStream chunk;
    record.serialize(chunk);
    brelo::FileOutputStream out(file);
    out.write(chunk.getBuffer(), 0, chunk.getLength());
    out.close();
}

}  // namespace veskpaint
