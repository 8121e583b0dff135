#include "veskpaint/chunk/ManageLayerChunk.h"

#include <unordered_set>

#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/RecordCopy.h"
#include "veskpaint/chunk/SubChunkEntries.h"

namespace veskpaint {

namespace {

constexpr int32_t kLayerManageCommandCount = 18;
// What a body written before these fields existed reads as.
constexpr int16_t kFirstVersion = 1;
constexpr int32_t kAbsentFrameId = -1;

void readNodeList(ChunkInputStream& in, ManageLayerChunk::LayerList& list) {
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

void readIdList(ChunkInputStream& in, std::vector<std::unique_ptr<LayerIdSubChunk>>& list) {
    list.clear();
    readSubChunkEntries(in, [&](int32_t id, int32_t) {
        if (id == LayerIdSubChunk::kChunkId) {
            auto entry = std::make_unique<LayerIdSubChunk>();
            entry->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            list.push_back(std::move(entry));
        }
    });
}

template <typename T>
brelo::String nodeListText(const char32_t* label, const std::vector<std::unique_ptr<T>>& list) {
    brelo::String text = label;
    for (size_t i = 0; i < list.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), list[i]->toShortString());
    }
    return text;
}

}  // namespace

ManageLayerChunk::ManageLayerChunk() : Chunk(kChunkId) {}

ManageLayerChunk::ManageLayerChunk(const ManageLayerChunk& other)
    : Chunk(other),
      CommandType(other.CommandType),
      BackNodeID(copyRecordList(other.BackNodeID)),
      NowNodeID(copyRecordList(other.NowNodeID)),
      CurrentLayerNo(other.CurrentLayerNo),
      BackCurrentLayerNo(other.BackCurrentLayerNo),
      TargetLayer(copyRecordList(other.TargetLayer)),
      LayerBgColor(other.LayerBgColor),
      DifferenceImage(other.DifferenceImage.clone()),
      FlagWord(other.FlagWord),
      Version(other.Version),
      LayerAlpha(other.LayerAlpha),
      DeviceDirection(other.DeviceDirection),
      BackChangedLayer(copyRecordList(other.BackChangedLayer)),
      NowChangedLayer(copyRecordList(other.NowChangedLayer)),
      BackNodes(copyRecordList(other.BackNodes)),
      NowNodes(copyRecordList(other.NowNodes)),
      BackCurrentFrameLayerId(other.BackCurrentFrameLayerId),
      NowCurrentFrameLayerId(other.NowCurrentFrameLayerId),
      FolderNodes(copyRecordList(other.FolderNodes)),
      AddedRasterLayerId(other.AddedRasterLayerId) {}

ManageLayerChunk::~ManageLayerChunk() = default;

std::unique_ptr<Chunk> ManageLayerChunk::clone() const {
    return std::make_unique<ManageLayerChunk>(*this);
}

void ManageLayerChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeInt(CommandType);
    out.writeSubChunks(BackNodeID);
    out.writeSubChunks(NowNodeID);
    out.writeInt(CurrentLayerNo);
    out.writeInt(BackCurrentLayerNo);
    out.writeSubChunks(TargetLayer);
    out.writeColor(LayerBgColor);
    out.writeBinary(DifferenceImage.data.get(), DifferenceImage.length);
    out.writeShort(FlagWord);
    out.writeShort(Version);
    out.writeFloat(LayerAlpha);
    out.writeInt(DeviceDirection);
    out.writeSubChunks(BackChangedLayer);
    out.writeSubChunks(NowChangedLayer);
    out.writeSubChunks(BackNodes);
    out.writeSubChunks(NowNodes);
    out.writeInt(BackCurrentFrameLayerId);
    out.writeInt(NowCurrentFrameLayerId);
    out.writeSubChunks(FolderNodes);
    out.writeInt(AddedRasterLayerId);
}

void ManageLayerChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    CommandType = in.readInt();
    readIdList(in, BackNodeID);
    readIdList(in, NowNodeID);
    CurrentLayerNo = in.readInt();
    BackCurrentLayerNo = in.readInt();
    readNodeList(in, TargetLayer);
    LayerBgColor = in.readColor();
    DifferenceImage = in.readBinary();
    if (DifferenceImage.length < 0) {
        DifferenceImage.reset();
    }
    FlagWord = in.readShortWithDefault(0);
    Version = in.readShortWithDefault(kFirstVersion);
    LayerAlpha = in.readFloatWithDefault(1.0f);
    DeviceDirection = static_cast<int8_t>(in.readIntWithDefault(-1) & 0xFF);
    readNodeList(in, BackChangedLayer);
    readNodeList(in, NowChangedLayer);
    readNodeList(in, BackNodes);
    readNodeList(in, NowNodes);
    BackCurrentFrameLayerId = in.readIntWithDefault(kAbsentFrameId);
    NowCurrentFrameLayerId = in.readIntWithDefault(kAbsentFrameId);
    FolderNodes.clear();
    readSubChunkEntries(in, [this, &in](int32_t id, int32_t) {
        if (id == FolderNodeSubChunk::kChunkId) {
            auto node = std::make_unique<FolderNodeSubChunk>();
            node->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            FolderNodes.push_back(std::move(node));
        }
    });
    AddedRasterLayerId = in.readIntWithDefault(kAbsentFrameId);
}

