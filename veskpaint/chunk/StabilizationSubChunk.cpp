#include "veskpaint/chunk/StabilizationSubChunk.h"

#include <cmath>

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

namespace {

constexpr uint8_t kResetFlagMask = 0x3f;

bool hasFlag(const ShapeParameterSubChunk& entry, uint32_t bit) {
    return (entry.flag & bit) != 0;
}

void setFlag(ShapeParameterSubChunk& entry, uint32_t bit, bool value) {
    entry.flag = value ? (entry.flag | bit) : (entry.flag & ~bit);
}

}  // namespace

StabilizationSubChunk::StabilizationSubChunk() : Chunk(kChunkId) {
    completeDefaultEntries();
}

StabilizationSubChunk::StabilizationSubChunk(const StabilizationSubChunk& other) : Chunk(other) {
    copyFrom(&other);
}

StabilizationSubChunk& StabilizationSubChunk::operator=(const StabilizationSubChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        copyFrom(&other);
    }
    return *this;
}

StabilizationSubChunk::~StabilizationSubChunk() = default;

void StabilizationSubChunk::completeDefaultEntries() {
    ShapeParameterArray.reserve(ShapeParameterSubChunk::kModeCount);
    while (static_cast<int32_t>(ShapeParameterArray.size()) < ShapeParameterSubChunk::kModeCount) {
        ShapeParameterArray.push_back(
            std::make_unique<ShapeParameterSubChunk>(static_cast<int32_t>(ShapeParameterArray.size())));
    }
}

void StabilizationSubChunk::copyFrom(const StabilizationSubChunk* other) {
    if (other == nullptr || other == this) {
        return;
    }
    Value = other->Value;
    StartLength = other->StartLength;
    EndLength = other->EndLength;
    Flag = other->Flag;
    Corners = other->Corners;
    FillColor = other->FillColor;
    RadiusRatio = other->RadiusRatio;
    Flag2 = other->Flag2;
    std::vector<std::unique_ptr<ShapeParameterSubChunk>> entries;
    entries.reserve(other->ShapeParameterArray.size());
    for (const auto& element : other->ShapeParameterArray) {
        entries.push_back(std::make_unique<ShapeParameterSubChunk>(*element));
    }
    ShapeParameterArray = std::move(entries);
}

bool StabilizationSubChunk::isEqual(const StabilizationSubChunk& other) const {
    if (ShapeParameterArray.size() != other.ShapeParameterArray.size()) {
        return false;
    }
    const size_t compared = std::min<size_t>(ShapeParameterArray.size(), ShapeParameterSubChunk::kModeCount);
    for (size_t i = 0; i < compared; ++i) {
        if (!ShapeParameterArray[i]->isEqual(*other.ShapeParameterArray[i])) {
            return false;
        }
    }
    return Value == other.Value && StartLength == other.StartLength && EndLength == other.EndLength &&
           Flag == other.Flag && Corners == other.Corners &&
           ShapeParameterSubChunk::packColor(FillColor) == ShapeParameterSubChunk::packColor(other.FillColor) &&
           RadiusRatio == other.RadiusRatio && Flag2 == other.Flag2;
}

void StabilizationSubChunk::resetModeAndLengths() {
    Flag = static_cast<uint8_t>(Flag & ~kResetFlagMask);
    StartLength = kDefaultLength;
    EndLength = kDefaultLength;
}

std::unique_ptr<Chunk> StabilizationSubChunk::clone() const {
    return std::make_unique<StabilizationSubChunk>(*this);
}

void StabilizationSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeFloat(Value);
    out.writeFloat(StartLength);
    out.writeFloat(EndLength);
    out.writeByte(Flag);
    out.writeInt(Corners);
    out.writeColor(FillColor);
    out.writeFloat(RadiusRatio);
    out.writeInt(Flag2);
    out.writeSubChunks(ShapeParameterArray);
}

void StabilizationSubChunk::readShapeParameters(ChunkInputStream& in) {
    // The position of an entry is its drawing mode: an entry of a foreign kind gives way to
    // the default of its own position instead of shifting the entries after it.
    const int32_t count = in.readIntWithDefault(0);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = in.startChunk();
        auto element = std::make_unique<ShapeParameterSubChunk>();
        if (id == ShapeParameterSubChunk::kChunkId) {
            element->setChunkId(id);
            element->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        } else {
            element = std::make_unique<ShapeParameterSubChunk>(i);
        }
        ShapeParameterArray.push_back(std::move(element));
        in.endChunk();
    }
}

void StabilizationSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Value = in.readFloat();
    StartLength = in.readFloat();
    EndLength = in.readFloat();
    Flag = in.readByte();
    Corners = in.readIntWithDefault(kDefaultCorners);
    FillColor = in.readColorWithDefault(ShapeParameterSubChunk::kDefaultFillColor);
    RadiusRatio = in.readFloatWithDefault(ShapeParameterSubChunk::kDefaultRadiusRatio);
    Flag2 = in.readIntWithDefault(0);
    ShapeParameterArray.clear();
    // Every mode keeps an entry, also when the list read fails part-way.
    struct CompleteEntries {
        StabilizationSubChunk& record;
        ~CompleteEntries() { record.completeDefaultEntries(); }
    } complete{*this};
    if (in.canRead(4)) {
        readShapeParameters(in);
    }
}

ShapeParameterSubChunk* StabilizationSubChunk::entry(int32_t m) const {
    if (m < 0 || m >= static_cast<int32_t>(ShapeParameterArray.size())) {
        return nullptr;
    }
    return ShapeParameterArray[static_cast<size_t>(m)].get();
}

int32_t StabilizationSubChunk::getCorners(int32_t m) const {
    const ShapeParameterSubChunk* e = entry(m);
    if (e != nullptr && hasFlag(*e, ShapeParameterSubChunk::kFlagOwnCorners)) {
        return static_cast<int32_t>(e->getParameterFloat(0));
    }
    return Corners;
}

void StabilizationSubChunk::setCorners(int32_t m, int32_t corners) {
    ShapeParameterSubChunk* e = entry(m);
    if (m != ShapeParameterSubChunk::kModeRegularPolygon || e == nullptr || corners == getCorners(m)) {
        return;
    }
    e->flag |= ShapeParameterSubChunk::kFlagOwnCorners;
    e->setParameterFloat(0, static_cast<float>(corners));
}

float StabilizationSubChunk::getRadiusRatio(int32_t m) const {
    const ShapeParameterSubChunk* e = entry(m);
    if (e != nullptr && hasFlag(*e, ShapeParameterSubChunk::kFlagOwnRadiusRatio)) {
        return e->getParameterFloat(0);
    }
    return RadiusRatio;
}

void StabilizationSubChunk::setRadiusRatio(int32_t m, float ratio) {
    ShapeParameterSubChunk* e = entry(m);
    if (m != ShapeParameterSubChunk::kModeRoundedRectangle || e == nullptr) {
        return;
    }
    const float current = getRadiusRatio(m);
    if (ratio == current) {
        return;
    }
    e->flag |= ShapeParameterSubChunk::kFlagOwnRadiusRatio;
    e->setParameterFloat(0, ratio);
}

brelo::Color StabilizationSubChunk::getFillColor(int32_t m) const {
    const ShapeParameterSubChunk* e = entry(m);
    if (e != nullptr && hasFlag(*e, ShapeParameterSubChunk::kFlagOwnFillColor)) {
        return e->FillColor;
    }
    return FillColor;
}

void StabilizationSubChunk::setFillColor(int32_t m, const brelo::Color& color) {
    ShapeParameterSubChunk* e = entry(m);
    if (e == nullptr || ShapeParameterSubChunk::packColor(color) == ShapeParameterSubChunk::packColor(getFillColor(m))) {
        return;
    }
    e->flag |= ShapeParameterSubChunk::kFlagOwnFillColor;
    e->FillColor = color;
}

bool StabilizationSubChunk::getIsFill(int32_t m) const {
    const ShapeParameterSubChunk* e = entry(m);
    if (e != nullptr && hasFlag(*e, ShapeParameterSubChunk::kFlagOwnFill)) {
        return hasFlag(*e, ShapeParameterSubChunk::kFlagFill);
    }
    return (Flag & kFlagFill) != 0;
}

void StabilizationSubChunk::setIsFill(int32_t m, bool fill) {
    ShapeParameterSubChunk* e = entry(m);
    if (e == nullptr || fill == getIsFill(m)) {
        return;
    }
    e->flag |= ShapeParameterSubChunk::kFlagOwnFill;
    setFlag(*e, ShapeParameterSubChunk::kFlagFill, fill);
}

bool StabilizationSubChunk::getIsFillCurrentColor(int32_t m) const {
    const ShapeParameterSubChunk* e = entry(m);
    if (e != nullptr && hasFlag(*e, ShapeParameterSubChunk::kFlagOwnFillCurrentColor)) {
        return hasFlag(*e, ShapeParameterSubChunk::kFlagFillCurrentColor);
    }
    return (Flag & kFlagFillCurrentColor) != 0;
}

