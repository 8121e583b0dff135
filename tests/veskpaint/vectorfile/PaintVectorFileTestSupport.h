#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "VectorFileTestSupport.h"
#include "brelo/io/File.h"
#include "veskpaint/gallery/ArtTool.h"
#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/PendableDrawing.h"
#include "veskpaint/chunk/VectorInfoChunk.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"
#include "veskpaint/vectorfile/PaintVectorFileEndEditHandler.h"
#include "veskpaint/vectorfile/VectorFile.h"

namespace veskpaint::test {

// A store rooted in a test folder: the gallery in "gallery", the working folders in "data".
class FolderArtTool : public ArtTool {
public:
    explicit FolderArtTool(std::string root) : ArtTool(0), root(std::move(root)) {}

protected:
    brelo::String getUserDirectoryPath() const override { return brelo::String::fromUtf8Text(root + "/gallery"); }
    brelo::String getApplicationDataDirectoryPath() const override { return brelo::String::fromUtf8Text(root + "/data"); }

private:
    std::string root;
};

// An edit record whose content decides whether a damaged file may end behind it, in the
// three ways the edit records answer: a slider kind, a layer change kind, a pending stroke.
class ProbeChunk : public Chunk, public PendableDrawing {
public:
    explicit ProbeChunk(int32_t id, int32_t value = 0) : Chunk(id), value(value) {}
    std::unique_ptr<Chunk> clone() const override { return std::make_unique<ProbeChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override { out.writeInt(value); }
    void readClassSpecifics(ChunkInputStream& in) override { value = in.readIntWithDefault(0); }
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override { return U"probe"; }
    brelo::String toShortString() const override { return U"probe"; }
    int32_t getQuickSliderType() const override { return getChunkId() == 0x02000600 ? value : -1; }
    int32_t getLayerChangeType() const override { return getChunkId() == 0x03000500 ? value : -1; }
    int32_t getLayerCommandType() const override { return getChunkId() == 0x03000600 ? value : -1; }
    // For strokes: 1 a stroke left open, 2 the stroke that closes it, 0 a whole stroke.
    bool isPendingDrawing() const override { return value != 0; }
    bool isPendingDrawingEnd() const override { return value == 2; }

    int32_t value;
};

class ProbeFactory : public ChunkFactory {
public:
    std::unique_ptr<Chunk> createChunk(int32_t chunkId) const override { return std::make_unique<ProbeChunk>(chunkId); }
};

inline std::unique_ptr<LayerSubChunk> layerRecord(int32_t id, uint8_t flag = LayerSubChunk::kFlagVisible, bool folder = false) {
    auto layer = std::make_unique<LayerSubChunk>();
    layer->LayerID = id;
    layer->Flag = flag;
    if (folder) {
        layer->setKind(LayerKind::Folder);
    }
    return layer;
}

inline std::unique_ptr<ImageChunk> imageRecord(int32_t layerId, int32_t type, const std::string& pixels = "px") {
    auto image = std::make_unique<ImageChunk>();
    image->LayerID = layerId;
    image->Type = type;
    image->Image = Binary::copyOf(reinterpret_cast<const uint8_t*>(pixels.data()), static_cast<int32_t>(pixels.size()));
    return image;
}

// Hands out the trailing chunks of the layers it is asked for and remembers the order.
class RecordingEndEditHandler : public PaintVectorFileEndEditHandler {
public:
    std::unique_ptr<VectorInfoChunk> createVectorInfoChunk(int32_t layerId) override {
        auto chunk = std::make_unique<VectorInfoChunk>();
        chunk->LayerID = layerId;
        written.push_back(serialized(*chunk));
        return chunk;
    }
    void onVectorInfoChunkWritten() override { events.push_back("vectors"); }
    std::unique_ptr<ImageChunk> createLayerImageChunk(int32_t layerId) override {
        auto chunk = imageRecord(layerId, wrongLayerType ? 0 : 1);
        written.push_back(serialized(*chunk));
        return chunk;
    }
    void onLayerImageChunkWritten(int32_t layerId) override { events.push_back("layer " + std::to_string(layerId)); }
    std::unique_ptr<ImageChunk> createCompleteImageChunk() override {
        auto chunk = imageRecord(-1, 0, "complete");
        written.push_back(serialized(*chunk));
        return chunk;
    }
    void onCompleteImageChunkWritten() override { events.push_back("complete"); }
    bool getIsBrushPatternEditing() override { return false; }

    bool wrongLayerType = false;
    std::vector<std::string> written;
    std::vector<std::string> events;
};

// A gallery in a fresh folder and the art information of one artwork in it.
class DrawingFolderFixture {
public:
    DrawingFolderFixture() {
        std::string pattern = "/tmp/pvf-test-XXXXXX";
        root = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        std::filesystem::create_directories(root + "/gallery");
        tool = std::make_unique<FolderArtTool>(root);
        artInfo = std::make_shared<ArtInfoSubChunk>();
        brelo::StringLock::initialize();
    }
    ~DrawingFolderFixture() {
        brelo::StringLock::terminate();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string zefPath() const { return root + "/gallery/art.zef"; }
    std::string editingDirectory() const { return root + "/gallery/art_editing"; }
    brelo::File folder() const { return brelo::File(brelo::String(U".")); }
    std::unique_ptr<PaintVectorFile> openFile(PaintVectorFileFixType fixType = PaintVectorFileFixType::None) {
        return std::make_unique<PaintVectorFile>(tool.get(), folder(), brelo::String::fromUtf8Text(zefPath()), artInfo, fixType,
                                                 nullptr);
    }

    std::string root;
    std::unique_ptr<FolderArtTool> tool;
    std::shared_ptr<ArtInfoSubChunk> artInfo;
};

}  // namespace veskpaint::test
