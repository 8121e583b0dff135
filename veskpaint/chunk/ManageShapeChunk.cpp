#include "veskpaint/chunk/ManageShapeChunk.h"

#include <algorithm>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/io/DeflaterOutputStream.h"
#include "brelo/io/InflaterInputStream.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/BrushShapeSubChunk.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/CurrentToolType.h"
#include "veskpaint/chunk/ShapeSubChunkFactory.h"

namespace veskpaint {

namespace {

constexpr int64_t kShapeEntryHeaderBytes = 8;
constexpr int32_t kInflateStep = 64 * 1024;

brelo::String localize(const brelo::String& key) {
    return brelo::StringUtil::localize(key);
}

// The word of a shape-list kind in the composed keys.
brelo::String kindWord(int32_t kind) {
    switch (kind) {
        case ManageShapeChunk::kKindMixed: return U"Shape";
        case ManageShapeChunk::kKindText: return U"Text";
        case ManageShapeChunk::kKindFrame: return U"Frame";
        case ManageShapeChunk::kKindStrokesMixed:
        case ManageShapeChunk::kKindBrush:
        case ManageShapeChunk::kKindEraser: return U"Brush";
        default: return U"Unknown";
    }
}

// Inflates a stored shape block into memory; the bounds keep a forged block from growing
// without end.
std::vector<uint8_t> inflateBounded(const Binary& block) {
    const int64_t limit = std::min<int64_t>(ManageShapeChunk::kMaxInflatedBytes,
                                            static_cast<int64_t>(block.length) * ManageShapeChunk::kMaxInflateRatio);
    brelo::ByteArrayInputStream source(block.data.get(), block.length);
    brelo::InflaterInputStream inflater(&source, false);
    std::vector<uint8_t> bytes;
    while (true) {
        const size_t at = bytes.size();
        bytes.resize(at + kInflateStep);
        const int32_t n = inflater.read(bytes.data(), static_cast<int32_t>(at), kInflateStep);
        bytes.resize(at + static_cast<size_t>(std::max(n, 0)));
        if (n <= 0) {
            break;
        }
        if (static_cast<int64_t>(bytes.size()) > limit) {
            throw brelo::Exception(ManageShapeChunk::kInflatedTooLarge,
                                   brelo::String(U"ManageShapeChunk: the shape block inflates beyond its bound."));
        }
    }
    return bytes;
}

}  // namespace

ManageShapeChunk::ManageShapeChunk() : Chunk(kChunkId) {}

ManageShapeChunk::ManageShapeChunk(const ManageShapeChunk& other)
    : Chunk(other),
      PendableDrawing(other),
      Version(other.Version),
      DeviceDirection(other.DeviceDirection),
      CommandType(other.CommandType),
      CurrentLayerID(other.CurrentLayerID),
      BackShapesStates(cloneStates(other.BackShapesStates)),
      NowShapeStates(cloneStates(other.NowShapeStates)),
      TargetShapes(cloneShapes(other.TargetShapes)),
      TargetLayer(other.TargetLayer ? std::make_unique<LayerSubChunk>(*other.TargetLayer) : nullptr),
      ViewOriginX(other.ViewOriginX),
      ViewOriginY(other.ViewOriginY),
      ViewZoom(other.ViewZoom),
      CurrentTool(other.CurrentTool),
      ToolMode(other.ToolMode),
      BackShapes(cloneShapes(other.BackShapes)),
      NowShapes(cloneShapes(other.NowShapes)),
      CurrentShapeID(other.CurrentShapeID),
      ManageShapeFlag(other.ManageShapeFlag),
      operationShapeKind(other.operationShapeKind) {}

ManageShapeChunk::~ManageShapeChunk() = default;

std::unique_ptr<Chunk> ManageShapeChunk::clone() const {
    return std::make_unique<ManageShapeChunk>(*this);
}

ManageShapeChunk::ShapeList ManageShapeChunk::cloneShapes(const ShapeList& shapes) {
    ShapeList copy;
    copy.reserve(shapes.size());
    for (const auto& shape : shapes) {
        copy.push_back(ShapeSubChunk::cloneShape(*shape));
    }
    return copy;
}

ManageShapeChunk::StateList ManageShapeChunk::cloneStates(const StateList& states) {
    StateList copy;
    copy.reserve(states.size());
    for (const auto& state : states) {
        copy.push_back(std::make_unique<ShapeStateSubChunk>(*state));
    }
    return copy;
}

void ManageShapeChunk::writeShapeList(ChunkOutputStream& out, const ShapeList& shapes) {
    out.writeSubChunks(shapes);
}

ManageShapeChunk::ShapeList ManageShapeChunk::readShapeList(ChunkInputStream& in) {
    return ShapeSubChunk::readShapeSubChunkList(in, ShapeSubChunkFactory());
}

ManageShapeChunk::StateList ManageShapeChunk::readStateList(ChunkInputStream& in) {
    StateList states;
    const int32_t count = in.readIntWithDefault(0);
    for (int32_t i = 0; i < count && in.canRead(kShapeEntryHeaderBytes); ++i) {
        const int32_t id = in.startChunk();
        if (id == ShapeStateSubChunk::kChunkId) {
            auto state = std::make_unique<ShapeStateSubChunk>();
            state->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            states.push_back(std::move(state));
        }
        in.endChunk();
    }
    return states;
}

void ManageShapeChunk::writeCompressedShapes(ChunkOutputStream& out) const {
    out.writeInt(static_cast<int32_t>(TargetShapes.size()));
    if (TargetShapes.empty()) {
        return;
    }
    ChunkOutputStream records;
    for (const auto& shape : TargetShapes) {
        shape->serialize(records);
    }
    brelo::ByteArrayOutputStream compressed;
    {
        brelo::DeflaterOutputStream deflater(&compressed, false);
        deflater.write(records.getBuffer(), 0, records.getLength());
        deflater.close();
    }
    out.writeInt(compressed.getLength());
    out.write(compressed.getBuffer(), 0, compressed.getLength());
}

void ManageShapeChunk::readCompressedShapes(ChunkInputStream& in) {
    TargetShapes.clear();
    const int32_t count = in.readInt();
    if (count <= 0) {
        return;
    }
    // The block used to be inflated without limit and read for as many shapes as n said: a
    // crafted record could inflate without end or loop two billion times. The inflated bytes
    // are bounded now, every length inside is checked against what remains of them, and
    // reading stops at their end whatever n says.
    const Binary block = in.readBinary();
    if (block.length < 0) {
        throw brelo::Exception(ChunkInputStream::kNotEnoughData,
                               U"Can't read data for " + brelo::String::fromInt(block.length) +
                                   U"byte at ChunkInputStream::readBinary()");
    }
    const std::vector<uint8_t> plain = inflateBounded(block);
    ChunkInputStream records(new brelo::ByteArrayInputStream(plain.data(), static_cast<int32_t>(plain.size())),
                             static_cast<int64_t>(plain.size()));
    const ShapeSubChunkFactory factory;
    for (int32_t i = 0; i < count && records.canRead(kShapeEntryHeaderBytes); ++i) {
        std::unique_ptr<ShapeSubChunk> shape = ShapeSubChunk::readShapeSubChunk(records, factory);
        if (shape) {
            TargetShapes.push_back(std::move(shape));
        }
    }
}

void ManageShapeChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeInt(Version);
    out.writeByte(DeviceDirection);
    out.writeInt(CommandType);
    out.writeInt(CurrentLayerID);
    out.writeSubChunks(BackShapesStates);
    out.writeSubChunks(NowShapeStates);
    if (Version < kCompressedVersion) {
        writeShapeList(out, TargetShapes);
    } else {
        writeCompressedShapes(out);
    }
    out.writeSubChunkOne(TargetLayer.get());
    out.writeFloat(ViewOriginX);
    out.writeFloat(ViewOriginY);
    out.writeFloat(ViewZoom);
    out.writeByte(CurrentTool);
    out.writeByte(ToolMode & 0xFF);
    writeShapeList(out, BackShapes);
    writeShapeList(out, NowShapes);
    out.writeInt(CurrentShapeID);
    out.writeInt(ManageShapeFlag);
    if (Version >= kCompressedVersion) {
        out.writeInt(operationShapeKind);
    }
}

void ManageShapeChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    Version = in.readInt();
    DeviceDirection = static_cast<int8_t>(in.readByte());
    CommandType = in.readInt();
    CurrentLayerID = in.readInt();
    BackShapesStates = readStateList(in);
    NowShapeStates = readStateList(in);
    if (Version < kCompressedVersion) {
        TargetShapes = readShapeList(in);
    } else {
        readCompressedShapes(in);
    }
    TargetLayer.reset();
    const int32_t layers = in.readIntWithDefault(0);
    if (layers > 0 && in.canRead(kShapeEntryHeaderBytes)) {
        const int32_t id = in.startChunk();
        if (id == LayerSubChunk::kChunkId) {
            TargetLayer = std::make_unique<LayerSubChunk>();
            TargetLayer->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        }
        in.endChunk();
    }
    ViewOriginX = in.readFloat();
    ViewOriginY = in.readFloat();
    ViewZoom = in.readFloat();
    CurrentTool = in.canRead(1) ? in.readByte() : kToolText;
    ToolMode = in.canRead(1) ? in.readByte() : 0;
    BackShapes = readShapeList(in);
    NowShapes = readShapeList(in);
    CurrentShapeID = in.readIntWithDefault(0);
    ManageShapeFlag = in.readIntWithDefault(0);
    operationShapeKind = Version >= kCompressedVersion ? in.readInt() : 0;
}

