#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/psd/PsdCodec.h"

namespace brelo {

// One entry of the layer list handed to the exporter, from the top of the stack down; a
// folder's entry comes before its contents and its end entry after them.
struct PsdExportLayer {
    static constexpr int32_t kSectionNone = 0;

    String name;
    uint32_t blendKey = PsdCodec::key("norm");
    // Written as an Invert adjustment whose user mask is the layer's own alpha.
    bool invert = false;
    float opacity = 1.0f;
    uint8_t clipping = 0;
    uint8_t transparencyProtected = 0;
    uint8_t visible = 1;
    int32_t sectionType = kSectionNone;
    // When set, the layer is this colour (bytes R, G, B, A) over the whole canvas.
    std::unique_ptr<uint32_t> fillColor;
    // Called only when the layer is written; empty for folders and fill layers.
    std::function<std::unique_ptr<PlainImageInner<1>>()> image;
};

// Writes a canvas, and optionally its layer stack, as a version-1 layered-image file with
// run-length packed channels. Layer and canvas images are requested one at a time.
class PsdExporter {
public:
    static constexpr const char32_t* kNoLayerImageMessage = U"No layer image chunk. layerName:";
    static constexpr const char32_t* kNoCanvasImageMessage = U"No Canvas image.";
    // A full disk or any other short write: the partial file is removed.
    static constexpr const char32_t* kWriteFailedMessage = U"Failed to write the file. path:";

    using ImageSource = std::function<std::unique_ptr<PlainImageInner<1>>()>;

    // The sink's context: the open file and whether any write came up short.
    struct FileSink {
        FILE* file = nullptr;
        bool failed = false;
    };

    static bool writePsdFile(String path, int32_t width, int32_t height, int32_t dpi, int32_t targetLayerIndex,
                             PixelDataFormat pixelFormat, std::vector<uint8_t> iccProfile, ImageSource canvasImage,
                             std::vector<PsdExportLayer> layers, String* errorMessage);

    static size_t writeToFile(const void* bytes, size_t length, void* fileSink);
    static void setUpLayerRecord(const PsdExportLayer& entry, PsdLayerRecord* record);
    static void addLayerTaggedBlocks(bool invert, int32_t sectionType, const String& name, PsdLayerRecord* record);
    static uint64_t writeFillChannels(const PsdWriteSink* sink, int32_t width, int32_t height, uint32_t color,
                                      PsdLayerRecord* record);
    static uint64_t writeLayerImageChannels(const PsdWriteSink* sink, std::unique_ptr<PlainImageInner<1>> image,
                                            bool invert, PixelDataFormat pixelFormat, PsdLayerRecord* record);
    static uint64_t writeCanvasImageData(const PsdWriteSink* sink, std::unique_ptr<PlainImageInner<1>> image,
                                         PsdImageData* imageData, PixelDataFormat pixelFormat);
    static void freeBlockData(PsdTaggedBlock* block);
    static void freeResourceData(PsdImageResource* resource);
};

}  // namespace brelo
