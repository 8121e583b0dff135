#pragma once

#include <functional>

#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/Chunk.h"

namespace brelo {
class OutputStream;
template <bool Owns>
class PlainImageInner;
}  // namespace brelo

namespace veskpaint {

// What an image record holds.
enum class ImageChunkType : int32_t {
    LastComplete = 0,
    Layer = 1,
    UndoCache = 2,
    UndoCacheCanUndo = 3,
};

// One encoded image in a drawing file: a layer's image, the composed picture of the artwork
// or an image kept for undo.
class ImageChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000500;
    // Header, the body's fixed fields, the image length and the trailer.
    static constexpr int64_t kRecordOverhead = 34;

    ImageChunk();
    ImageChunk(const ImageChunk& other);
    ImageChunk& operator=(const ImageChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void deserializeClassSpecifics(ChunkInputStream& in, ChunkReadStopPositionType stopPosition) override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Reads the record and decodes its image into out without keeping the encoded bytes.
    // rowsFlipped is true when the decoder delivers the top row first.
    bool deserializeImageDirect(ChunkInputStream& in, brelo::OutputStream* out, bool* rowsFlipped, bool* isEmpty,
                                const std::function<bool()>* cancel);
    // Without stored bytes the image becomes width x height transparent white pixels.
    bool decodeImage(int32_t width, int32_t height, brelo::PlainImageInner<true>* image) const;

    // The raw dump's rows as stored. Its header claims the pixel count; a claim beyond the
    // stored bytes is refused before anything is allocated for it.
    static bool copyRawImage(ChunkInputStream& in, int32_t storedBytes, brelo::OutputStream& out);

    static int64_t getChunkSize(int64_t imageByteCount) { return imageByteCount + kRecordOverhead; }

    static brelo::String getTypeString(int32_t type);
    static brelo::String getDirectionString(int32_t direction);
    static brelo::String getDeviceDirectionString(int32_t deviceDirection);
    static brelo::String getFormatString(int32_t format);

    int32_t LayerID = -1;
    uint8_t Version = 0;
    int32_t OpeningRotation = 0;
    int8_t DeviceDirection = -1;
    int32_t Type = 0;
    int32_t Format = 0;
    int32_t Direction = 0;
    Binary Image;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;

private:
    void readHead(ChunkInputStream& in);
};

// Decodes stored image bytes of the given format into image, replacing its pixels and size;
// false leaves image as it was. A damaged stored image is one the decoder cannot read, not a
// damaged record.
bool decodeStoredImage(const Binary& bytes, int32_t format, brelo::PlainImageInner<true>* image);

}  // namespace veskpaint