int32_t ManageShapeChunk::getChangeFlags() const {
    switch (CommandType) {
        case kChangeSelection:
        case kChangeCurrent: return 0;
        case kAdd:
        case kPaste: return TargetLayer ? 15 : 7;
        default: return 7;
    }
}

bool ManageShapeChunk::getAddedBrushShapes(std::vector<BrushShapeSubChunk*>* shapes) const {
    if (CommandType != kAdd) {
        return false;
    }
    std::vector<BrushShapeSubChunk*> found;
    for (const auto& shape : TargetShapes) {
        const int32_t type = shape->getShapeType();
        auto* brush = dynamic_cast<BrushShapeSubChunk*>(shape.get());
        if ((type != ShapeSubChunk::kShapeTypeBrush && type != ShapeSubChunk::kShapeTypeEraser) || brush == nullptr) {
            return false;
        }
        found.push_back(brush);
    }
    if (shapes != nullptr) {
        shapes->insert(shapes->end(), found.begin(), found.end());
    }
    return true;
}

brelo::String ManageShapeChunk::getCommandTypeString(int32_t type) {
    static const char32_t* const names[] = {
        U"Change Selection", U"Change Current", U"Add",          U"Remove",           U"Reorder",
        U"Paste",            U"Change Attribute", U"Invert Horizontal", U"Invert Vertical", U"Move",
        U"Rotate",           U"Resize",         U"Transform",    U"Edit Vertices",    U"Make Loop",
        U"Break Loop",       U"Convert Curve",  U"Convert Polyline", U"Replace",      U"Simplify Vertices"};
    return type >= 0 && type <= 19 ? brelo::String(names[type]) : brelo::String();
}

brelo::String ManageShapeChunk::getToolModeString(int32_t mode) {
    switch (mode) {
        case 0: return U"Selection";
        case 1: return U"FrameDivide";
        case 2: return U"VectorEraser";
        default: return U"Unknown(" + brelo::String::fromInt(mode) + U")";
    }
}

brelo::String ManageShapeChunk::getCurrentToolTypeName(int32_t tool) {
    return CurrentToolType::getName(tool);
}

