#include <algorithm>
#include <array>
#include <set>

#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/PendableDrawing.h"
#include "veskpaint/chunk/VectorInfoChunk.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/VectorFileStream.h"

namespace veskpaint {

namespace {

// Chunks after which a file may end as it is: the state they leave needs no later record.
constexpr std::array<int32_t, 17> kKeepableIds = {
    0x01000100, 0x01000200, 0x01000500, 0x01000600, 0x01000700, 0x01000900, 0x02000400, 0x02000700, 0x02000800,
    0x02000900, 0x02000b00, 0x03000600, 0x03000a00, 0x03001100, 0x04000e00, 0x04001000, 0x30000e00,
};

// Layer changes that only alter how a layer is shown; the file must not end on one.
constexpr std::array<int32_t, 9> kDisplayOnlyLayerChanges = {1, 2, 3, 13, 14, 15, 24, 28, 31};

// Layer-management commands that build layers without a recorded image of their own.
constexpr std::array<int32_t, 4> kAutomaticLayerCommands = {6, 7, 11, 13};

constexpr int32_t kQuickSliderCurrentColorAlpha = 1;
constexpr uint8_t kTailVectorLayerFlags =
    LayerSubChunk::kFlagTextLayer | LayerSubChunk::kFlagFrameLayer | LayerSubChunk::kFlagShapeLayer;
constexpr int32_t kTailNoImageFlag2 = 0x100;

template <size_t N>
bool tableHolds(const std::array<int32_t, N>& table, int32_t value) {
    return std::find(table.begin(), table.end(), value) != table.end();
}

bool isPendableId(int32_t id) {
    return id == PaintVectorFile::kDrawChunkId || id == PaintVectorFile::kDrawSpecialChunkId ||
           id == PaintVectorFile::kManageShapeChunkId;
}

// Puts the position back on every way out.
class PositionKeeper {
public:
    explicit PositionKeeper(VectorFile& file) : file(file), position(file.getFilePosition()) {}
    PositionKeeper(const PositionKeeper&) = delete;
    ~PositionKeeper() {
        try {
            if (file.isOpened() && file.getFilePosition() != position) {
                file.setFilePosition(position);
            }
        } catch (const brelo::Exception&) {
            // The exception that brought us here is the one to report.
        }
    }

private:
    VectorFile& file;
    int64_t position;
};

}  // namespace

bool PaintVectorFile::isPrefixZef() {
    try {
        PositionKeeper keep(*this);
        VectorFileStream& file = requireStream();
        file.seekAndInfo(0, [] { return brelo::String(U"at PaintVectorFile::isPrefixZef()"); });
        uint8_t bytes[6] = {};
        int32_t filled = 0;
        while (filled < 6) {
            const int32_t count = file.readAndInfo(bytes, filled, 6 - filled,
                                                   [] { return brelo::String(U"at PaintVectorFile::isPrefixZef()"); });
            if (count <= 0) {
                return false;
            }
            filled += count;
        }
        static constexpr uint8_t kPrefix[6] = {0x01, 0x00, 0x01, 0x00, 0x00, 0x00};
        return std::equal(bytes, bytes + 6, kPrefix);
    } catch (const brelo::Exception&) {
        return false;
    }
}

bool PaintVectorFile::isNeedComposingImplicitly(int32_t chunkId, int64_t position) {
    if (tableHolds(kKeepableIds, chunkId)) {
        return true;
    }
    if (!isPendableId(chunkId) && chunkId != kQuickSliderChunkId && chunkId != kChangeLayerChunkId) {
        return false;
    }
    PositionKeeper keep(*this);
    setFilePosition(position);
    const Chunk* chunk = getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
    if (chunk == nullptr || chunk->getChunkId() != chunkId) {
        return true;
    }
    if (isPendableId(chunkId)) {
        const auto* pendable = dynamic_cast<const PendableDrawing*>(chunk);
        return pendable == nullptr || pendable->canKeepTrailingChunk(chunk, nullptr);
    }
    if (chunkId == kQuickSliderChunkId) {
        return chunk->getQuickSliderType() == kQuickSliderCurrentColorAlpha;
    }
    return !tableHolds(kDisplayOnlyLayerChanges, chunk->getLayerChangeType());
}

bool PaintVectorFile::canKeepFormerChunks(bool simpleCheck, int32_t chunkId, int32_t trackedChunkId, int64_t chunkEnd) {
    if (simpleCheck) {
        return true;
    }
    if ((trackedChunkId == -1 && !isPendableId(chunkId)) || (trackedChunkId != -1 && trackedChunkId != chunkId)) {
        return isNeedComposingImplicitly(chunkId, chunkEnd);
    }
    PositionKeeper keep(*this);
    setFilePosition(chunkEnd);
    const Chunk* chunk = getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
    if (chunk == nullptr || chunk->getChunkId() != chunkId) {
        return true;
    }
    const auto* pendable = dynamic_cast<const PendableDrawing*>(chunk);
    if (pendable == nullptr) {
        return true;
    }
    int32_t copy = trackedChunkId;
    return pendable->canKeepTrailingChunk(chunk, &copy);
}

bool PaintVectorFile::isLatterChunksNeedTruncated(bool simpleCheck, int32_t chunkId, int64_t chunkEnd, int32_t* trackedChunkId) {
    if (simpleCheck || trackedChunkId == nullptr || !isPendableId(chunkId) ||
        (*trackedChunkId != -1 && *trackedChunkId != chunkId)) {
        return false;
    }
    PositionKeeper keep(*this);
    setFilePosition(chunkEnd);
    const Chunk* chunk = getCurrentChunk(ChunkReadStopPositionType::StopAtEnd, false);
    const auto* pendable = dynamic_cast<const PendableDrawing*>(chunk);
    if (pendable == nullptr) {
        return false;
    }
    return !pendable->canKeepTrailingChunk(chunk, trackedChunkId);
}

bool PaintVectorFile::seekTrailingChunks() {
    VectorFileStream& file = requireStream();
    const auto where = [] { return brelo::String(U"at PaintVectorFile::seekTrailingChunks()"); };
    const int64_t length = file.getLength();
    int64_t end = length;
    bool result = true;
    while (end > 0) {
        uint8_t bytes[4];
        file.seekAndInfo(end - 4, where);
        if (file.readAndInfo(bytes, 0, 4, where) != 4) {
            break;
        }
        const int32_t trailer = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                                                     static_cast<uint32_t>(bytes[2]) << 8 | bytes[3]);
        const int64_t head = end + trailer - 4;
        // A trailer that does not lead backwards would loop for ever.
        if (trailer > -8 || head < 0) {
            break;
        }
        file.seekAndInfo(head, where);
        if (file.readAndInfo(bytes, 0, 4, where) != 4) {
            break;
        }
        const int32_t id = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                                                static_cast<uint32_t>(bytes[2]) << 8 | bytes[3]);
        if (isNeedComposingImplicitly(id, end)) {
            break;
        }
        if (isPendableId(id)) {
            result = false;
            break;
        }
        end = head;
    }
    setFilePosition(length);
    return result;
}

