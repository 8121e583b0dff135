#include "veskpaint/chunk/ChangeCanvasChunk.h"

#include <cmath>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/gl/GlState.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/SubChunkEntries.h"

namespace veskpaint {

namespace {

using AdjustmentEntry = IntegerChunkSubChunk<AdjustmentLayerSubChunk>;

// Before this version a size change kept half pixels.
constexpr int8_t kWholePixelOffsetVersion = 2;

ChangeCanvasChunk::AdjustmentList copyAdjustmentList(const ChangeCanvasChunk::AdjustmentList& list) {
    ChangeCanvasChunk::AdjustmentList copy;
    copy.reserve(list.size());
    for (const auto& element : list) {
        copy.push_back(std::make_unique<AdjustmentEntry>(*element));
    }
    return copy;
}

void readAdjustmentList(ChunkInputStream& in, ChangeCanvasChunk::AdjustmentList& list) {
    list.clear();
    readSubChunkEntries(in, [&](int32_t id, int32_t) {
        if (id == AdjustmentEntry::kChunkId) {
            auto entry = std::make_unique<AdjustmentEntry>();
            entry->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            list.push_back(std::move(entry));
        }
    });
}

// A resample between zero sizes has no finite scale: undo and replay would place every
// shape at infinity or NaN, so the request fails as bad data instead.
[[noreturn]] void throwInvalidSize() {
    throw brelo::Exception(ChangeCanvasChunk::kInvalidCanvasSize,
                           brelo::String(U"ChangeCanvasChunk: a canvas size of 0 has no transformation matrix."));
}

const brelo::Matrix& requireFinite(const brelo::Matrix& m) {
    const float cells[] = {m.m00, m.m01, m.m02, m.m10, m.m11, m.m12, m.m20, m.m21, m.m22};
    for (float cell : cells) {
        if (!std::isfinite(cell)) {
            throwInvalidSize();
        }
    }
    return m;
}

brelo::String adjustmentListText(const char32_t* label, const ChangeCanvasChunk::AdjustmentList& list) {
    brelo::String text = label;
    for (size_t i = 0; i < list.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), list[i]->toShortString());
    }
    return text;
}

}  // namespace

ChangeCanvasChunk::ChangeCanvasChunk() : Chunk(kChunkId) {}

ChangeCanvasChunk::ChangeCanvasChunk(const ChangeCanvasChunk& other)
    : Chunk(other),
      Version(other.Version),
      Flag(other.Flag),
      CommandType(other.CommandType),
      FromArtDirection(other.FromArtDirection),
      ToArtDirection(other.ToArtDirection),
      OldWidth(other.OldWidth),
      OldHeight(other.OldHeight),
      OldDpi(other.OldDpi),
      OldDpiUnitType(other.OldDpiUnitType),
      OldOutputCanvasWidth(other.OldOutputCanvasWidth),
      OldOutputCanvasHeight(other.OldOutputCanvasHeight),
      NewWidth(other.NewWidth),
      NewHeight(other.NewHeight),
      NewDpi(other.NewDpi),
      NewDpiUnitType(other.NewDpiUnitType),
      NewOutputCanvasWidth(other.NewOutputCanvasWidth),
      NewOutputCanvasHeight(other.NewOutputCanvasHeight),
      ReduceMethod(other.ReduceMethod),
      EnlargeMethod(other.EnlargeMethod),
      Origin(other.Origin),
      NewOriginX(other.NewOriginX),
      NewOriginY(other.NewOriginY),
      oldAdjustmentLayerChunks(copyAdjustmentList(other.oldAdjustmentLayerChunks)),
      newAdjustmentLayerChunks(copyAdjustmentList(other.newAdjustmentLayerChunks)),
      InterpolationMethod(other.InterpolationMethod) {}

ChangeCanvasChunk::~ChangeCanvasChunk() = default;

std::unique_ptr<Chunk> ChangeCanvasChunk::clone() const {
    return std::make_unique<ChangeCanvasChunk>(*this);
}

void ChangeCanvasChunk::reset() {
    Version = kCurrentVersion;
    Flag = 0;
    CommandType = kNoChange;
    FromArtDirection = ToArtDirection = 0;
    OldWidth = OldHeight = 0;
    OldDpi = 0;
    OldDpiUnitType = 0;
    OldOutputCanvasWidth = OldOutputCanvasHeight = 0.0f;
    NewWidth = NewHeight = 0;
    NewDpi = 0;
    NewDpiUnitType = 0;
    NewOutputCanvasWidth = NewOutputCanvasHeight = 0.0f;
    ReduceMethod = EnlargeMethod = 1;
    Origin = NewOriginX = NewOriginY = 0;
    InterpolationMethod = 2;
}