int32_t ManageShapeChunk::getShapeListKind(const ShapeList& shapes) {
    if (shapes.empty()) {
        return kKindEmpty;
    }
    bool text = false;
    bool frame = false;
    bool brush = false;
    bool eraser = false;
    for (const auto& shape : shapes) {
        switch (shape->getShapeType()) {
            case ShapeIdentity::kShapeTypeText: text = true; break;
            case ShapeSubChunk::kShapeTypeFrame: frame = true; break;
            case ShapeSubChunk::kShapeTypeBrush: brush = true; break;
            default: eraser = true; break;
        }
    }
    const int kinds = int(text) + int(frame) + int(brush || eraser);
    if (kinds > 1) {
        return kKindMixed;
    }
    if (text) {
        return kKindText;
    }
    if (frame) {
        return kKindFrame;
    }
    if (brush && eraser) {
        return kKindStrokesMixed;
    }
    return brush ? kKindBrush : kKindEraser;
}

brelo::String ManageShapeChunk::getChangeOperationName(int32_t commandType, int32_t kind) {
    const brelo::String word = kindWord(kind);
    const bool strokes = kind == kKindBrush || kind == kKindEraser;
    brelo::String key;
    switch (commandType) {
        case 6: key = U"Chunk_ChangeShape_Change" + word + U"Attribute"; break;
        case 7: key = U"Chunk_ChangeShape_Invert" + word + U"Horizontal"; break;
        case 8: key = U"Chunk_ChangeShape_Invert" + word + U"Vertical"; break;
        case 9: key = U"Chunk_ChangeShape_Translate" + word; break;
        case 10: key = U"Chunk_ChangeShape_Rotation" + word; break;
        case 11:
        case 12:
            key = kind == kKindText ? brelo::String(U"Chunk_ChangeShape_ChangeLineLength")
                                    : U"Chunk_ChangeShape_" + word + U"Transform";
            break;
        case 13: key = strokes ? U"Canvas_Shape_Brush_Edit_Vertices" : U""; break;
        case 14: key = strokes ? U"Canvas_Shape_Brush_Make_Loop" : U""; break;
        case 15: key = strokes ? U"Canvas_Shape_Brush_Break_Loop" : U""; break;
        case 16: key = strokes ? U"Canvas_Shape_Brush_Transform_Curve" : U""; break;
        case 17: key = strokes ? U"Canvas_Shape_Brush_Transform_Polyline" : U""; break;
        case 19: key = strokes ? U"MultithumbCommand_Simplify_Vertices" : U""; break;
        default: key = U"Unknown"; break;
    }
    return key.empty() ? brelo::String() : localize(key);
}

brelo::String ManageShapeChunk::getToolOperationName(int32_t currentTool, int32_t kind) {
    if (currentTool == 9 && kind == kKindFrame) {
        return localize(U"Canvas_Shape_Frame_Divider");
    }
    if (currentTool == 12 && kind == kKindBrush) {
        return localize(U"Canvas_Shape_Vector_Eraser");
    }
    return localize(U"Unknown");
}

brelo::String ManageShapeChunk::getOperationName() const {
    int32_t kind = operationShapeKind;
    if (Version < kCompressedVersion) {
        kind = getShapeListKind(CommandType >= kAdd && CommandType <= kPaste ? TargetShapes : NowShapes);
    }
    auto family = [kind](const char32_t* text, const char32_t* frame, const char32_t* brush,
                         const char32_t* shape) -> brelo::String {
        switch (kind) {
            case kKindText: return localize(text);
            case kKindFrame: return localize(frame);
            case kKindStrokesMixed:
            case kKindBrush:
            case kKindEraser: return localize(brush);
            case kKindEmpty:
            case kKindMixed: return localize(shape);
            default: return localize(U"Unknown");
        }
    };
    switch (CommandType) {
        case kAdd:
            return family(U"Canvas_Shape_Text_Add", U"Canvas_Shape_Frame_Add", U"Canvas_Shape_Brush_Add",
                          U"Chunk_ManageShape_ShapeAdd");
        case kRemove:
            if ((kind == kKindStrokesMixed || kind == kKindBrush) && ToolMode == 2) {
                return localize(U"Canvas_Shape_Vector_Eraser");
            }
            return family(U"Chunk_ManageShape_DeleteText", U"Chunk_ManageShape_DeleteFrame",
                          U"Chunk_ManageShape_DeleteBrush", U"Chunk_ManageShape_DeleteShape");
        case kReorder:
            return family(U"Chunk_ManageShape_OrderText", U"Chunk_ManageShape_OrderFrame",
                          U"Chunk_ManageShape_OrderBrush", U"Chunk_ManageShape_OrderShape");
        case kPaste:
            return family(U"Canvas_Shape_Text_Paste", U"Canvas_Shape_Frame_Paste", U"Canvas_Shape_Brush_Paste",
                          U"Chunk_ManageShape_PasteShape");
        case kReplace: return getToolOperationName(CurrentTool, kind);
        default:
            if (isChangeCommandType(CommandType)) {
                return getChangeOperationName(CommandType, kind);
            }
            return localize(U"Unknown");
    }
}

