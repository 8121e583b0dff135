#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/Chunk.h"

namespace brelo {
class InputStream;
class OutputStream;
class RandomAccessFileStream;
template <bool Owns>
class PlainImageInner;
}  // namespace brelo

namespace veskpaint {

class ImageChunk;
class LayerSubChunk;
class RulerStateSubChunk;
class UndoShapeSubChunk;

// What an undo cache record saved of the layer.
enum class UndoImageType : int32_t {
    Normal = 0,
    CanUndo = 1,
    Difference = 2,
    CanUndoDifference = 3,
    InvertHorizontal = 4,
    InvertVertical = 5,
    InvertColor = 6,
    NormalFull = 7,
    CanUndoFull = 8,
    InvertHorizontalAll = 9,
    InvertVerticalAll = 10,
    NormalShape = 11,
    CanUndoShape = 12,
    Rasterize = 13,
    NormalShapeDifference = 14,
    CanUndoShapeDifference = 15,
};

// What the undo shape record of an undo cache record holds.
enum class UndoShapeType : int32_t {
    None = 0,
    FullOld = 1,
    FullCanUndo = 2,
    Full = 3,
    Difference = 4,
};

// The record of the undo cache file: what undo needs to restore a layer after an edit (its
// pixels, its record, its vector shapes and, for canvas-wide edits, the ruler state).
class UndoCacheChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000700;
    static constexpr int32_t kLayerFolderChunkId = 0x03000403;
    static constexpr int32_t kSymmetryRulerChunkId = 0x03000900;

    using ChunkList = std::vector<std::unique_ptr<Chunk>>;
    using CancelCheck = std::function<bool()>;

    UndoCacheChunk();
    UndoCacheChunk(const UndoCacheChunk& other);
    UndoCacheChunk& operator=(const UndoCacheChunk&) = delete;
    ~UndoCacheChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // StopBeforeData reads every field but passes over the image bytes.
    void deserializeClassSpecifics(ChunkInputStream& in, ChunkReadStopPositionType stopPosition) override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return Flag; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Reads the record and decodes its image into out; the encoded bytes are never kept. The
    // other fields are read whatever the decoding gives.
    bool deserializeImageDirect(ChunkInputStream& in, brelo::OutputStream* out, bool* rowsFlipped, bool* isEmpty,
                                const CancelCheck* cancel);

    // Append the record at the file's position, writing the image field straight into the
    // file: the stored bytes, or encoded on the way from a pixel source or an image.
    void serializeDirect(brelo::RandomAccessFileStream& file) const;
    void serializeDirect(brelo::RandomAccessFileStream& file, brelo::InputStream& pixels) const;
    void serializeDirect(brelo::RandomAccessFileStream& file, const brelo::PlainImageInner<true>& image) const;
    // Write an image field (length and encoded bytes); false leaves a field of length 0.
    bool encodeImageDirect(brelo::InputStream& pixels, brelo::RandomAccessFileStream& file) const;
    bool encodeImageDirect(const brelo::PlainImageInner<true>& image, brelo::RandomAccessFileStream& file) const;

    bool decodeImage(brelo::PlainImageInner<true>* image) const;
    // Paints the blank of a record without pixels that stands for an all-clear region.
    bool fillBlankImage(brelo::PlainImageInner<true>* image) const;
    void takeImageFrom(ImageChunk* source);
    void setFormatForType(UndoImageType type, int32_t transparentKind);

    void setLayers(std::unique_ptr<LayerSubChunk> layer);
    LayerSubChunk* getLayers() const { return Layers.get(); }
    RulerStateSubChunk* setRulerState(const RulerStateSubChunk& state);
    RulerStateSubChunk* getRulerState() const { return RulerState.get(); }
    void setCurrentRuler(const Chunk* ruler);
    Chunk* getCurrentRuler() const { return CurrentRuler.get(); }
    void setSymmetryRulerArray(const ChunkList& rulers);
    const ChunkList& getSymmetryRulerArray() const { return SymmetryRulerArray; }
    Chunk* setCurrentSymmetryRuler(const Chunk& ruler);
    Chunk* getCurrentSymmetryRuler() const { return CurrentSymmetryRuler.get(); }
    void setUndoShape(std::unique_ptr<UndoShapeSubChunk> undoShape);
    UndoShapeSubChunk* getUndoShape() const { return UndoShape.get(); }
    void copyShapesTo(ChunkList* target) const;

    static bool canUndo(UndoImageType type);
    static bool hasImage(UndoImageType type);
    static bool isDifferenceType(UndoImageType type);
    static bool isWholeImageType(UndoImageType type);
    static bool isFullType(UndoImageType type);
    static bool isReversibleType(UndoImageType type);
    static bool isCanvasWideType(UndoImageType type);
    static bool isFullShapeType(UndoShapeType type);
    static bool hasFormerShapes(UndoShapeType type);
    static brelo::String getTypeString(int32_t type);
    static brelo::String getShapeInfoTypeString(int32_t type);

    int32_t LayerID = 0;
    int32_t OpeningRotation = 0;
    int8_t DeviceDirection = -1;
    int32_t Type = 0;
    int32_t Format = 3;
    int32_t Direction = 0;
    float BoundingBoxX = 0.0f;
    float BoundingBoxY = 0.0f;
    Binary Image;
    bool IsLayerAllClear = false;
    bool IsLayerAllClearAfter = false;
    ChunkList Shapes;
    int32_t Flag = 0;
    int32_t ImageWidth = 0;
    int32_t ImageHeight = 0;
    std::vector<float> Parameters;
    ChunkList PreviousShapes;
    int32_t ShapeInfoType = 0;

private:
    using ImageFieldReader = std::function<void(ChunkInputStream&, ChunkReadStopPositionType)>;
    using ImageFieldWriter = std::function<void(brelo::RandomAccessFileStream&)>;

    void readBody(ChunkInputStream& in, ChunkReadStopPositionType stopPosition, const ImageFieldReader& readImage);
    void writeDirect(brelo::RandomAccessFileStream& file, const ImageFieldWriter& writeImage) const;
    bool encodeImageField(brelo::RandomAccessFileStream& file,
                          const std::function<bool(brelo::OutputStream&)>& encode) const;
    void blankFill(brelo::PlainImageInner<true>& image) const;

    std::unique_ptr<LayerSubChunk> Layers;
    std::unique_ptr<RulerStateSubChunk> RulerState;
    std::unique_ptr<Chunk> CurrentRuler;
    ChunkList SymmetryRulerArray;
    std::unique_ptr<Chunk> CurrentSymmetryRuler;
    std::unique_ptr<UndoShapeSubChunk> UndoShape;
};

}  // namespace veskpaint