void ChangeCanvasChunk::setFlag(int32_t mask, bool on) {
    Flag = on ? static_cast<uint16_t>(Flag | mask) : static_cast<uint16_t>(Flag & ~mask);
}

void ChangeCanvasChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeByte(Version);
    out.writeShort(static_cast<int16_t>(Flag));
    out.writeShort(CommandType);
    out.writeInt(FromArtDirection);
    out.writeInt(ToArtDirection);
    out.writeInt(OldWidth);
    out.writeInt(OldHeight);
    out.writeShort(static_cast<int16_t>(OldDpi));
    out.writeInt(OldDpiUnitType);
    out.writeFloat(OldOutputCanvasWidth);
    out.writeFloat(OldOutputCanvasHeight);
    out.writeInt(NewWidth);
    out.writeInt(NewHeight);
    out.writeShort(static_cast<int16_t>(NewDpi));
    out.writeInt(NewDpiUnitType);
    out.writeFloat(NewOutputCanvasWidth);
    out.writeFloat(NewOutputCanvasHeight);
    out.writeInt(ReduceMethod);
    out.writeInt(EnlargeMethod);
    out.writeInt(Origin);
    out.writeInt(NewOriginX);
    out.writeInt(NewOriginY);
    out.writeSubChunks(oldAdjustmentLayerChunks);
    out.writeSubChunks(newAdjustmentLayerChunks);
    out.writeInt(InterpolationMethod);
}

void ChangeCanvasChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readDoubleWithDefault(0.0);
    Version = static_cast<int8_t>(in.canRead(1) ? in.readByte() : 0);
    Flag = static_cast<uint16_t>(in.readShortWithDefault(0));
    CommandType = in.readShortWithDefault(0);
    FromArtDirection = in.readIntWithDefault(0);
    ToArtDirection = in.readIntWithDefault(0);
    OldWidth = in.readIntWithDefault(0);
    OldHeight = in.readIntWithDefault(0);
    OldDpi = static_cast<uint16_t>(in.readShortWithDefault(0));
    OldDpiUnitType = in.readIntWithDefault(0);
    OldOutputCanvasWidth = in.readFloatWithDefault(0.0f);
    OldOutputCanvasHeight = in.readFloatWithDefault(0.0f);
    NewWidth = in.readIntWithDefault(0);
    NewHeight = in.readIntWithDefault(0);
    NewDpi = static_cast<uint16_t>(in.readShortWithDefault(0));
    NewDpiUnitType = in.readIntWithDefault(0);
    NewOutputCanvasWidth = in.readFloatWithDefault(0.0f);
    NewOutputCanvasHeight = in.readFloatWithDefault(0.0f);
    ReduceMethod = in.readIntWithDefault(0);
    EnlargeMethod = in.readIntWithDefault(0);
    Origin = in.readIntWithDefault(0);
    NewOriginX = in.readIntWithDefault(0);
    NewOriginY = in.readIntWithDefault(0);
    readAdjustmentList(in, oldAdjustmentLayerChunks);
    readAdjustmentList(in, newAdjustmentLayerChunks);
    InterpolationMethod = in.readIntWithDefault(-1);
}

int32_t ChangeCanvasChunk::getChangeFlags() const {
    switch (CommandType) {
        case kRotateLeft:
        case kRotateRight: return 3;
        case kChangeSize:
        case kTrim:
        case kResize: return 15;
        default: return 7;
    }
}

brelo::String ChangeCanvasChunk::getCommandTypeName(int32_t type) {
    static const char32_t* const names[] = {U"No change", U"Rotate Left", U"Rotate Right",
                                            U"Change size", U"Trim", U"Resize"};
    return type >= 0 && type <= kResize ? brelo::String(names[type]) : brelo::String();
}

brelo::String ChangeCanvasChunk::getOperationName() const {
    static const char32_t* const keys[] = {nullptr, U"Canvas_Tool_Label_Rotate_Left", U"Canvas_Tool_Label_Rotate_Right",
                                           U"Canvas_Tool_Label_Size", U"Canvas_Tool_Label_Trim",
                                           U"Canvas_Tool_Label_Resize"};
    if (CommandType <= kNoChange || CommandType > kResize) {
        return brelo::String();
    }
    return brelo::StringUtil::localize(keys[CommandType]);
}