bool ManageShapeChunk::checkCanKeepTrailingChunk(const Chunk* chunk, int32_t* pendingChunkId) {
    const auto* manage = dynamic_cast<const ManageShapeChunk*>(chunk);
    return manage != nullptr && manage->canKeepTrailingChunk(chunk, pendingChunkId);
}

brelo::String ManageShapeChunk::toString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Manage Shape chunk(" + getChunkIdString() + U") Type:" +
           getCommandTypeString(CommandType) + U" DeviceDirection:" + brelo::String::fromInt(DeviceDirection) +
           U" Tool:" + getCurrentToolTypeName(CurrentTool);
}

brelo::String ManageShapeChunk::dumpDetail() const {
    auto line = [](const char32_t* label, const brelo::String& value) { return brelo::String(label) + value + U"\n"; };
    auto shapes = [](const char32_t* label, const ShapeList& list) {
        brelo::String text = label;
        for (size_t i = 0; i < list.size(); ++i) {
            text += ChunkDump::listItem(static_cast<int32_t>(i), list[i]->toString());
        }
        return text;
    };
    auto states = [](const char32_t* label, const StateList& list) {
        brelo::String text = label;
        for (size_t i = 0; i < list.size(); ++i) {
            text += ChunkDump::listItem(static_cast<int32_t>(i), list[i]->toString());
        }
        return text;
    };
    brelo::String text = U"Manage Shape chunk(" + getChunkIdString() + U")\n";
    text += line(U"  OperationTime:", ChunkDump::formatDateTime(OperationTime));
    text += line(U"  Version:", brelo::String::fromInt(Version));
    text += line(U"  DeviceDirection:", brelo::String::fromInt(DeviceDirection));
    text += line(U"  CommandType:", getCommandTypeString(CommandType));
    text += line(U"  CurrentLayerID:", brelo::String::fromInt(CurrentLayerID));
    text += states(U"  BackShapesStates:\n", BackShapesStates);
    text += states(U"  NowShapeStates:\n", NowShapeStates);
    text += shapes(U"  TargetShapes:\n", TargetShapes);
    text += line(U"  TargetLayer:", TargetLayer ? TargetLayer->toString() : brelo::String());
    text += line(U"  ViewOriginX:", brelo::String::fromFloat(ViewOriginX));
    text += line(U"  ViewOriginY:", brelo::String::fromFloat(ViewOriginY));
    text += line(U"  ViewZoom:", brelo::String::fromFloat(ViewZoom));
    text += line(U"  CurrentTool:", getCurrentToolTypeName(CurrentTool));
    text += line(U"  ToolMode:", getToolModeString(ToolMode));
    text += shapes(U"  BackShapes:\n", BackShapes);
    text += shapes(U"  NowShapes:\n", NowShapes);
    text += line(U"  CurrentShapeID:", brelo::String::fromInt(CurrentShapeID));
    text += line(U"  ManageShapeFlag:", brelo::String::fromUInt(static_cast<uint32_t>(ManageShapeFlag)));
    return text;
}

}  // namespace veskpaint
