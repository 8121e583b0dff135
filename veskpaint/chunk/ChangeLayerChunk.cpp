#include "veskpaint/chunk/ChangeLayerChunk.h"

#include <cstring>

#include "brelo/geometry/Matrix.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/RecordCopy.h"
#include "veskpaint/chunk/SubChunkEntries.h"

namespace veskpaint {

namespace {

struct CommandInfo {
    const char32_t* name;
    int32_t editFlags;
};

constexpr int32_t kLayerChangeCommandCount = 35;
constexpr int32_t kOutOfRangeEditFlags = 3;
// Before this version the transform repeat was one switch and interpolation always on.
constexpr int8_t kRepeatBitsVersion = 8;
constexpr int8_t kBackgroundColorVersion = 10;
constexpr int32_t kScalingNearest = 25;
constexpr int32_t kScalingInterpolated = 26;

constexpr CommandInfo kCommands[kLayerChangeCommandCount] = {
    {U"Change current layer", 3},
    {U"Change visible", 11},
    {U"Change alpha", 11},
    {U"Change operator", 11},
    {U"Invert canvas horizontal", 15},
    {U"Invert canvas vertical", 15},
    {U"Invert layer horizontal", 15},
    {U"Invert layer vertical", 15},
    {U"Translate Scale", 7},
    {U"Invert color", 7},
    {U"Clear", 7},
    {U"ClearWhiteGray", 7},
    {U"SelectOpacity", 7},
    {U"Clipping", 11},
    {U"Rename", 11},
    {U"Change background color", 3},
    {U"Alpha Lock", 11},
    {U"Perspective Form", 7},
    {U"Mesh Form", 7},
    {U"ClearWhiteColor", 7},
    {U"Rasterize", 15},
    {U"ComposeDrawing", 7},
    {U"ComposeLiquify", 7},
    {U"RasterizeWithoutTone", 15},
    {U"Change Paper Type", 3},
    {U"Readjustemnet Adjustment Layer", 11},
    {U"Invert layer horizontal", 11},
    {U"Invert layer vertical", 11},
    {U"Change ColorMode", 3},
    {U"Change ColorMode Without Undo", 1},
    {U"Change Current Frame", 3},
    {U"Change Frame Duration", 3},
    {U"Rasterize Only Brush Shape", 15},
    {U"Select All", 7},
    {U"Layer Lock", 11},
};

float floatOfBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t bitsOfFloat(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The colour as alpha, red, green, blue from the top byte down.
uint32_t packColor(const brelo::Color& color) {
    return static_cast<uint32_t>(color.a) << 24 | static_cast<uint32_t>(color.r) << 16 |
           static_cast<uint32_t>(color.g) << 8 | color.b;
}

void readChangedLayerList(ChunkInputStream& in, std::vector<std::unique_ptr<LayerSubChunk>>& list) {
    list.clear();
    readSubChunkEntries(in, [&](int32_t id, int32_t) {
        if (id == LayerSubChunk::kChunkId || id == LayerSubChunk::kFolderChunkId) {
            auto layer = std::make_unique<LayerSubChunk>();
            layer->setChunkId(id);
            layer->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            list.push_back(std::move(layer));
        }
    });
}

std::unique_ptr<AdjustmentLayerSubChunk> readAdjustment(ChunkInputStream& in) {
    std::unique_ptr<AdjustmentLayerSubChunk> result;
    readSubChunkEntries(in, [&](int32_t id, int32_t index) {
        if (index == 0 && id == AdjustmentLayerSubChunk::kChunkId) {
            result = std::make_unique<AdjustmentLayerSubChunk>();
            result->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        }
    });
    return result;
}

brelo::String layerListText(const char32_t* label, const std::vector<std::unique_ptr<LayerSubChunk>>& list) {
    brelo::String text = label;
    for (size_t i = 0; i < list.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), list[i]->toShortString());
    }
    return text;
}

}  // namespace

ChangeLayerChunk::ChangeLayerChunk() : Chunk(kChunkId) {}