void StabilizationSubChunk::setIsFillCurrentColor(int32_t m, bool fill) {
    ShapeParameterSubChunk* e = entry(m);
    if (e == nullptr || fill == getIsFillCurrentColor(m)) {
        return;
    }
    e->flag |= ShapeParameterSubChunk::kFlagOwnFillCurrentColor;
    setFlag(*e, ShapeParameterSubChunk::kFlagFillCurrentColor, fill);
}

bool StabilizationSubChunk::getIsAntialiasing(int32_t m) const {
    const ShapeParameterSubChunk* e = entry(m);
    return e != nullptr && hasFlag(*e, ShapeParameterSubChunk::kFlagAntialiasing);
}

void StabilizationSubChunk::setIsAntialiasing(int32_t m, bool antialiasing) {
    ShapeParameterSubChunk* e = entry(m);
    if (e != nullptr) {
        setFlag(*e, ShapeParameterSubChunk::kFlagAntialiasing, antialiasing);
    }
}

bool StabilizationSubChunk::getIsDrawLineByBrush(int32_t m) {
    ShapeParameterSubChunk* e = entry(m);
    if (e == nullptr) {
        return false;
    }
    // Freehand strokes are always drawn with the brush.
    if (m == ShapeParameterSubChunk::kModeOff || m == ShapeParameterSubChunk::kModeFreehand) {
        e->flag |= ShapeParameterSubChunk::kFlagDrawLineByBrush;
    }
    return hasFlag(*e, ShapeParameterSubChunk::kFlagDrawLineByBrush);
}

void StabilizationSubChunk::setIsDrawLineByBrush(int32_t m, bool byBrush) {
    ShapeParameterSubChunk* e = entry(m);
    if (e == nullptr) {
        return;
    }
    if (byBrush) {
        e->flag |= ShapeParameterSubChunk::kFlagDrawLineByBrush;
    } else if (m != ShapeParameterSubChunk::kModeOff && m != ShapeParameterSubChunk::kModeFreehand) {
        e->flag &= ~ShapeParameterSubChunk::kFlagDrawLineByBrush;
    }
}

int32_t StabilizationSubChunk::getThinArrowStrokeOrder(int32_t m) const {
    const ShapeParameterSubChunk* e = entry(m);
    if (m != ShapeParameterSubChunk::kModeThinArrow || e == nullptr) {
        return 0;
    }
    return static_cast<int32_t>(e->getParameterFloat(0));
}

void StabilizationSubChunk::setThinArrowStrokeOrder(int32_t m, int32_t order) {
    ShapeParameterSubChunk* e = entry(m);
    if (m != ShapeParameterSubChunk::kModeThinArrow || e == nullptr || order == getThinArrowStrokeOrder(m)) {
        return;
    }
    e->setParameterFloat(0, static_cast<float>(order));
}

brelo::String StabilizationSubChunk::toString() const {
    using brelo::String;
    String text = String(U"Stabilization sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Value:" + String::fromFloat(Value) + U"\n";
    text += U"  StartLength:" + String::fromFloat(StartLength) + U"\n";
    text += U"  EndLength:" + String::fromFloat(EndLength) + U"\n";
    text += U"  Flag:" + String::formatUInt8(Flag, "%02hhx") + U"\n";
    text += U"  Corners:" + String::fromInt(Corners) + U"\n";
    text += U"  FillColor:" + ChunkDump::formatColor(FillColor) + U"\n";
    text += U"  RadiusRatio:" + String::fromFloat(RadiusRatio) + U"\n";
    text += U"  Flag2:" + String::formatInt(Flag2 & 0xFF, "%08x") + U"\n";
    text += U"  ShapeParameterArray:\n";
    for (size_t i = 0; i < ShapeParameterArray.size(); ++i) {
        text += U"    [" + String::fromUInt64(i) + U"]:" + ShapeParameterArray[i]->toShortString() + U"\n";
    }
    return text;
}

brelo::String StabilizationSubChunk::toShortString() const {
    using brelo::String;
    return String(U"Stabilization sub chunk(") + getChunkIdString() + U")" + U" Value:" + String::fromFloat(Value) +
           U" StartLength:" + String::fromFloat(StartLength) + U" EndLength:" + String::fromFloat(EndLength) +
           U" Flag:" + String::formatUInt8(Flag, "%02hhx") + U" Corners:" + String::fromInt(Corners) + U" FillColor:" +
           ChunkDump::formatColor(FillColor) + U"  RadiusRatio:" + String::fromFloat(RadiusRatio) + U" Flag2:" +
           String::formatInt(Flag2 & 0xFF, "%08x") + U", ShapeParameterArray Size=" +
           String::fromUInt64(ShapeParameterArray.size());
}

}  // namespace veskpaint