int32_t ManageLayerChunk::getChangeFlags() const {
    switch (CommandType) {
        case kReorder: return 11;
        case kAdd:
        case kDelete:
        case kCut:
        case kCutLast:
        case kPaste: return getIsTargetAdjustmentLayer() ? 11 : 15;
        case kAutoAdd:
        case kAutoImportImage:
        case kImportPsd:
        case kAutoAddFrame: return 5;
        default: return 15;
    }
}

brelo::String ManageLayerChunk::getCommandTypeName(int32_t type) {
    static const char32_t* const names[kLayerManageCommandCount] = {
        U"Reorder",     U"Add",          U"Add copy",       U"Add image",    U"Combination",       U"Delete",
        U"AutoAdd",     U"AutoImportImage", U"AddFromCanvas", U"MergeFolder", U"Add material",     U"ImportPsd",
        U"AddFrame",    U"AutoAddFrame", U"Cut",            U"CutLast",      U"Paste",             U"AddAiExampleImage"};
    return type >= 0 && type < kLayerManageCommandCount ? brelo::String(names[type]) : brelo::String();
}

brelo::String ManageLayerChunk::getOperationName() const {
    const bool frameFolder =
        !TargetLayer.empty() && (TargetLayer.front()->Flag2 & LayerSubChunk::kFlag2AnimationFrame) != 0;
    const char32_t* key = nullptr;
    switch (CommandType) {
        case kReorder:
            key = (FlagWord & kFlagFrameOrder) != 0 ? U"Chunk_ManageLayer_OrderFrame" : U"Chunk_ManageLayer_OrderLayer";
            break;
        case kAdd:
            key = getIsTargetFolder()            ? U"Canvas_AddSpecialLayer_AddFolder"
                  : getIsTargetAdjustmentLayer() ? U"Canvas_AddAdjustmentLayer"
                                                 : U"Canvas_AddNewLayer";
            break;
        case kAddCopy:
            key = getIsTargetFolder() ? (frameFolder ? U"Canvas_DuplicateFrameFolder" : U"Canvas_DuplicateFolder")
                                      : U"Canvas_DuplicateLayer";
            break;
        case kAddImage:
            key = (FlagWord & kFlagIgnoreSelected) != 0 ? U"Canvas_SelectionArea_PasteArea" : U"Canvas_ImportImage";
            break;
        case kCombination: key = U"Canvas_CombineLayer"; break;
        case kDelete:
            key = getIsTargetFolder()            ? (frameFolder ? U"Canvas_DeleteFrameFolder" : U"Canvas_DeleteFolder")
                  : getIsTargetAdjustmentLayer() ? U"Canvas_DeleteAdjustmentLayer"
                                                 : U"Canvas_DeleteLayer";
            break;
        case kAutoAdd: key = U"Chunk_ManageLayer_AutoAddLayer"; break;
        case kAutoImportImage: key = U"Chunk_ManageLayer_AutoImportImage"; break;
        case kAddFromCanvas:
            key = !TargetLayer.empty() && TargetLayer.front()->SourceLayerID != kCanvasLayer
                      ? U"Canvas_AddSpecialLayer_AddFromFolder"
                      : U"Canvas_AddSpecialLayer_AddFromCanvas";
            break;
        case kMergeFolder: key = U"Canvas_CombineFolder"; break;
        case kAddMaterial:
            key = (FlagWord & kFlagIgnoreSelected) != 0 ? U"Canvas_SelectionArea_PasteArea" : U"Canvas_ImportMaterial";
            break;
        case kImportPsd: key = U"Chunk_ManageLayer_ImportPsd"; break;
        case kAddFrame: key = U"Canvas_AddFrameFolder"; break;
        case kAutoAddFrame: key = U"Chunk_ManageLayer_AutoAddFrame"; break;
        case kCut:
        case kCutLast: key = U"Canvas_SelectionArea_CutArea"; break;
        case kPaste: key = U"Canvas_SelectionArea_PasteArea"; break;
        case kAddAiExampleImage: key = U"Chunk_ManageLayer_AddAiExampleImage"; break;
        default: return brelo::String();
    }
    return brelo::StringUtil::localize(key);
}

void ManageLayerChunk::setNodes(LayerList nodes, bool back) {
    std::vector<std::unique_ptr<LayerIdSubChunk>>& ids = back ? BackNodeID : NowNodeID;
    ids.clear();
    for (const auto& node : nodes) {
        if (node->LayerID == kSelectionLayer) {
            node->Flag |= LayerSubChunk::kFlagVisible;
        }
        auto id = std::make_unique<LayerIdSubChunk>();
        id->LayerID = node->LayerID;
        ids.push_back(std::move(id));
    }
    (back ? BackNodes : NowNodes) = std::move(nodes);
}