ChangeLayerChunk::ChangeLayerChunk(const ChangeLayerChunk& other)
    : Chunk(other),
      Openable(other),
      FlagByte(other.FlagByte),
      Version(other.Version),
      OperationDeviceDirection(other.OperationDeviceDirection),
      CommandType(other.CommandType),
      LayerID(other.LayerID),
      BackInt(other.BackInt),
      NowInt(other.NowInt),
      BackAffine(other.BackAffine),
      WithSelection(other.WithSelection),
      BackString(other.BackString),
      NowString(other.NowString),
      thumbPosition(other.thumbPosition),
      BackFloat(other.BackFloat),
      NowFloat(other.NowFloat),
      BackOtherLayers(copyRecordList(other.BackOtherLayers)),
      NowOtherLayers(copyRecordList(other.NowOtherLayers)),
      BackAdjustmentLayerSubChunk(other.BackAdjustmentLayerSubChunk
                                      ? std::make_unique<AdjustmentLayerSubChunk>(*other.BackAdjustmentLayerSubChunk)
                                      : nullptr),
      NowAdjustmentLayerSubChunk(other.NowAdjustmentLayerSubChunk
                                     ? std::make_unique<AdjustmentLayerSubChunk>(*other.NowAdjustmentLayerSubChunk)
                                     : nullptr),
      FolderNodes(copyRecordList(other.FolderNodes)) {}

ChangeLayerChunk::~ChangeLayerChunk() = default;

std::unique_ptr<Chunk> ChangeLayerChunk::clone() const {
    return std::make_unique<ChangeLayerChunk>(*this);
}

void ChangeLayerChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeByte(FlagByte);
    out.writeByte(Version);
    out.writeByte(0);
    out.writeByte(OperationDeviceDirection);
    out.writeByte(CommandType);
    out.writeInt(LayerID);
    out.writeInt(BackInt);
    out.writeInt(NowInt);
    for (float cell : BackAffine) {
        out.writeFloat(cell);
    }
    out.writeBoolean(WithSelection);
    out.writeString(BackString);
    out.writeString(NowString);
    out.writeVectorArray(thumbPosition);
    out.writeFloat(BackFloat);
    out.writeFloat(NowFloat);
    out.writeSubChunks(BackOtherLayers);
    out.writeSubChunks(NowOtherLayers);
    out.writeSubChunkOne(BackAdjustmentLayerSubChunk.get());
    out.writeSubChunkOne(NowAdjustmentLayerSubChunk.get());
    out.writeSubChunks(FolderNodes);
}

void ChangeLayerChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    FlagByte = in.readByte();
    Version = static_cast<int8_t>(in.readByte());
    in.readByte();
    OperationDeviceDirection = in.readByte();
    CommandType = in.readByte();
    LayerID = in.readInt();
    BackInt = in.readInt();
    NowInt = in.readInt();
    for (float& cell : BackAffine) {
        cell = in.readFloat();
    }
    WithSelection = in.readBoolean();
    BackString = in.readStringWithDefault(brelo::String());
    NowString = in.readStringWithDefault(brelo::String());
    thumbPosition.clear();
    in.readVectorArray(thumbPosition);
    BackFloat = in.readFloatWithDefault(0.0f);
    NowFloat = in.readFloatWithDefault(0.0f);
    readChangedLayerList(in, BackOtherLayers);
    readChangedLayerList(in, NowOtherLayers);
    BackAdjustmentLayerSubChunk = readAdjustment(in);
    NowAdjustmentLayerSubChunk = readAdjustment(in);
    FolderNodes.clear();
    readSubChunkEntries(in, [this, &in](int32_t id, int32_t) {
        if (id == FolderNodeSubChunk::kChunkId) {
            auto node = std::make_unique<FolderNodeSubChunk>();
            node->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            FolderNodes.push_back(std::move(node));
        }
    });
}

int32_t ChangeLayerChunk::getChangeFlags() const {
    return CommandType >= 0 && CommandType < kLayerChangeCommandCount ? kCommands[CommandType].editFlags : kOutOfRangeEditFlags;
}

brelo::String ChangeLayerChunk::getCommandTypeName(int32_t type) {
    return type >= 0 && type < kLayerChangeCommandCount ? brelo::String(kCommands[type].name) : brelo::String();
}

std::vector<std::unique_ptr<LayerSubChunk>> ChangeLayerChunk::getBackOtherLayers() const {
    return copyRecordList(BackOtherLayers);
}

std::vector<std::unique_ptr<LayerSubChunk>> ChangeLayerChunk::getNowOtherLayers() const {
    return copyRecordList(NowOtherLayers);
}