bool PaintVectorFile::isTrailingChunksComplete() {
    if (getIsEditing()) {
        return true;
    }
    if ((lastChunkDamaged && !getReopenAfterRepair()) || !metaInfo) {
        return false;
    }
    PositionKeeper keep(*this);
    const std::vector<LayerSubChunk*> layers = metaInfo->getNodeList();
    if (layers.empty()) {
        if (!isEmpty()) {
            try {
                moveChunkPositionTop();
                while (true) {
                    const Chunk* chunk = getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true);
                    if (chunk == nullptr) {
                        return false;
                    }
                    if (chunk->getChunkId() == Chunk::kManageLayerChunkId &&
                        tableHolds(kAutomaticLayerCommands, chunk->getLayerCommandType())) {
                        return false;
                    }
                    if (isPointingLastChunk()) {
                        break;
                    }
                    forwardToNextChunk();
                }
            } catch (const brelo::Exception&) {
                return false;
            }
        }
    } else {
        int32_t rootCount = 0;
        int32_t layerCount = 0;
        for (const LayerSubChunk* layer : layers) {
            if (layer->LayerID == -1) {
                ++rootCount;
            } else if (layer->LayerID >= 0) {
                ++layerCount;
            } else {
                return false;
            }
        }
        if (rootCount != 1 || layerCount == 0) {
            return false;
        }
    }
    std::set<int32_t> imageIds;
    std::set<int32_t> vectorIds;
    moveChunkPositionLast();
    while (getFilePosition() > 0) {
        const Chunk* chunk = getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true);
        if (chunk == nullptr) {
            break;
        }
        if (const auto* image = dynamic_cast<const ImageChunk*>(chunk)) {
            // The canvas image stands between the layer images and the meta information in
            // every finished file; stopping at it would find no layer image at all.
            if (image->Type == kImageTypeLayer) {
                imageIds.insert(image->LayerID);
            } else if (image->Type != kImageTypeLastComplete) {
                break;
            }
        } else if (const auto* vector = dynamic_cast<const VectorInfoChunk*>(chunk)) {
            vectorIds.insert(vector->LayerID);
        } else if (chunk->getChunkId() != Chunk::kMetaInfoChunkId) {
            break;
        }
        if (isPointingFirstChunk()) {
            break;
        }
        backToPreviousChunk();
    }
    for (const LayerSubChunk* layer : layers) {
        if (layer->getKind() == LayerKind::Folder || (layer->Flag2 & kTailNoImageFlag2) != 0) {
            continue;
        }
        if (layer->LayerID != -1 && imageIds.count(layer->LayerID) == 0) {
            return false;
        }
        if ((layer->Flag & kTailVectorLayerFlags) != 0 && vectorIds.count(layer->LayerID) == 0) {
            return false;
        }
    }
    return true;
}