ManageLayerChunk::LayerList ManageLayerChunk::getNodes(bool back) const {
    return copyRecordList(back ? BackNodes : NowNodes);
}

std::vector<int32_t> ManageLayerChunk::getNodeIdList(bool back) const {
    std::vector<int32_t> ids;
    for (const auto& id : back ? BackNodeID : NowNodeID) {
        ids.push_back(id->LayerID);
    }
    return ids;
}

std::vector<int32_t> ManageLayerChunk::getNonFolderNodeIds(bool back) const {
    std::unordered_set<int32_t> folders;
    for (const auto& node : back ? BackNodes : NowNodes) {
        if (node->getIsFolder()) {
            folders.insert(node->LayerID);
        }
    }
    std::vector<int32_t> ids;
    for (int32_t id : getNodeIdList(back)) {
        if (folders.count(id) == 0) {
            ids.push_back(id);
        }
    }
    return ids;
}

std::vector<int32_t> ManageLayerChunk::getFolderNodeIds(bool back) const {
    std::vector<int32_t> ids;
    for (const auto& node : back ? BackNodes : NowNodes) {
        if (node->getIsFolder()) {
            ids.push_back(node->LayerID);
        }
    }
    return ids;
}

std::unordered_map<int32_t, int32_t> ManageLayerChunk::getParentIdMap(bool back) const {
    std::unordered_map<int32_t, int32_t> parents;
    for (const auto& node : back ? BackNodes : NowNodes) {
        parents[node->LayerID] = node->ParentId;
    }
    for (int32_t id : getNodeIdList(back)) {
        if (parents.count(id) == 0) {
            parents[id] = id < 0 ? kNoLayer : kCanvasLayer;
        }
    }
    return parents;
}

ManageLayerChunk::LayerList ManageLayerChunk::getTargetLayers() const {
    return copyRecordList(TargetLayer);
}

ManageLayerChunk::LayerList ManageLayerChunk::getBackChangedLayers() const {
    return copyRecordList(BackChangedLayer);
}

ManageLayerChunk::LayerList ManageLayerChunk::getNowChangedLayers() const {
    return copyRecordList(NowChangedLayer);
}

brelo::String ManageLayerChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Manage Layer chunk(" + getChunkIdString() + U") CommandType:" +
           getCommandTypeName(CommandType) + U" Version:" + brelo::String::fromUInt16(static_cast<uint16_t>(Version));
}

brelo::String ManageLayerChunk::toString() const {
    auto line = [](const char32_t* label, const brelo::String& value) { return brelo::String(label) + value + U"\n"; };
    brelo::String text = U"Manage Layer chunk(" + getChunkIdString() + U")\n";
    text += line(U"  OperationTime:", ChunkDump::formatDateTime(OperationTime));
    text += line(U"  CommandType:", getCommandTypeName(CommandType));
    text += nodeListText(U"  BackNodeID:\n", BackNodeID);
    text += nodeListText(U"  NowNodeID:\n", NowNodeID);
    text += line(U"  CurrentLayerNo:", brelo::String::fromInt(CurrentLayerNo));
    text += line(U"  BackCurrentLayerNo:", brelo::String::fromInt(BackCurrentLayerNo));
    text += nodeListText(U"  TargetLayer:\n", TargetLayer);
    text += line(U"  LayerBgColor:", ChunkDump::formatColor(LayerBgColor));
    text += line(U"  DifferenceImage:", U"Binary:" + brelo::String::fromInt(DifferenceImage.length) + U"byte");
    text += line(U"  Flag:CombineIgnoreAlphaLock:", brelo::String::fromBool((FlagWord & kFlagCombineIgnoreAlphaLock) != 0));
    text += line(U"  Flag:IgnoreSelected:", brelo::String::fromBool((FlagWord & kFlagIgnoreSelected) != 0));
    text += line(U"  Flag:LastLayer:", brelo::String::fromBool((FlagWord & kFlagLastLayer) != 0));
    text += line(U"  Version:", brelo::String::fromUInt16(static_cast<uint16_t>(Version)));
    text += line(U"  LayerAlpha:", brelo::String::fromFloat(LayerAlpha));
    text += line(U"  DeviceDirection:", brelo::String::fromInt(DeviceDirection));
    text += nodeListText(U"  BackChangedLayer:\n", BackChangedLayer);
    text += nodeListText(U"  NowChangedLayer:\n", NowChangedLayer);
    text += nodeListText(U"  BackNodes:\n", BackNodes);
    text += nodeListText(U"  NowNodes:\n", NowNodes);
    text += line(U"  BackCurrentFrameLayerId:", brelo::String::fromInt(BackCurrentFrameLayerId));
    text += line(U"  NowCurrentFrameLayerId:", brelo::String::fromInt(NowCurrentFrameLayerId));
    text += nodeListText(U"  FolderNodes:\n", FolderNodes);
    text += line(U"  AddedRasterLayerId:", brelo::String::fromInt(AddedRasterLayerId));
    return text;
}

}  // namespace veskpaint