void ChangeLayerChunk::setBackOperatorOption(int32_t option) {
    const int32_t wrapped = ((option % 4) + 4) % 4;
    FlagByte = static_cast<uint8_t>((FlagByte & 0x3F) | (wrapped << kBackOperatorOptionShift));
}

void ChangeLayerChunk::setAffineMatrix(const brelo::Matrix& matrix) {
    const float cells[9] = {matrix.m00, matrix.m01, matrix.m02, matrix.m10, matrix.m11,
                            matrix.m12, matrix.m20, matrix.m21, matrix.m22};
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            BackAffine[row * 4 + column] = cells[row * 3 + column];
        }
    }
}

brelo::Matrix ChangeLayerChunk::getAffineMatrix() const {
    return brelo::Matrix(BackAffine[0], BackAffine[1], BackAffine[2], BackAffine[4], BackAffine[5], BackAffine[6],
                         BackAffine[8], BackAffine[9], BackAffine[10]);
}

void ChangeLayerChunk::setTransformParameters(float a, float b, float c, float d) {
    BackAffine[0] = a;
    BackAffine[1] = b;
    BackAffine[2] = c;
    BackAffine[3] = d;
}

void ChangeLayerChunk::getTransformParameters(float* a, float* b, float* c, float* d) const {
    *a = BackAffine[0];
    *b = BackAffine[1];
    *c = BackAffine[2];
    *d = BackAffine[3];
}

void ChangeLayerChunk::setCellInt(size_t cell, int32_t value) {
    BackAffine[cell] = floatOfBits(static_cast<uint32_t>(value));
}

int32_t ChangeLayerChunk::getCellInt(size_t cell) const {
    return static_cast<int32_t>(bitsOfFloat(BackAffine[cell]));
}

void ChangeLayerChunk::setMeshDivision(int32_t columns, int32_t rows) {
    setCellInt(4, columns);
    setCellInt(5, rows);
}

void ChangeLayerChunk::getMeshDivision(int32_t* columns, int32_t* rows) const {
    *columns = getCellInt(4);
    *rows = getCellInt(5);
}

void ChangeLayerChunk::setScalingImplementType(int32_t type) {
    if (Version >= kRepeatBitsVersion) {
        NowInt = (NowInt & ~0x7C) | ((type & 0x1F) << 2);
    }
}

int32_t ChangeLayerChunk::getScalingImplementType() const {
    if (Version < kRepeatBitsVersion) {
        return getIsInterpolated() ? kScalingInterpolated : kScalingNearest;
    }
    return (NowInt >> 2) & 0x1F;
}

void ChangeLayerChunk::setBackBackground(const CanvasBackground& background) {
    BackInt = background.type;
    BackFloat = floatOfBits(__builtin_bswap32(packColor(background.color)));
}

void ChangeLayerChunk::setNowBackground(const CanvasBackground& background) {
    NowInt = background.type;
    NowFloat = floatOfBits(__builtin_bswap32(packColor(background.color)));
}

CanvasBackground ChangeLayerChunk::getBackground(bool back) const {
    const int32_t value = back ? BackInt : NowInt;
    CanvasBackground background;
    if ((value & 0xFF) == 0xFF) {
        background.type = -1;
    } else if (value == 0 || value == -256) {
        background.type = value;
    } else {
        background.type = -1;
    }
    uint32_t packed = Version < kBackgroundColorVersion ? 0xFFFFFFFFu
                                                        : __builtin_bswap32(bitsOfFloat(back ? BackFloat : NowFloat));
    packed |= 0xFF000000u;
    background.color = brelo::Color(static_cast<uint8_t>(packed >> 16), static_cast<uint8_t>(packed >> 8),
                                    static_cast<uint8_t>(packed), static_cast<uint8_t>(packed >> 24));
    return background;
}

bool ChangeLayerChunk::getIsNonAttributeChange() const {
    switch (CommandType) {
        case kChangeVisible:
        case kChangeAlpha:
        case kChangeOperator:
        case kClipping:
        case kRename:
        case kChangeBackgroundColor:
        case kChangePaperType:
        case kChangeColorMode:
        case kChangeFrameDuration: return false;
        default: return true;
    }
}