CanvasTrimOffset ChangeCanvasChunk::getTrimOffset() const {
    CanvasTrimOffset offset;
    offset.width = static_cast<float>(NewWidth);
    offset.height = static_cast<float>(NewHeight);
    if (NewWidth < 0) {
        offset.x = static_cast<float>(NewWidth);
        offset.width = -static_cast<float>(NewWidth);
    }
    if (NewHeight < 0) {
        offset.y = static_cast<float>(NewHeight);
        offset.height = -static_cast<float>(NewHeight);
    }
    const bool turned = FromArtDirection % 2 == 1;
    const auto w = static_cast<float>(turned ? OldHeight : OldWidth);
    const auto h = static_cast<float>(turned ? OldWidth : OldHeight);
    const float dx = w - static_cast<float>(NewWidth);
    const float dy = h - static_cast<float>(NewHeight);
    const float hx = Version < kWholePixelOffsetVersion ? dx * 0.5f : std::trunc(dx * 0.5f);
    const float hy = Version < kWholePixelOffsetVersion ? dy * 0.5f : std::trunc(dy * 0.5f);
    const float xs[] = {hx, 0.0f, hx, dx, 0.0f, dx, 0.0f, hx, dx};
    const float ys[] = {hy, 0.0f, 0.0f, 0.0f, hy, hy, dy, dy, dy};
    if (Origin >= 0 && Origin <= 8) {
        offset.x = xs[Origin];
        offset.y = ys[Origin];
    }
    return offset;
}

brelo::Matrix ChangeCanvasChunk::getOldToNewMatrix() const {
    brelo::Matrix m;
    if (CommandType == kRotateLeft || CommandType == kRotateRight) {
        return m;
    }
    auto w = static_cast<float>(OldWidth);
    auto h = static_cast<float>(OldHeight);
    switch (FromArtDirection) {
        case 1:
            m.rotate(90.0f);
            m.translate(static_cast<float>(OldHeight), 0.0f);
            std::swap(w, h);
            break;
        case 2:
            m.scale(-1.0f, -1.0f);
            m.translate(static_cast<float>(OldWidth), static_cast<float>(OldHeight));
            break;
        case 3:
            m.rotate(-90.0f);
            m.translate(0.0f, static_cast<float>(OldWidth));
            std::swap(w, h);
            break;
        default: break;
    }
    if (CommandType == kChangeSize) {
        const CanvasTrimOffset offset = getTrimOffset();
        m.translate(-offset.x, -offset.y);
    } else if (CommandType == kTrim) {
        m.translate(-static_cast<float>(NewOriginX), -static_cast<float>(NewOriginY));
    } else if (CommandType != kNoChange) {
        if (w == 0.0f || h == 0.0f || NewWidth == 0 || NewHeight == 0) {
            throwInvalidSize();
        }
        m.scale(static_cast<float>(NewWidth) / w, static_cast<float>(NewHeight) / h);
    }
    switch (ToArtDirection) {
        case 1:
            m.rotate(-90.0f);
            m.translate(0.0f, static_cast<float>(NewWidth));
            break;
        case 2:
            m.scale(-1.0f, -1.0f);
            m.translate(static_cast<float>(NewWidth), static_cast<float>(NewHeight));
            break;
        case 3:
            m.rotate(90.0f);
            m.translate(static_cast<float>(NewHeight), 0.0f);
            break;
        default: break;
    }
    return requireFinite(m);
}

brelo::Matrix ChangeCanvasChunk::getNewToOldMatrix() const {
    brelo::Matrix m;
    if (CommandType == kRotateLeft || CommandType == kRotateRight) {
        return m;
    }
    switch (ToArtDirection) {
        case 1:
            m.translate(0.0f, -static_cast<float>(NewWidth));
            m.rotate(90.0f);
            break;
        case 2:
            m.translate(-static_cast<float>(NewWidth), -static_cast<float>(NewHeight));
            m.scale(-1.0f, -1.0f);
            break;
        case 3:
            m.translate(-static_cast<float>(NewHeight), 0.0f);
            m.rotate(-90.0f);
            break;
        default: break;
    }
    if (CommandType == kChangeSize) {
        const CanvasTrimOffset offset = getTrimOffset();
        m.translate(offset.x, offset.y);
    } else if (CommandType == kTrim) {
        m.translate(static_cast<float>(NewOriginX), static_cast<float>(NewOriginY));
    } else if (CommandType != kNoChange) {
        const bool turned = (FromArtDirection & 1) != 0;
        const auto a = static_cast<float>(turned ? OldHeight : OldWidth);
        const auto b = static_cast<float>(turned ? OldWidth : OldHeight);
        if (a == 0.0f || b == 0.0f || NewWidth == 0 || NewHeight == 0) {
            throwInvalidSize();
        }
        m.scale(a / static_cast<float>(NewWidth), b / static_cast<float>(NewHeight));
    }
    switch (FromArtDirection) {
        case 1:
            m.translate(-static_cast<float>(OldHeight), 0.0f);
            m.rotate(-90.0f);
            break;
        case 2:
            m.translate(-static_cast<float>(OldWidth), -static_cast<float>(OldHeight));
            m.scale(-1.0f, -1.0f);
            break;
        case 3:
            m.translate(0.0f, -static_cast<float>(OldWidth));
            m.rotate(90.0f);
            break;
        default: break;
    }
    return requireFinite(m);
}

