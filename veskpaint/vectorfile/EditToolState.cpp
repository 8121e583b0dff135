#include <memory>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/engine/SystemClock.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/ChangeToolChunk.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/vectorfile/EditTool.h"
#include "veskpaint/vectorfile/IOThread.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"

namespace veskpaint {

void EditTool::recordToolChange(int32_t oldTool, int32_t newTool, int32_t value) {
    if (paintVectorFile == nullptr || !paintVectorFile->getIsEditing() || (oldTool & 0xFF) == (newTool & 0xFF)) {
        return;
    }
    ChangeToolChunk chunk;
    chunk.setOperationTime(brelo::SystemClock::getCurrentTime());
    chunk.BackTool = static_cast<int8_t>(oldTool);
    chunk.NowTool = static_cast<int8_t>(newTool);
    chunk.isShowWindow = value != 0;
    addChunkToPaintVectorFile(&chunk);
}

bool EditTool::saveMetaInfo() {
    if (paintVectorFile == nullptr || !paintVectorFile->getIsEditing()) {
        return false;
    }
    if (ioThread && paintVectorFile->getMetaInfoChunk() != nullptr) {
        std::unique_ptr<Chunk> copy = paintVectorFile->getMetaInfoChunk()->clone();
        IOThreadData task =
            IOThread::createSaveMetaInfoTask(std::unique_ptr<MetaInfoChunk>(static_cast<MetaInfoChunk*>(copy.release())));
        task.listener = this;
        addIOThreadTask(std::move(task));
    }
    return true;
}

void EditTool::uniteDirtyRectangle(const brelo::Rectangle& area) {
    dirtyRectangle.unionWith(area);
}

void EditTool::saveEditState(brelo::DataOutputStream* out, const brelo::String& artDirectory, const ArtInfoSubChunk* artInfo) {
    if (out == nullptr) {
        return;
    }
    out->writeUTF(artDirectory);
    if (artInfo == nullptr) {
        out->writeInt(0);
        return;
    }
    ChunkOutputStream bytes;
    artInfo->serialize(bytes);
    out->writeInt(bytes.getLength());
    out->write(bytes.getBuffer(), 0, bytes.getLength());
}

void EditTool::readEditingState(brelo::DataInputStream* in, brelo::String* artDirectory,
                                std::shared_ptr<ArtInfoSubChunk>* artInformation) {
    if (in == nullptr || artDirectory == nullptr || artInformation == nullptr) {
        return;
    }
    try {
        *artDirectory = in->readUTF();
        const int32_t length = in->readInt();
        if (length <= 0) {
            return;
        }
        ChunkInputStream reader(in, static_cast<int64_t>(length), false);
        const int32_t id = reader.startChunk();
        if (id == ArtInfoSubChunk::kChunkId) {
            auto info = std::make_shared<ArtInfoSubChunk>();
            info->deserialize(reader, ChunkReadStopPositionType::StopAtEnd);
            reader.endChunk();
            *artInformation = std::move(info);
        }
    } catch (const brelo::Exception&) {
        // A damaged state keeps what was read before the damage.
    }
}

}  // namespace veskpaint