brelo::String ChangeLayerChunk::describe(int32_t type) const {
    const bool folder = getIsFolder();
    const char32_t* key = nullptr;
    switch (type) {
        case kChangeCurrentLayer: key = U"Chunk_ChangeLayer_ChangeCurrentLayer"; break;
        case kChangeVisible:
            key = folder ? U"Chunk_ChangeLayer_ChangeShowFolder" : U"Chunk_ChangeLayer_ChangeShowLayer";
            break;
        case kChangeAlpha:
            key = folder ? U"Chunk_ChangeLayer_ChangeFolderOpacity" : U"Chunk_ChangeLayer_ChangeLayerOpacity";
            break;
        case kChangeOperator: key = U"Canvas_Operator_BlendMode"; break;
        case kInvertCanvasHorizontal: key = U"Canvas_InvertCanvasHorizontal"; break;
        case kInvertCanvasVertical: key = U"Canvas_InvertCanvasVertical"; break;
        case kInvertLayerHorizontal:
        case kInvertAdjustmentHorizontal:
            key = folder ? U"Canvas_InvertFolderHorizontal" : U"Canvas_InvertLayerHorizontal";
            break;
        case kInvertLayerVertical:
        case kInvertAdjustmentVertical:
            key = folder ? U"Canvas_InvertFolderVertical" : U"Canvas_InvertLayerVertical";
            break;
        case kTranslateScale: key = U"Canvas_TransformTool_Segment_Translate_Scale"; break;
        case kInvertColor:
            key = LayerID == kSelectionLayer ? U"Canvas_SelectionArea_InvertArea"
                  : folder                   ? U"Canvas_InvertColor_Folder"
                                             : U"Canvas_InvertColor_Normal";
            break;
        case kClear:
            key = LayerID == kSelectionLayer ? U"Canvas_Remove_Selection"
                  : getIsCut()               ? U"Canvas_SelectionArea_CutArea"
                  : folder                   ? U"Canvas_ClearFolder_Normal"
                                             : U"Canvas_ClearLayer_Normal";
            break;
        case kClearWhiteGray: key = U"Canvas_LayerCommand_ClearWhite"; break;
        case kSelectOpacity: key = U"Canvas_SelectionArea_SelectOpacity"; break;
        case kClipping: key = U"Canvas_Layer_Clipping"; break;
        case kRename: key = folder ? U"Canvas_LayerCommand_RenameFolder" : U"Canvas_LayerCommand_Rename"; break;
        case kChangeBackgroundColor: key = U"Chunk_ChangeLayer_ChangeBackgroundColor"; break;
        case kAlphaLock: key = U"AlphaLock"; break;
        case kPerspectiveForm: key = U"Canvas_TransformTool_Segment_Perspective_Form"; break;
        case kMeshForm: key = U"Canvas_TransformTool_Segment_Mesh_Form"; break;
        case kClearWhiteColor: key = U"Canvas_LayerCommand_ClearWhite_Color"; break;
        case kRasterize:
        case kRasterizeWithoutTone:
        case kRasterizeOnlyBrushShape: key = U"Canvas_LayerCommand_Rasterize"; break;
        case kComposeLiquify: key = U"Canavs_Special_Liquify"; break;
        case kChangePaperType: key = U"Canvas_ChangeLayer_ChangePaperType"; break;
        case kReadjustAdjustmentLayer: key = U"Canvas_ReadjustAdjustmentLayer"; break;
        case kChangeColorMode:
        case kChangeColorModeWithoutUndo: key = U"Canvas_Change_ColorMode"; break;
        case kChangeCurrentFrame: key = U"Chunk_ChangeLayer_ChangeCurrentFrame"; break;
        case kChangeFrameDuration: key = U"Chunk_ChangeLayer_ChangeFrameDuration"; break;
        case kSelectAll: key = U"SelectAll"; break;
        case kLayerLock:
            if (folder) {
                key = NowInt != 0 ? U"Canvas_LayerCommand_LockFolder" : U"Canvas_LayerCommand_UnLockFolder";
            } else {
                key = NowInt != 0 ? U"Canvas_LayerCommand_Lock" : U"Canvas_LayerCommand_UnLock";
            }
            break;
        default: return brelo::String();
    }
    return brelo::StringUtil::localize(key);
}

brelo::String ChangeLayerChunk::getOperationName() const {
    return describe(CommandType);
}

