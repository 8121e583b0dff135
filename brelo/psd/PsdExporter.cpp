#include "brelo/psd/PsdExporter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/io/FileUtil.h"

namespace brelo {

namespace {

// A merged image with merged transparency is stored composited over white, as readers that
// follow the layer count's sign expect (they take the white out again).
void matteOnWhite(uint8_t* pixels, int32_t width, int32_t height) {
    const int64_t count = pixels != nullptr ? static_cast<int64_t>(width) * height : 0;
    for (int64_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        const uint32_t alpha = p[3];
        for (int c = 0; c < 3 && alpha != 255; ++c) {
            p[c] = static_cast<uint8_t>((p[c] * alpha + 255 * (255 - alpha) + 127) / 255);
        }
    }
}

constexpr uint16_t kExportVersion = 1;
constexpr uint16_t kExportChannels = 4;
constexpr uint16_t kExportDepth = 8;
constexpr uint16_t kUnitPixelsPerInch = 1;
constexpr uint16_t kUnitCentimetres = 2;
constexpr uint32_t kBlendingRangesLength = 40;
constexpr uint8_t kFullRange[8] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF};
constexpr uint32_t kInvertMaskSize = 20;
constexpr uint8_t kMaskRelativeToLayer = 1;
constexpr uint8_t kAlwaysSetFlag = 8;
constexpr uint32_t kAlphaMask = 0xFF000000U;
constexpr size_t kMaxNameLength = 255;
constexpr uint64_t kTaggedBlockHeader = 12;
constexpr uint64_t kLayerRecordFixedSize = 34;
constexpr uint64_t kChannelEntrySize = 6;
constexpr int32_t kLongestRun = 128;
// Every length of a version-1 layer section is a 32-bit field.
constexpr uint64_t kLargestSection = UINT32_MAX;

struct DocumentReleaser {
    void operator()(PsdDocument* document) const { PsdCodec::freeDocument(document); }
};

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

int32_t channelByte(int32_t id) {
    return id == PsdCodec::kChannelTransparency ? 3 : id;
}

uint64_t worstRowBytes(int32_t width) {
    return static_cast<uint64_t>(width) + (static_cast<uint64_t>(width) + kLongestRun - 1) / kLongestRun;
}

PsdTaggedBlock* newBlock(uint32_t blockKey, uint64_t length) {
    PsdTaggedBlock* block = PsdCodec::newTaggedBlock();
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    block->key = blockKey;
    block->dataLength = length;
    if (length > 0) {
        block->data = static_cast<uint8_t*>(PsdCodec::allocator.allocateZeroed(1, static_cast<size_t>(length)));
        if (block->data == nullptr) {
            PsdCodec::freeTaggedBlock(block);
            throw std::bad_alloc();
        }
        block->releaseHook = PsdExporter::freeBlockData;
    }
    return block;
}

void appendBlock(PsdLayerRecord* record, PsdTaggedBlock* block) {
    if (!PsdCodec::append(record->taggedBlocks, block)) {
        PsdCodec::freeTaggedBlock(block);
        throw std::bad_alloc();
    }
    record->extraDataLength += static_cast<uint32_t>(block->dataLength + kTaggedBlockHeader);
}

// One channel as compression 1, its row counts and packed rows, handed to the sink at once.
uint64_t writePackedChannel(const PsdWriteSink* sink, const uint8_t* pixels, int32_t stride, const PsdRect& area,
                            int32_t byteIndex, std::vector<uint8_t>& scratch, PsdChannel* channel) {
    const int32_t rows = area.bottom - area.top;
    const uint64_t countBytes = 2 * static_cast<uint64_t>(rows);
    PsdCodec::putU16(scratch.data(), PsdCodec::kCompressionRle);
    uint64_t packed = 0;
    if (rows > 0) {
        packed = PsdCodec::packRows(stride, area, pixels, byteIndex, scratch.data() + 2,
                                    scratch.data() + 2 + countBytes, scratch.size() - 2 - countBytes, false);
    }
    channel->dataLength = 2 + countBytes + packed;
    return PsdCodec::writeBytes(sink, scratch.data(), channel->dataLength);
}

PsdImageResource* appendResource(PsdImageResources* resources) {
    PsdImageResource* resource = PsdCodec::newImageResource();
    if (resource == nullptr || !PsdCodec::append(resources->resources, resource)) {
        PsdCodec::freeImageResource(resource);
        throw std::bad_alloc();
    }
    return resource;
}

// Seeking writes out what the C library still buffers, so a full disk can show here first.
bool seekTo(FILE* file, const String& path, uint64_t position) {
    if (std::fflush(file) != 0) {
        return false;
    }
    try {
        FileUtil::seekFile(file, path, static_cast<int64_t>(position), SEEK_SET);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

void removePartialFile(const String& path) {
    try {
        FileUtil::removeItem(path);
    } catch (const Exception&) {
        // The write failure is what the caller hears about; a file that will not go away
        // changes nothing of that.
    }
}

}  // namespace

size_t PsdExporter::writeToFile(const void* bytes, size_t length, void* fileSink) {
    auto* sink = static_cast<FileSink*>(fileSink);
    const size_t written = std::fwrite(bytes, 1, length, sink->file);
    if (written != length) {
        sink->failed = true;
    }
    return written;
}

void PsdExporter::freeBlockData(PsdTaggedBlock* block) {
    PsdCodec::allocator.release(const_cast<uint8_t*>(block->data));
    block->data = nullptr;
}

void PsdExporter::freeResourceData(PsdImageResource* resource) {
    PsdCodec::allocator.release(const_cast<uint8_t*>(resource->data));
    resource->data = nullptr;
}

void PsdExporter::setUpLayerRecord(const PsdExportLayer& entry, PsdLayerRecord* record) {
    const int32_t channelCount = entry.invert ? 5 : 4;
    record->channels = static_cast<PsdChannel**>(PsdCodec::allocator.allocateZeroed(channelCount, sizeof(PsdChannel*)));
    if (record->channels == nullptr) {
        throw std::bad_alloc();
    }
    record->channelCount = static_cast<int16_t>(channelCount);
    static constexpr int32_t kChannelIds[5] = {PsdCodec::kChannelTransparency, 0, 1, 2, PsdCodec::kChannelUserMask};
    for (int32_t i = 0; i < channelCount; ++i) {
        record->channels[i] = PsdCodec::newChannel(record->header, record);
        if (record->channels[i] == nullptr) {
            throw std::bad_alloc();
        }
        record->channels[i]->id = kChannelIds[i];
    }

    record->blend->blendKey = entry.blendKey;
    const float opacity = std::round(std::fmin(std::fmax(entry.opacity, 0.0f), 1.0f) * 255.0f);
    record->blend->opacity = static_cast<uint8_t>(opacity);
    record->blend->clipping = entry.clipping;
    record->blend->flags =
        static_cast<uint8_t>((entry.transparencyProtected & 1) | ((entry.visible ^ 1) & 1) << 1 | kAlwaysSetFlag);

    if (entry.invert) {
        record->mask->size = kInvertMaskSize;
        record->mask->defaultColor = 0;
        record->mask->flags = kMaskRelativeToLayer;
    }
    record->extraDataLength = record->mask->size + 4;

    record->blendingRangesLength = kBlendingRangesLength;
    std::memcpy(record->compositeRange, kFullRange, sizeof(kFullRange));
    record->channelRangeCount = 4;
    record->channelRanges = static_cast<uint8_t(*)[8]>(PsdCodec::allocator.allocateZeroed(4, 8));
    if (record->channelRanges == nullptr) {
        throw std::bad_alloc();
    }
    for (int32_t i = 0; i < 4; ++i) {
        std::memcpy(record->channelRanges[i], kFullRange, sizeof(kFullRange));
    }
    record->extraDataLength += kBlendingRangesLength + 4;

    const size_t nameLength = entry.name.size() < kMaxNameLength ? entry.name.size() : kMaxNameLength;
    record->name = static_cast<uint8_t*>(PsdCodec::allocator.allocateZeroed(nameLength + 1, 1));
    if (record->name == nullptr) {
        throw std::bad_alloc();
    }
    for (size_t i = 0; i < nameLength; ++i) {
        const char32_t c = entry.name[i];
        record->name[i] = c < 128 && c != 0 ? static_cast<uint8_t>(c) : static_cast<uint8_t>('?');
    }
    record->extraDataLength += static_cast<uint32_t>((nameLength + 4) / 4 * 4);

    addLayerTaggedBlocks(entry.invert, entry.sectionType, entry.name, record);
}

void PsdExporter::addLayerTaggedBlocks(bool invert, int32_t sectionType, const String& name, PsdLayerRecord* record) {
    if (!name.empty()) {
        const std::u16string units = name.toUtf16();
        PsdTaggedBlock* block = newBlock(PsdCodec::key("luni"), 4 + 2 * static_cast<uint64_t>(units.size()));
        auto* data = const_cast<uint8_t*>(block->data);
        PsdCodec::putU32(data, static_cast<uint32_t>(units.size()));
        for (size_t i = 0; i < units.size(); ++i) {
            PsdCodec::putU16(data + 4 + 2 * i, units[i]);
        }
        appendBlock(record, block);
    }
    if (invert) {
        appendBlock(record, newBlock(PsdCodec::key("nvrt"), 0));
    }
    if (sectionType != PsdExportLayer::kSectionNone) {
        PsdTaggedBlock* block = newBlock(PsdCodec::key("lsct"), 4);
        PsdCodec::putU32(const_cast<uint8_t*>(block->data), static_cast<uint32_t>(sectionType));
        appendBlock(record, block);
    }
}

uint64_t PsdExporter::writeFillChannels(const PsdWriteSink* sink, int32_t width, int32_t height, uint32_t color,
                                        PsdLayerRecord* record) {
    record->top = 0;
    record->left = 0;
    record->bottom = height;
    record->right = width;
    if (width <= 0 || height <= 0) {
        for (int32_t i = 0; i < record->channelCount; ++i) {
            record->channels[i]->dataLength = 0;
        }
        return 0;
    }
    uint8_t bytes[4];
    std::memcpy(bytes, &color, 4);
    const uint64_t rowBytes = 2 * static_cast<uint64_t>((width + kLongestRun - 1) / kLongestRun);
    const uint64_t countBytes = 2 * static_cast<uint64_t>(height);
    std::vector<uint8_t> scratch(2 + countBytes + rowBytes * static_cast<uint64_t>(height));
    uint64_t total = 0;
    for (int32_t i = 0; i < record->channelCount; ++i) {
        PsdChannel* channel = record->channels[i];
        if (channel->id == PsdCodec::kChannelUserMask) {
            continue;
        }
        PsdCodec::putU16(scratch.data(), PsdCodec::kCompressionRle);
        const uint64_t packed =
            PsdCodec::packConstantRows(width, height, bytes[channelByte(channel->id)], scratch.data() + 2,
                                       scratch.data() + 2 + countBytes, scratch.size() - 2 - countBytes, false);
        channel->dataLength = 2 + countBytes + packed;
        total += PsdCodec::writeBytes(sink, scratch.data(), channel->dataLength);
    }
    return total;
}

uint64_t PsdExporter::writeLayerImageChannels(const PsdWriteSink* sink, std::unique_ptr<PlainImageInner<1>> image,
                                              bool invert, PixelDataFormat pixelFormat, PsdLayerRecord* record) {
    if (pixelFormat == PixelDataFormat::CMYK8bit) {
        image->invertBytes();
    }
    image->reverseRows();
    Rectangle bounds;
    image->getBoundingRectangle(kAlphaMask, &bounds);
    const auto x = static_cast<int32_t>(bounds.x);
    const auto y = static_cast<int32_t>(bounds.y);
    const auto w = static_cast<int32_t>(bounds.width);
    const auto h = static_cast<int32_t>(bounds.height);
    const uint8_t* pixels = image->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    const PsdRect area{y, x, y + h, x + w};
    std::vector<uint8_t> scratch(2 + 2 * static_cast<uint64_t>(h) + static_cast<uint64_t>(h) * worstRowBytes(w));
    uint64_t total = 0;
    if (!invert) {
        record->top = area.top;
        record->left = area.left;
        record->bottom = area.bottom;
        record->right = area.right;
    } else {
        record->mask->top = area.top;
        record->mask->left = area.left;
        record->mask->bottom = area.bottom;
        record->mask->right = area.right;
    }
    for (int32_t i = 0; i < record->channelCount; ++i) {
        PsdChannel* channel = record->channels[i];
        if (invert && channel->id != PsdCodec::kChannelUserMask) {
            static constexpr uint8_t kEmptyChannel[2] = {0, 0};
            channel->dataLength = 2;
            total += PsdCodec::writeBytes(sink, kEmptyChannel, 2);
            continue;
        }
        const int32_t byteIndex = channel->id == PsdCodec::kChannelUserMask ? 3 : channelByte(channel->id);
        total += writePackedChannel(sink, pixels, image->width, area, byteIndex, scratch, channel);
    }
    return total;
}

uint64_t PsdExporter::writeCanvasImageData(const PsdWriteSink* sink, std::unique_ptr<PlainImageInner<1>> image,
                                           PsdImageData* imageData, PixelDataFormat pixelFormat) {
    if (pixelFormat == PixelDataFormat::CMYK8bit) {
        image->invertBytes();
    }
    image->reverseRows();
    const uint8_t* pixels = image->getPixelsWithFormat(pixelFormat);
    const int32_t width = image->width;
    const int32_t height = image->height;
    const uint64_t countBytes = 2 * static_cast<uint64_t>(height);
    std::vector<uint8_t> encoded(kExportChannels * (countBytes + static_cast<uint64_t>(height) * worstRowBytes(width)));
    uint64_t packedTotal = 0;
    uint8_t* rows = encoded.data() + kExportChannels * countBytes;
    const uint64_t capacity = encoded.size() - kExportChannels * countBytes;
    for (int32_t channel = 0; channel < kExportChannels && height > 0 && width > 0; ++channel) {
        packedTotal += PsdCodec::packRows(width, PsdRect{0, 0, height, width}, pixels, channel,
                                          encoded.data() + channel * countBytes, rows + packedTotal,
                                          capacity - packedTotal, false);
    }
    imageData->compression = PsdCodec::kCompressionRle;
    imageData->encoded = PsdReadBuffer{encoded.data(), kExportChannels * countBytes + packedTotal, 0, true};
    const uint64_t written = PsdCodec::writeImageData(sink, imageData);
    imageData->encoded = PsdReadBuffer{};
    return written;
}

bool PsdExporter::writePsdFile(String path, int32_t width, int32_t height, int32_t dpi, int32_t targetLayerIndex,
                               PixelDataFormat pixelFormat, std::vector<uint8_t> iccProfile, ImageSource canvasImage,
                               std::vector<PsdExportLayer> layers, String* errorMessage) {
    std::unique_ptr<FILE, FileCloser> file(FileUtil::openFile(path, U"wb"));
    std::unique_ptr<PsdDocument, DocumentReleaser> document(PsdCodec::newDocument());
    if (document == nullptr) {
        throw std::bad_alloc();
    }
    FileSink fileSink{file.get(), false};
    const PsdWriteSink sink{&fileSink, writeToFile};
    auto fail = [&](const String& message) {
        if (errorMessage != nullptr) {
            *errorMessage = message;
        }
        return false;
    };
    auto failWrite = [&]() {
        file.reset();
        removePartialFile(path);
        return fail(String(kWriteFailedMessage) + path);
    };

    PsdHeader* header = document->header;
    header->signature = PsdCodec::kSignature;
    header->version = kExportVersion;
    header->channelCount = kExportChannels;
    header->height = static_cast<uint32_t>(height);
    header->width = static_cast<uint32_t>(width);
    header->depth = kExportDepth;
    header->colorMode = pixelFormat == PixelDataFormat::CMYK8bit ? PsdCodec::kColorModeCmyk : PsdCodec::kColorModeRgb;
    uint64_t prefix = PsdCodec::writeHeader(&sink, header);

    PsdImageResources* resources = document->imageResources;
    const uint32_t resolution = static_cast<uint32_t>(dpi) << 16;
    resources->totalLength += PsdCodec::setResolutionInfoResource(
        appendResource(resources),
        {resolution, kUnitPixelsPerInch, kUnitCentimetres, resolution, kUnitPixelsPerInch, kUnitCentimetres});
    if (!iccProfile.empty()) {
        resources->totalLength += PsdCodec::setIccProfileResource(
            appendResource(resources), static_cast<uint32_t>(iccProfile.size()), iccProfile.data());
    }
    if (targetLayerIndex >= 0) {
        PsdImageResource* state = appendResource(resources);
        auto* data = static_cast<uint8_t*>(PsdCodec::allocator.allocateZeroed(1, 2));
        if (data == nullptr) {
            throw std::bad_alloc();
        }
        PsdCodec::putU16(data, static_cast<uint16_t>(targetLayerIndex));
        state->id = PsdCodec::kResourceLayerState;
        state->dataLength = 2;
        state->data = data;
        state->releaseHook = freeResourceData;
        resources->totalLength += 14;
    }
    prefix += PsdCodec::writeImageResources(&sink, resources);
    if (fileSink.failed) {
        return failWrite();
    }

    PsdLayerAndMaskInfo* info = document->layerAndMask;
    if (layers.empty()) {
        info->layerInfoLength = 0;
        info->mergedAlphaFlag = false;
        info->globalMaskLength = 0;
        info->sectionLength = 8;
        PsdCodec::writeLayerAndMaskLength(&sink, info);
        PsdCodec::writeLayerInfoLength(&sink, info);
        PsdCodec::writeGlobalLayerMaskInfo(&sink, info);
    } else {
        // The list runs bottom first; entries keeps each record's entry beside it.
        std::vector<std::pair<PsdLayerRecord*, PsdExportLayer*>> entries;
        entries.reserve(layers.size());
        for (PsdExportLayer& entry : layers) {
            PsdLayerRecord* record = PsdCodec::newLayerRecord(header);
            PsdListNode* node = record != nullptr ? PsdCodec::newNode(record) : nullptr;
            if (node == nullptr) {
                PsdCodec::freeLayerRecord(record);
                throw std::bad_alloc();
            }
            PsdCodec::insertNodeAtFront(info->layers, node);
            entries.insert(entries.begin(), {record, &entry});
            setUpLayerRecord(entry, record);
        }
        uint64_t layerInfoLength = 2;
        for (const auto& [record, entry] : entries) {
            layerInfoLength +=
                kLayerRecordFixedSize + kChannelEntrySize * record->channelCount + record->extraDataLength;
        }
        info->layerInfoLength = layerInfoLength;
        // The sign of the layer count tells readers that the merged image's fourth channel is its
        // transparency (a CMYK image's fourth channel is black).
        info->mergedAlphaFlag = pixelFormat != PixelDataFormat::CMYK8bit;
        info->globalMaskLength = 0;
        info->sectionLength = info->layerInfoLength + 8;
        uint64_t written = PsdCodec::writeLayerAndMaskLength(&sink, info);
        written += PsdCodec::writeLayerInfoLength(&sink, info);
        written += PsdCodec::writeLayerRecords(&sink, info->layers);

        for (const auto& [record, entry] : entries) {
            if (fileSink.failed) {
                return failWrite();
            }
            if (entry->sectionType != PsdExportLayer::kSectionNone) {
                static constexpr uint8_t kEmptyChannel[2] = {0, 0};
                for (int32_t i = 0; i < record->channelCount; ++i) {
                    record->channels[i]->dataLength = 2;
                    written += PsdCodec::writeBytes(&sink, kEmptyChannel, 2);
                }
            } else if (entry->fillColor != nullptr) {
                written += writeFillChannels(&sink, width, height, *entry->fillColor, record);
            } else if (entry->image) {
                std::unique_ptr<PlainImageInner<1>> image = entry->image();
                if (image == nullptr) {
                    return fail(String(kNoLayerImageMessage) + entry->name);
                }
                written += writeLayerImageChannels(&sink, std::move(image), entry->invert, pixelFormat, record);
            }
            for (int32_t i = 0; i < record->channelCount; ++i) {
                info->layerInfoLength += record->channels[i]->dataLength;
            }
        }
        if ((info->layerInfoLength & 1) != 0) {
            written += PsdCodec::writeU8(&sink, 0);
            ++info->layerInfoLength;
        }
        info->sectionLength = info->layerInfoLength + info->globalMaskLength + 8;
        if (fileSink.failed || info->sectionLength > kLargestSection || !seekTo(file.get(), path, prefix)) {
            return failWrite();
        }
        PsdCodec::writeLayerAndMaskLength(&sink, info);
        PsdCodec::writeLayerInfoLength(&sink, info);
        PsdCodec::writeLayerRecords(&sink, info->layers);
        if (fileSink.failed || !seekTo(file.get(), path, prefix + written)) {
            return failWrite();
        }
        PsdCodec::writeGlobalLayerMaskInfo(&sink, info);
        PsdCodec::writeTaggedBlocks(&sink, false, info->globalBlocks);
    }
    if (fileSink.failed) {
        return failWrite();
    }

    std::unique_ptr<PlainImageInner<1>> canvas = canvasImage ? canvasImage() : nullptr;
    if (canvas == nullptr) {
        return fail(kNoCanvasImageMessage);
    }
    if (document->layerAndMask->mergedAlphaFlag) {
        matteOnWhite(canvas->getPixelsWithFormat(PixelDataFormat::RGBA8bit), canvas->width, canvas->height);
    }
    writeCanvasImageData(&sink, std::move(canvas), document->imageData, pixelFormat);
    document.reset();
    // Data still in the C library's buffer meets a full disk only here.
    if (fileSink.failed || std::fflush(file.get()) != 0 || std::fclose(file.release()) != 0) {
        return failWrite();
    }
    return true;
}

}  // namespace brelo
