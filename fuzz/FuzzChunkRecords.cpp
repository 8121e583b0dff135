#include <cstddef>
#include <cstdint>
#include <memory>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "veskpaint/chunk/AddCanvasChunk.h"
#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"
#include "veskpaint/chunk/AnimationSettingsSubChunk.h"
#include "veskpaint/chunk/BinarySubChunk.h"
#include "veskpaint/chunk/BrushPaletteStateSubChunk.h"
#include "veskpaint/chunk/BrushPatternSubChunk.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ClipboardLayerDataChunk.h"
#include "veskpaint/chunk/FolderNodeSubChunk.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/FloatSubChunk.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/IntegerChunkSubChunk.h"
#include "veskpaint/chunk/IntegerIntegerSubChunk.h"
#include "veskpaint/chunk/LayerIdSubChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptSettingsSubChunk.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/chunk/UndoShapeSubChunk.h"
#include "veskpaint/chunk/VectorInfoChunk.h"

using namespace veskpaint;

namespace {

// Every record kind of this library by its type id, as a drawing file's factory makes them.
class FuzzRecordFactory : public ChunkFactory {
public:
    std::unique_ptr<Chunk> createChunk(int32_t chunkId) const override {
        switch (chunkId) {
            case AddCanvasChunk::kChunkId: return std::make_unique<AddCanvasChunk>();
            case EndEditChunk::kChunkId: return std::make_unique<EndEditChunk>();
            case BrushPatternSubChunk::kChunkId: return std::make_unique<BrushPatternSubChunk>();
            case BrushPaletteStateSubChunk::kChunkId: return std::make_unique<BrushPaletteStateSubChunk>();
            case ImageChunk::kChunkId: return std::make_unique<ImageChunk>();
            case FloatSubChunk::kChunkId: return std::make_unique<FloatSubChunk>();
            case BinarySubChunk::kChunkId: return std::make_unique<BinarySubChunk>();
            case IntegerIntegerSubChunk::kChunkId: return std::make_unique<IntegerIntegerSubChunk>();
            case IntegerChunkSubChunk<IntegerIntegerSubChunk>::kChunkId:
                return std::make_unique<IntegerChunkSubChunk<IntegerIntegerSubChunk>>();
            case LayerIdSubChunk::kChunkId: return std::make_unique<LayerIdSubChunk>();
            case LayerSubChunk::kChunkId:
            case LayerSubChunk::kFolderChunkId: {
                auto layer = std::make_unique<LayerSubChunk>();
                layer->setChunkId(chunkId);
                return layer;
            }
            case AdjustmentLayerSubChunk::kChunkId: return std::make_unique<AdjustmentLayerSubChunk>();
            case AnimationSettingsSubChunk::kChunkId: return std::make_unique<AnimationSettingsSubChunk>();
            case MangaManuscriptShapeSubChunk::kChunkId: return std::make_unique<MangaManuscriptShapeSubChunk>();
            case MangaManuscriptSettingsSubChunk::kChunkId: return std::make_unique<MangaManuscriptSettingsSubChunk>();
            case FolderNodeSubChunk::kChunkId: return std::make_unique<FolderNodeSubChunk>();
            case ClipboardLayerDataChunk::kChunkId: return std::make_unique<ClipboardLayerDataChunk>();
            case VectorInfoChunk::kChunkId: return std::make_unique<VectorInfoChunk>();
            case UndoShapeSubChunk::kChunkId: return std::make_unique<UndoShapeSubChunk>();
            case StabilizationSubChunk::kChunkId: return std::make_unique<StabilizationSubChunk>();
            case ShapeParameterSubChunk::kChunkId: return std::make_unique<ShapeParameterSubChunk>();
            default: return nullptr;
        }
    }
};

}  // namespace

// The input is a drawing file's record stream: each record is created by its id, read,
// dumped and written again; unknown records are skipped as the file reader skips them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzRecordFactory factory;
    ChunkInputStream in(new brelo::ByteArrayInputStream(data, static_cast<int32_t>(size)),
                        static_cast<int64_t>(size));
    try {
        while (in.canRead(12)) {
            const int32_t id = in.startChunk();
            std::unique_ptr<Chunk> record = factory.createChunk(id);
            if (record) {
                record->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
                record->toString();
                record->toShortString();
                ChunkOutputStream out;
                record->serialize(out);
            }
            in.endChunk();
        }
    } catch (const brelo::Exception&) {
        // Damaged and truncated records end here, as they must.
    }
    return 0;
}