brelo::String ChangeLayerChunk::getDescriptionForDirection(int32_t direction) const {
    if (direction != 1 && direction != 3) {
        return describe(CommandType);
    }
    switch (CommandType) {
        case kInvertCanvasHorizontal: return describe(kInvertCanvasVertical);
        case kInvertCanvasVertical: return describe(kInvertCanvasHorizontal);
        case kInvertLayerHorizontal:
        case kInvertAdjustmentHorizontal: return describe(kInvertLayerVertical);
        case kInvertLayerVertical:
        case kInvertAdjustmentVertical: return describe(kInvertLayerHorizontal);
        default: return describe(CommandType);
    }
}

brelo::String ChangeLayerChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Change Layer chunk(" + getChunkIdString() + U") CommandType:" +
           getCommandTypeName(CommandType);
}

brelo::String ChangeLayerChunk::toString() const {
    static const char32_t* const repeatNames[] = {U"PerspectiveRepeatOff", U"PerspectiveRepeatInner",
                                                  U"PerspectiveRepeatHorizon", U"PerspectiveRepeatFull"};
    const bool transform =
        CommandType == kTranslateScale || CommandType == kPerspectiveForm || CommandType == kMeshForm;
    const bool form = CommandType == kPerspectiveForm || CommandType == kMeshForm;
    brelo::String text = U"Change Layer chunk(" + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  IsOpen:" + brelo::String::fromBool(getIsOpen()) + U"\n";
    if (transform && Version > 4) {
        text += U"  IsInterpolated:" + brelo::String::fromBool(getIsInterpolated()) + U"\n";
    }
    if (CommandType == kTranslateScale) {
        text += U"  ScalingImplementType:" + brelo::String::fromInt(getScalingImplementType()) + U"\n";
    }
    if (transform) {
        text += U"  IsRepeat:" + brelo::String::fromBool(getIsRepeat()) + U"\n";
    }
    if (form) {
        text += U"  PerspectiveRepeatType(:" + brelo::String(repeatNames[NowInt & 3]) + U"\n";
    }
    text += U"  IsVector:" + brelo::String::fromBool(getIsVector()) + U"\n";
    text += U"  OperationDeviceDirection:" + brelo::String::fromInt(OperationDeviceDirection) + U"\n";
    text += U"  CommandType:" + getCommandTypeName(CommandType) + U"\n";
    text += U"  LayerID:" + brelo::String::fromInt(LayerID) + U"\n";
    text += U"  BackInt:" + brelo::String::fromInt(BackInt) + U"\n";
    text += U"  NowInt:" + brelo::String::fromInt(NowInt) + U"\n";
    text += U"  BackAffine:\n";
    for (size_t row = 0; row < 4; ++row) {
        text += U"    ";
        for (size_t column = 0; column < 4; ++column) {
            text += brelo::String::fromFloat(BackAffine[row * 4 + column]) + U" ";
        }
        text += U"\n";
    }
    text += U"  WithSelection:" + brelo::String::fromBool(WithSelection) + U"\n";
    text += U"  BackString:" + BackString + U"\n";
    text += U"  NowString:" + NowString + U"\n";
    for (size_t i = 0; i < thumbPosition.size(); ++i) {
        text += U"\tthumbPosition" + brelo::String::fromInt(static_cast<int32_t>(i)) + U":(" +
                brelo::String::fromFloat(thumbPosition[i].x) + U"," + brelo::String::fromFloat(thumbPosition[i].y) +
                U")";
    }
    text += U"  BackFloat:" + brelo::String::fromFloat(BackFloat) + U"\n";
    text += U"  NowFloat:" + brelo::String::fromFloat(NowFloat) + U"\n";
    text += layerListText(U"  BackOtherLayers:\n", BackOtherLayers);
    text += layerListText(U"  NowOtherLayers:\n", NowOtherLayers);
    text += U"  BackAdjustmentLayerSubChunk:" +
            (BackAdjustmentLayerSubChunk ? BackAdjustmentLayerSubChunk->toShortString() + U"\n"
                                         : brelo::String(U"nullptr\n"));
    text += U"  NowAdjustmentLayerSubChunk:" +
            (NowAdjustmentLayerSubChunk ? NowAdjustmentLayerSubChunk->toShortString() + U"\n"
                                        : brelo::String(U"nullptr\n"));
    text += U"  FolderNodes:";
    for (size_t i = 0; i < FolderNodes.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), FolderNodes[i]->toShortString());
    }
    return text;
}

}  // namespace veskpaint
