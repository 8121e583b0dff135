#pragma once

#include <memory>
#include <vector>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"

namespace veskpaint {

// One node of a copied layer subtree: its layer record, its shapes, its position among the
// canvas's layers and its pixels.
class FolderNodeSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000c01;
    static constexpr int32_t kCurrentVersion = 1;

    FolderNodeSubChunk();
    FolderNodeSubChunk(const FolderNodeSubChunk& other);
    FolderNodeSubChunk& operator=(const FolderNodeSubChunk& other);
    ~FolderNodeSubChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    LayerSubChunk* getLayerInfo() const { return LayerInfo.get(); }
    void setLayerInfo(std::unique_ptr<LayerSubChunk> layer) { LayerInfo = std::move(layer); }
    const std::vector<std::unique_ptr<Chunk>>& getShapes() const { return Shapes; }
    void setShapes(std::vector<std::unique_ptr<Chunk>> shapes) { Shapes = std::move(shapes); }
    int32_t getLayerNumber() const { return LayerNumber; }
    void setLayerNumber(int32_t number) { LayerNumber = number; }
    ImageChunk* getLayerImage() const { return LayerImage.get(); }
    void setLayerImage(std::unique_ptr<ImageChunk> image) { LayerImage = std::move(image); }

    int32_t Version = kCurrentVersion;

private:
    void copyFields(const FolderNodeSubChunk& other);

    std::unique_ptr<LayerSubChunk> LayerInfo;
    std::vector<std::unique_ptr<Chunk>> Shapes;
    int32_t LayerNumber = 0;
    std::unique_ptr<ImageChunk> LayerImage;
};

}  // namespace veskpaint