void ChangeCanvasChunk::getGeometryValues(std::vector<float>& values) const {
    if (CommandType != kChangeSize && CommandType != kTrim) {
        return;
    }
    values.push_back(static_cast<float>(OldWidth));
    values.push_back(static_cast<float>(OldHeight));
    values.push_back(static_cast<float>(NewWidth));
    values.push_back(static_cast<float>(NewHeight));
    if (CommandType == kChangeSize) {
        const CanvasTrimOffset offset = getTrimOffset();
        values.push_back(offset.x);
        values.push_back(offset.y);
    } else {
        values.push_back(static_cast<float>(NewOriginX));
        values.push_back(static_cast<float>(NewOriginY));
    }
    values.push_back(static_cast<float>(FromArtDirection));
}

ChangeCanvasChunk::AdjustmentList ChangeCanvasChunk::getOldAdjustmentLayers() const {
    return copyAdjustmentList(oldAdjustmentLayerChunks);
}

int32_t ChangeCanvasChunk::toTextureFilter(int32_t method) {
    switch (method) {
        case 0: return brelo::GlState::kParameterNearest;
        case 2: return brelo::GlState::kParameterLinearMipmapLinear;
        default: return brelo::GlState::kParameterLinear;
    }
}

brelo::String ChangeCanvasChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Change Canvas chunk(" + getChunkIdString() + U") CommandType:" +
           getCommandTypeName(CommandType);
}

brelo::String ChangeCanvasChunk::toString() const {
    auto line = [](const char32_t* label, const brelo::String& value) { return brelo::String(label) + value + U"\n"; };
    auto integer = [](int32_t value) { return brelo::String::fromInt(value); };
    auto real = [](float value) { return brelo::String::fromFloat(value); };
    brelo::String text = U"Change Canvas chunk(" + getChunkIdString() + U")\n";
    text += line(U"  OperationTime:", ChunkDump::formatDateTime(OperationTime));
    text += line(U"  Flag:0x", brelo::String::formatInt(Flag, "%08x"));
    text += line(U"  CommandType:", getCommandTypeName(CommandType));
    text += line(U"  FromArtDirection:", integer(FromArtDirection));
    text += line(U"  ToArtDirection:", integer(ToArtDirection));
    text += line(U"  OldWidth:", integer(OldWidth));
    text += line(U"  OldHeight:", integer(OldHeight));
    text += line(U"  OldDpi:", brelo::String::fromUInt16(OldDpi));
    text += line(U"  OldDpiUnitType:", integer(OldDpiUnitType));
    text += line(U"  OldOutputCanvasWidth:", real(OldOutputCanvasWidth));
    text += line(U"  OldOutputCanvasHeight:", real(OldOutputCanvasHeight));
    text += line(U"  NewWidth:", integer(NewWidth));
    text += line(U"  NewHeight:", integer(NewHeight));
    text += line(U"  NewDpi:", brelo::String::fromUInt16(NewDpi));
    text += line(U"  NewDpiUnitType:", integer(NewDpiUnitType));
    text += line(U"  NewOutputCanvasWidth:", real(NewOutputCanvasWidth));
    text += line(U"  NewOutputCanvasHeight:", real(NewOutputCanvasHeight));
    text += line(U"  ReduceMethod:", integer(ReduceMethod));
    text += line(U"  EnlargeMethod:", integer(EnlargeMethod));
    text += line(U"  InterpolationMethod:", integer(InterpolationMethod));
    text += line(U"  Origin:", integer(Origin));
    text += line(U"  NewOriginX:", integer(NewOriginX));
    text += line(U"  NewOriginY:", integer(NewOriginY));
    text += adjustmentListText(U"  oldAdjustmentLayerChunks:\n", oldAdjustmentLayerChunks);
    text += adjustmentListText(U"  newAdjustmentLayerChunks:\n", newAdjustmentLayerChunks);
    return text;
}

}  // namespace veskpaint