bool PaintVectorFile::readCompleteImageChunk(brelo::OutputStream* imageOut) {
    if (lastChunkDamaged || isEmpty()) {
        return false;
    }
    PositionKeeper keep(*this);
    moveChunkPositionLast();
    while (getFilePosition() > 0) {
        const Chunk* chunk = getCurrentChunk(ChunkReadStopPositionType::StopBeforeData, true);
        if (chunk == nullptr) {
            return false;
        }
        if (const auto* image = dynamic_cast<const ImageChunk*>(chunk); image != nullptr && image->Type == kImageTypeLastComplete) {
            if (imageOut != nullptr) {
                return getCurrentChunkImageDirect(imageOut, nullptr, nullptr) != nullptr;
            }
            std::unique_ptr<Chunk> whole = takeCurrentChunk(ChunkReadStopPositionType::StopAtEnd, true);
            completeImage.reset(dynamic_cast<ImageChunk*>(whole.release()));
            return completeImage != nullptr;
        }
        if (chunk->getChunkId() != Chunk::kMetaInfoChunkId && chunk->getChunkId() != Chunk::kImageChunkId) {
            return false;
        }
        if (isPointingFirstChunk()) {
            return false;
        }
        backToPreviousChunk();
    }
    return false;
}

ImageChunk* PaintVectorFile::getCompleteImageChunk() {
    if (!completeImageTaken) {
        completeImageTaken = true;
        readCompleteImageChunk(nullptr);
    }
    return completeImage.get();
}

void PaintVectorFile::clearCompleteImage() {
    completeImage.reset();
    completeImageTaken = false;
}

std::unique_ptr<Chunk> PaintVectorFile::findChunkFromTop(int32_t chunkId, ChunkReadStopPositionType stopType) {
    if (isEmpty()) {
        return nullptr;
    }
    PositionKeeper keep(*this);
    moveChunkPositionTop();
    while (true) {
        const Chunk* chunk = getCurrentChunk(ChunkReadStopPositionType::StopAtStart, true);
        if (chunk != nullptr && chunk->getChunkId() == chunkId) {
            if (stopType != ChunkReadStopPositionType::StopAtStart) {
                chunk = getCurrentChunk(stopType, true);
            }
            return chunk != nullptr ? chunk->clone() : nullptr;
        }
        if (isPointingLastChunk()) {
            return nullptr;
        }
        forwardToNextChunk();
    }
}

}  // namespace veskpaint
