#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "brelo/psd/PsdCodec.h"

namespace brelo {

namespace {

constexpr uint32_t kLayerGroupNameLength = 13;
constexpr char kLayerGroupStartName[] = "<Layer group>";
constexpr char kLayerGroupEndName[] = "</Layer group>";
constexpr uint32_t kMaskWithRectangle = 20;
constexpr uint32_t kMaskWithRealRectangle = 35;
constexpr uint8_t kMaskParametersFollow = 0x10;

uint64_t remainingBytes(const PsdReadBuffer* buffer) {
    return buffer->position < buffer->size ? buffer->size - buffer->position : 0;
}

// A view of the bytes of one block or resource, so that a payload parser cannot run past it.
PsdReadBuffer subView(const uint8_t* data, uint64_t length) {
    return PsdReadBuffer{data, data != nullptr ? length : 0, 0, true};
}

// The payloads of a codec list as one array from the codec's allocator, in list order or reversed.
template <typename T>
T** listPayloadArray(const PsdList* list, int32_t* count, bool inListOrder) {
    if (count != nullptr) {
        *count = 0;
    }
    if (list == nullptr || list->count <= 0) {
        return nullptr;
    }
    const int32_t total = list->count;
    auto* items = static_cast<T**>(PsdCodec::allocator.allocateZeroed(total, sizeof(T*)));
    if (items == nullptr) {
        return nullptr;
    }
    int32_t i = 0;
    for (PsdListNode* node = list->first; node != nullptr && i < total; node = node->next, ++i) {
        items[inListOrder ? i : total - 1 - i] = static_cast<T*>(node->payload);
    }
    if (count != nullptr) {
        *count = total;
    }
    return items;
}

template <typename T, typename Matches>
T* findListPayload(const PsdList* list, Matches matches) {
    if (list == nullptr) {
        return nullptr;
    }
    for (PsdListNode* node = list->first; node != nullptr; node = node->next) {
        auto* payload = static_cast<T*>(node->payload);
        if (payload != nullptr && matches(*payload)) {
            return payload;
        }
    }
    return nullptr;
}

// A layer channel's stored bytes behind its compression field, for the size check and the decoding
// alike. Masks are not part of the pixels and answer false.
bool openLayerChannel(const PsdChannel* channel, PsdReadBuffer* view, int16_t* compression, int32_t* code) {
    *code = PsdCodec::kOk;
    if (channel == nullptr || channel->id == PsdCodec::kChannelUserMask ||
        channel->id == PsdCodec::kChannelRealUserMask) {
        return false;
    }
    if (channel->rawData == nullptr) {
        *code = PsdCodec::kErrorNothingToDecode;
        return false;
    }
    if (channel->availableLength < channel->dataLength) {
        *code = PsdCodec::kErrorDataRange;
        return false;
    }
    *view = subView(channel->rawData, channel->dataLength);
    *compression = channel->dataLength > 1 ? static_cast<int16_t>(PsdCodec::readU16(view)) : PsdCodec::kCompressionRaw;
    return true;
}

// An uncompressed plane taken over as it is stored; the caller has checked that the bytes are there.
bool replaceWithCopy(uint8_t** plane, const uint8_t* data, uint64_t size) {
    PsdCodec::allocator.release(*plane);
    *plane = static_cast<uint8_t*>(PsdCodec::allocator.allocate(static_cast<size_t>(size)));
    if (*plane == nullptr) {
        return false;
    }
    std::memcpy(*plane, data, static_cast<size_t>(size));
    return true;
}

bool readSectionType(const PsdLayerRecord* layer, uint32_t blockKey, int64_t* type) {
    const PsdTaggedBlock* block = PsdCodec::findTaggedBlock(layer, blockKey);
    if (block == nullptr) {
        return false;
    }
    *type = block->values[0];
    return true;
}

bool nameIs(const PsdLayerRecord* layer, const char* expected) {
    return layer->name != nullptr && std::strcmp(reinterpret_cast<const char*>(layer->name), expected) == 0;
}

uint64_t sampleSize(uint16_t depth) {
    return (depth < 8 ? 8 : depth) / 8;
}

struct ComposeChannels {
    const uint8_t* color[4];
    const uint8_t* alpha;
    bool any;
};

void addComposeChannel(ComposeChannels* channels, int32_t id, const uint8_t* plane) {
    channels->any = true;
    if (id >= 0 && id < 4) {
        channels->color[id] = plane;
    } else if (id == PsdCodec::kChannelTransparency) {
        channels->alpha = plane;
    }
}

// A 32-bit sample is a big-endian float, 0 to 1 for the full range, clamped (NaN counts as 0).
// Colours of such files are linear light: they take the display gamma of 2.2 on their way to the
// 8-bit levels the rest of the reader gives; transparency is not a light level and stays linear.
uint8_t floatSample(const uint8_t* bytes, bool isColor) {
    const uint32_t bits = static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
                          static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    if (!(value > 0.0f)) {
        return 0;
    }
    if (value >= 1.0f) {
        return 255;
    }
    const double level = isColor ? std::pow(static_cast<double>(value), 1.0 / 2.2) : value;
    return static_cast<uint8_t>(level * 255.0 + 0.5);
}

int32_t compose(const ComposeChannels& channels, int32_t colorMode, uint64_t planeSize, uint64_t step, uint64_t width,
                uint64_t height, bool flip, uint32_t* pixels) {
    if (!channels.any) {
        return PsdCodec::kErrorNothingToDecode;
    }
    if (planeSize == 0 || step == 0) {
        return PsdCodec::kErrorNoImageData;
    }
    // 16-bit samples contribute their high byte; 32-bit samples are floats.
    const bool floats = step == 4;
    auto sample = [floats](const uint8_t* plane, uint64_t p, uint8_t missing, bool isColor = true) {
        if (plane == nullptr) {
            return missing;
        }
        return floats ? floatSample(plane + p, isColor) : plane[p];
    };
    uint64_t k = 0;
    for (uint64_t p = 0; p < planeSize; p += step, ++k) {
        uint64_t row = k / width;
        if (flip) {
            row = height - 1 - row;
        }
        uint8_t* out = reinterpret_cast<uint8_t*>(pixels + row * width + k % width);
        const uint8_t a = sample(channels.alpha, p, 255, false);
        switch (colorMode) {
            case PsdCodec::kColorModeGray:
                out[0] = out[1] = out[2] = sample(channels.color[0], p, 0);
                out[3] = a;
                break;
            case PsdCodec::kColorModeRgb:
                out[0] = sample(channels.color[0], p, 0);
                out[1] = sample(channels.color[1], p, 0);
                out[2] = sample(channels.color[2], p, 0);
                out[3] = a;
                break;
            default:
                PsdCodec::cmykToRgba(sample(channels.color[0], p, 0), sample(channels.color[1], p, 0),
                                     sample(channels.color[2], p, 0), sample(channels.color[3], p, 0), a, out);
                break;
        }
    }
    return PsdCodec::kOk;
}

bool isComposable(int32_t colorMode) {
    return colorMode == PsdCodec::kColorModeGray || colorMode == PsdCodec::kColorModeRgb ||
           colorMode == PsdCodec::kColorModeCmyk;
}

// One pixel per position the decoding writes: a plane of one-bit samples holds fewer bytes
// than the image has pixels, and a flipped decode writes from the last row up.
uint32_t* newPixelBuffer(uint64_t planeSize, uint64_t width, uint64_t height) {
    const uint64_t count = std::max(planeSize, width * height);
    if (count > SIZE_MAX / 4) {
        return nullptr;
    }
    return static_cast<uint32_t*>(PsdCodec::allocator.allocateZeroed(static_cast<size_t>(count), 4));
}

// The version information resource says whether the stored merged image is the picture or a
// white placeholder written instead of it.
bool hasRealMergedData(const PsdImageResources* resources) {
    static constexpr int32_t kResourceVersionInfo = 1057;
    const PsdImageResource* version = PsdCodec::findImageResource(resources, kResourceVersionInfo);
    return version == nullptr || version->data == nullptr || version->dataLength < 5 || version->data[4] != 0;
}

// The global blocks "Mtrn", "Mt16" and "Mt32" say that the first extra channel of the merged
// image is its transparency.
bool hasMergedTransparencyBlock(const PsdLayerAndMaskInfo* layerAndMask) {
    if (layerAndMask == nullptr || layerAndMask->globalBlocks == nullptr) {
        return false;
    }
    for (const PsdListNode* node = layerAndMask->globalBlocks->first; node != nullptr; node = node->next) {
        const auto* block = static_cast<const PsdTaggedBlock*>(node->payload);
        if (block != nullptr && (block->key == PsdCodec::key("Mtrn") || block->key == PsdCodec::key("Mt16") ||
                                 block->key == PsdCodec::key("Mt32"))) {
            return true;
        }
    }
    return false;
}

// How many alpha channels the file names: the Unicode names when it has them, else the
// length-prefixed ones.
uint64_t namedAlphaChannels(const PsdImageResources* resources) {
    static constexpr int32_t kResourceAlphaNames = 1006;
    static constexpr int32_t kResourceUnicodeAlphaNames = 1045;
    const PsdImageResource* unicode = PsdCodec::findImageResource(resources, kResourceUnicodeAlphaNames);
    const PsdImageResource* names =
        unicode != nullptr ? unicode : PsdCodec::findImageResource(resources, kResourceAlphaNames);
    if (names == nullptr || names->data == nullptr) {
        return 0;
    }
    PsdReadBuffer view = subView(names->data, names->dataLength);
    uint64_t count = 0;
    while (PsdCodec::hasBytes(&view, unicode != nullptr ? 4 : 1)) {
        const uint64_t length = unicode != nullptr ? uint64_t{PsdCodec::readU32(&view)} * 2 : PsdCodec::readU8(&view);
        if (!PsdCodec::hasBytes(&view, length)) {
            break;
        }
        PsdCodec::skip(&view, length);
        ++count;
    }
    return count;
}

// The merged image of a file with merged transparency is stored composited over white; this
// takes each translucent colour back to what lay over the white.
void removeWhiteMatte(uint32_t* pixels, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) {
        auto* p = reinterpret_cast<uint8_t*>(pixels + i);
        const int32_t alpha = p[3];
        if (alpha == 0 || alpha == 255) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            const int32_t straight = (255 * (p[c] - 255 + alpha) * 2 + alpha) / (2 * alpha);
            p[c] = static_cast<uint8_t>(std::clamp(straight, 0, 255));
        }
    }
}

constexpr uint64_t kLargestDeflateRatio = 1032;

// Deflated channel data (layers of 16 and 32 bits are stored so) into a new plane of exactly
// planeSize bytes: data that would overflow it or does not inflate is damage.
int32_t inflatePlane(const uint8_t* data, uint64_t size, uint64_t planeSize, uint8_t** plane) {
    if (planeSize > SIZE_MAX) {
        return PsdCodec::kErrorAllocation;
    }
    PsdCodec::allocator.release(*plane);
    *plane = static_cast<uint8_t*>(
        PsdCodec::allocator.allocateZeroed(static_cast<size_t>(planeSize == 0 ? 1 : planeSize), 1));
    if (*plane == nullptr) {
        return PsdCodec::kErrorAllocation;
    }
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return PsdCodec::kErrorAllocation;
    }
    static constexpr uint64_t kChunk = uint64_t{1} << 30;
    uint64_t consumed = 0;
    uint64_t produced = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        const uint64_t inputLeft = size - consumed;
        const uint64_t outputLeft = planeSize - produced;
        stream.next_in = const_cast<Bytef*>(data + consumed);
        stream.avail_in = static_cast<uInt>(std::min(inputLeft, kChunk));
        stream.next_out = *plane + produced;
        stream.avail_out = static_cast<uInt>(std::min(outputLeft, kChunk));
        const uInt inputBefore = stream.avail_in;
        const uInt outputBefore = stream.avail_out;
        result = inflate(&stream, Z_NO_FLUSH);
        consumed += inputBefore - stream.avail_in;
        produced += outputBefore - stream.avail_out;
        if (result == Z_OK && stream.avail_out == 0 && produced == planeSize) {
            // Full: anything the stream still holds would overflow the plane.
            uint8_t extra;
            stream.next_out = &extra;
            stream.avail_out = 1;
            result = inflate(&stream, Z_NO_FLUSH);
            if (stream.avail_out == 0) {
                result = Z_DATA_ERROR;
            }
        } else if (result == Z_BUF_ERROR || (result == Z_OK && inputBefore == stream.avail_in &&
                                             outputBefore == stream.avail_out)) {
            // The input ended inside the stream.
            result = Z_DATA_ERROR;
        }
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? PsdCodec::kOk : PsdCodec::kErrorDataRange;
}

// Rows stored as differences from the sample to their left: bytes at 8 bits, big-endian words at
// 16 bits; at 32 bits each row holds the samples' first bytes, then their second bytes and so
// on, as byte differences along the whole row.
void undoPrediction(uint8_t* plane, uint64_t planeSize, uint64_t width, uint64_t height, uint16_t depth) {
    if (height == 0 || planeSize / height < (depth == 1 ? (width + 7) / 8 : width * ((depth + 7) / 8))) {
        return;
    }
    if (depth == 16) {
        for (uint64_t y = 0; y < height; ++y) {
            uint8_t* row = plane + y * width * 2;
            for (uint64_t x = 1; x < width; ++x) {
                const auto value = static_cast<uint16_t>((row[x * 2] << 8 | row[x * 2 + 1]) +
                                                         (row[x * 2 - 2] << 8 | row[x * 2 - 1]));
                row[x * 2] = static_cast<uint8_t>(value >> 8);
                row[x * 2 + 1] = static_cast<uint8_t>(value);
            }
        }
        return;
    }
    // Bytes at 8 bits; one-bit rows, which the format does not predict, are taken as bytes too.
    const uint64_t rowBytes = depth == 32 ? width * 4 : depth == 1 ? (width + 7) / 8 : width;
    std::vector<uint8_t> interleaved(depth == 32 ? static_cast<size_t>(rowBytes) : 0);
    for (uint64_t y = 0; y < height; ++y) {
        uint8_t* row = plane + y * rowBytes;
        for (uint64_t i = 1; i < rowBytes; ++i) {
            row[i] = static_cast<uint8_t>(row[i] + row[i - 1]);
        }
        if (depth == 32) {
            for (uint64_t x = 0; x < width; ++x) {
                for (uint64_t b = 0; b < 4; ++b) {
                    interleaved[x * 4 + b] = row[b * width + x];
                }
            }
            std::memcpy(row, interleaved.data(), static_cast<size_t>(rowBytes));
        }
    }
}

// The same for float planes, whose white was added in linear light: colour planes 0 to
// colorChannels − 1 and the transparency plane after them, each planeSize bytes of big-endian
// floats.
void removeLinearWhiteMatte(uint8_t* planes, uint64_t planeSize, uint64_t colorChannels) {
    const auto load = [](const uint8_t* p) {
        const uint32_t bits = static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
                              static_cast<uint32_t>(p[2]) << 8 | p[3];
        float value;
        std::memcpy(&value, &bits, 4);
        return value;
    };
    const uint8_t* alphaPlane = planes + colorChannels * planeSize;
    for (uint64_t p = 0; p + 4 <= planeSize; p += 4) {
        const float alpha = load(alphaPlane + p);
        if (!(alpha > 0.0f && alpha < 1.0f)) {
            continue;
        }
        for (uint64_t c = 0; c < colorChannels; ++c) {
            uint8_t* sample = planes + c * planeSize + p;
            const float straight = std::max(0.0f, (load(sample) - (1.0f - alpha)) / alpha);
            uint32_t bits;
            std::memcpy(&bits, &straight, 4);
            sample[0] = static_cast<uint8_t>(bits >> 24);
            sample[1] = static_cast<uint8_t>(bits >> 16);
            sample[2] = static_cast<uint8_t>(bits >> 8);
            sample[3] = static_cast<uint8_t>(bits);
        }
    }
}

}  // namespace

PsdReadBuffer* PsdCodec::newReadBuffer(const uint8_t* data, uint64_t size) {
    auto* buffer = static_cast<PsdReadBuffer*>(allocator.allocateZeroed(1, sizeof(PsdReadBuffer)));
    if (buffer != nullptr) {
        buffer->data = data;
        buffer->size = data != nullptr ? size : 0;
        buffer->ok = true;
    }
    return buffer;
}

void PsdCodec::freeReadBuffer(PsdReadBuffer* buffer) {
    allocator.release(buffer);
}

bool PsdCodec::hasBytes(const PsdReadBuffer* buffer, uint64_t count) {
    return buffer != nullptr && remainingBytes(buffer) >= count;
}

const uint8_t* PsdCodec::currentPointer(const PsdReadBuffer* buffer) {
    if (buffer == nullptr || buffer->data == nullptr || buffer->position >= buffer->size) {
        return nullptr;
    }
    return buffer->data + buffer->position;
}

void PsdCodec::skip(PsdReadBuffer* buffer, uint64_t count) {
    if (hasBytes(buffer, count)) {
        buffer->position += count;
    }
}

void PsdCodec::seek(PsdReadBuffer* buffer, uint64_t position) {
    // The end itself is a valid place to be: a section that ends the file leaves the reader there.
    if (buffer != nullptr && position <= buffer->size) {
        buffer->position = position;
    }
}

uint8_t PsdCodec::readU8(PsdReadBuffer* buffer) {
    if (!hasBytes(buffer, 1)) {
        if (buffer != nullptr) {
            buffer->ok = false;
        }
        return 0;
    }
    return buffer->data[buffer->position++];
}

uint16_t PsdCodec::readU16(PsdReadBuffer* buffer) {
    if (!hasBytes(buffer, 2)) {
        if (buffer != nullptr) {
            buffer->ok = false;
        }
        return 0;
    }
    const uint8_t* p = buffer->data + buffer->position;
    buffer->position += 2;
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint32_t PsdCodec::readU32(PsdReadBuffer* buffer) {
    if (!hasBytes(buffer, 4)) {
        if (buffer != nullptr) {
            buffer->ok = false;
        }
        return 0;
    }
    const uint8_t* p = buffer->data + buffer->position;
    buffer->position += 4;
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

uint64_t PsdCodec::readU64(PsdReadBuffer* buffer) {
    if (!hasBytes(buffer, 8)) {
        if (buffer != nullptr) {
            buffer->ok = false;
        }
        return 0;
    }
    const uint64_t high = readU32(buffer);
    return high << 32 | readU32(buffer);
}

float PsdCodec::readF32(PsdReadBuffer* buffer) {
    const uint32_t bits = readU32(buffer);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

double PsdCodec::readF64(PsdReadBuffer* buffer) {
    const uint64_t bits = readU64(buffer);
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

uint32_t PsdCodec::readLength32(PsdReadBuffer* buffer) {
    const uint32_t length = readU32(buffer);
    return length > remainingBytes(buffer) ? 0 : length;
}

uint64_t PsdCodec::readLength(PsdReadBuffer* buffer, const PsdHeader* header) {
    const uint64_t length = isPsb(header) ? readU64(buffer) : readU32(buffer);
    return buffer == nullptr || length > remainingBytes(buffer) ? 0 : length;
}

uint8_t* PsdCodec::readBytes(PsdReadBuffer* buffer, uint64_t count) {
    if (!hasBytes(buffer, count)) {
        if (buffer != nullptr) {
            buffer->ok = false;
        }
        return static_cast<uint8_t*>(allocator.allocateZeroed(1, 1));
    }
    auto* bytes = static_cast<uint8_t*>(allocator.allocateZeroed(1, static_cast<size_t>(count + 2)));
    if (bytes != nullptr && count > 0) {
        std::memcpy(bytes, buffer->data + buffer->position, static_cast<size_t>(count));
    }
    buffer->position += count;
    return bytes;
}

uint8_t* PsdCodec::readUnicodeString(PsdReadBuffer* buffer) {
    const uint64_t units = readU32(buffer);
    if (!hasBytes(buffer, units * 2)) {
        if (buffer != nullptr) {
            buffer->ok = false;
        }
        return static_cast<uint8_t*>(allocator.allocateZeroed(1, 1));
    }
    return readBytes(buffer, units * 2);
}

int32_t PsdCodec::parseDocument(PsdDocument* document, PsdReadBuffer* buffer) {
    if (buffer == nullptr) {
        return kErrorNoBuffer;
    }
    if (document == nullptr) {
        return kErrorNoDocument;
    }
    if (buffer->size != 0) {
        buffer->position = 0;
    }
    buffer->ok = true;
    int32_t code = parseHeader(document->header, buffer);
    if (code == kOk) {
        code = parseImageResources(document->imageResources, buffer);
    }
    if (code == kOk) {
        code = parseLayerAndMaskInfo(document->layerAndMask, buffer);
    }
    if (code == kOk) {
        code = parseImageData(document->imageData, buffer);
    }
    return code;
}

int32_t PsdCodec::parseHeader(PsdHeader* header, PsdReadBuffer* buffer) {
    static constexpr uint64_t kReservedBytes = 6;
    static constexpr uint32_t kLargestDepth = 32;
    if (header == nullptr) {
        return kErrorNoHeader;
    }
    header->signature = readU32(buffer);
    if (header->signature != kSignature) {
        return kErrorSignature;
    }
    header->version = readU16(buffer);
    if (header->version != 1 && header->version != 2) {
        return kErrorVersion;
    }
    skip(buffer, kReservedBytes);
    header->channelCount = readU16(buffer);
    if (header->channelCount < 1 || header->channelCount > kMaxChannels) {
        return kErrorChannelCount;
    }
    header->height = readU32(buffer);
    header->width = readU32(buffer);
    const uint32_t limit = isPsb(header) ? kMaxPsbSize : kMaxPsdSize;
    if (header->width == 0 || header->width > limit || header->height == 0 || header->height > limit) {
        return kErrorSize;
    }
    header->depth = readU16(buffer);
    if (header->depth > kLargestDepth ||
        (header->depth != 1 && header->depth != 8 && header->depth != 16 && header->depth != 32)) {
        return kErrorDepth;
    }
    header->colorMode = static_cast<int16_t>(readU16(buffer));
    if (static_cast<uint16_t>(header->colorMode) > kMaxColorMode) {
        return kErrorColorMode;
    }
    allocator.release(header->colorModeData);
    header->colorModeData = nullptr;
    header->colorModeDataLength = readU32(buffer);
    if (header->colorModeDataLength != 0) {
        header->colorModeData = readBytes(buffer, header->colorModeDataLength);
        if (!buffer->ok) {
            // Only the 1-byte stand-in was made; nothing of the stored length may be read from it.
            header->colorModeDataLength = 0;
            buffer->ok = true;
        }
    }
    return kOk;
}

int32_t PsdCodec::parseImageResources(PsdImageResources* resources, PsdReadBuffer* buffer) {
    if (resources == nullptr) {
        return kErrorNoImageResources;
    }
    resources->totalLength = readLength32(buffer);
    if (resources->totalLength == 0) {
        return kOk;
    }
    const uint64_t end = buffer->position + resources->totalLength;
    PsdList* fresh = newList();
    if (fresh == nullptr) {
        return kErrorNoImageResources;
    }
    fresh->releasePayload = freeImageResource;
    freeList(resources->resources);
    resources->resources = fresh;
    while (buffer->position < end) {
        PsdImageResource* resource = newImageResource();
        if (resource == nullptr) {
            return kErrorNoImageResources;
        }
        if (readU32(buffer) != kResourceSignature) {
            freeImageResource(resource);
            return kErrorResourceSignature;
        }
        resource->id = static_cast<int16_t>(readU16(buffer));
        const uint8_t nameLength = readU8(buffer);
        skip(buffer, static_cast<uint64_t>((nameLength >> 1) & 0x7F) * 2 + 1);
        resource->dataLength = readU32(buffer);
        resource->data = currentPointer(buffer);
        if (!hasBytes(buffer, resource->dataLength)) {
            freeImageResource(resource);
            return kErrorDataRange;
        }
        const uint64_t next = buffer->position + resource->dataLength + (resource->dataLength & 1);
        PsdReadBuffer payload = subView(resource->data, resource->dataLength);
        const int32_t code = parseImageResourcePayload(resource, &payload);
        if (code != kOk) {
            freeImageResource(resource);
            return code;
        }
        if (!append(resources->resources, resource)) {
            freeImageResource(resource);
            return kErrorNoImageResources;
        }
        seek(buffer, next);
        if (next > buffer->size) {
            break;
        }
    }
    seek(buffer, end);
    return kOk;
}

int32_t PsdCodec::parseLayerAndMaskInfo(PsdLayerAndMaskInfo* info, PsdReadBuffer* buffer) {
    static constexpr uint64_t kGlobalBlockHeader = 12;
    if (info == nullptr) {
        return kErrorNoLayer;
    }
    info->sectionLength = readLength(buffer, info->header);
    if (info->sectionLength == 0) {
        return kOk;
    }
    const uint64_t start = buffer->position;
    const uint64_t end = start + info->sectionLength;
    int32_t code = parseLayerInfo(info, buffer);
    if (code != kOk) {
        return code;
    }
    info->globalMaskLength = readLength32(buffer);
    if (info->globalMaskLength != 0) {
        const uint64_t maskStart = buffer->position;
        info->overlayColorSpace = readU16(buffer);
        for (uint16_t& component : info->colorComponents) {
            component = readU16(buffer);
        }
        info->globalMaskOpacity = readU16(buffer);
        info->globalMaskKind = readU8(buffer);
        seek(buffer, maskStart + info->globalMaskLength);
    }
    while (buffer->position < end && hasBytes(buffer, kGlobalBlockHeader)) {
        const uint32_t signature = readU32(buffer);
        if (signature != kResourceSignature && signature != kLongSignature) {
            break;
        }
        PsdTaggedBlock* block = newTaggedBlock();
        if (block == nullptr) {
            break;
        }
        block->key = readU32(buffer);
        block->dataLength = isLongLengthKey(block->key) ? readLength(buffer, info->header) : readLength32(buffer);
        block->data = currentPointer(buffer);
        const uint64_t dataStart = buffer->position;
        PsdReadBuffer payload = subView(block->data, block->dataLength);
        if (parseTaggedBlockPayload(block, &payload) != kOk || !append(info->globalBlocks, block)) {
            freeTaggedBlock(block);
            break;
        }
        // Files of 16 and 32 bits keep their layers here, in a layer list without its length
        // field, and leave the layer info above empty.
        if ((block->key == key("Lr16") || block->key == key("Lr32")) && block->dataLength != 0 &&
            (info->layers == nullptr || info->layers->count == 0)) {
            PsdReadBuffer layerList = subView(block->data, block->dataLength);
            code = parseLayerList(info, &layerList);
            if (code != kOk) {
                return code;
            }
        }
        seek(buffer, dataStart + block->dataLength);
    }
    seek(buffer, end);
    return kOk;
}

int32_t PsdCodec::parseLayerInfo(PsdLayerAndMaskInfo* info, PsdReadBuffer* buffer) {
    const uint64_t length = readLength(buffer, info->header);
    info->layerInfoLength = (length + 1) & ~uint64_t{1};
    const uint64_t start = buffer->position;
    if (info->layerInfoLength == 0) {
        return kOk;
    }
    const int32_t code = parseLayerList(info, buffer);
    if (code != kOk) {
        return code;
    }
    seek(buffer, start + info->layerInfoLength);
    return kOk;
}

int32_t PsdCodec::parseLayerList(PsdLayerAndMaskInfo* info, PsdReadBuffer* buffer) {
    int32_t count = static_cast<int16_t>(readU16(buffer));
    if (count < 0) {
        info->mergedAlphaFlag = true;
        count = -count;
    }
    PsdList* fresh = newList();
    if (fresh == nullptr) {
        return kErrorNoLayer;
    }
    fresh->releasePayload = freeLayerRecord;
    freeList(info->layers);
    info->layers = fresh;
    for (int32_t i = 0; i < count; ++i) {
        PsdLayerRecord* record = newLayerRecord(info->header);
        if (record == nullptr) {
            return kErrorNoLayer;
        }
        const int32_t code = parseLayerRecord(record, buffer);
        if (code != kOk) {
            freeLayerRecord(record);
            return code;
        }
        if (!append(info->layers, record)) {
            freeLayerRecord(record);
            return kErrorNoLayer;
        }
    }
    for (PsdListNode* node = info->layers->first; node != nullptr; node = node->next) {
        auto* record = static_cast<PsdLayerRecord*>(node->payload);
        for (int32_t i = 0; i < record->channelCount; ++i) {
            PsdChannel* channel = record->channels[i];
            channel->rawData = currentPointer(buffer);
            const uint64_t remaining = remainingBytes(buffer);
            channel->availableLength = channel->dataLength < remaining ? channel->dataLength : remaining;
            skip(buffer, channel->dataLength);
        }
    }
    return kOk;
}

int32_t PsdCodec::parseLayerRecord(PsdLayerRecord* record, PsdReadBuffer* buffer) {
    if (record == nullptr) {
        return kErrorNoLayer;
    }
    buffer->ok = true;
    record->top = static_cast<int32_t>(readU32(buffer));
    record->left = static_cast<int32_t>(readU32(buffer));
    record->bottom = static_cast<int32_t>(readU32(buffer));
    record->right = static_cast<int32_t>(readU32(buffer));
    const int32_t channelCount = static_cast<int16_t>(readU16(buffer));
    if (channelCount > kMaxChannels) {
        return kErrorChannelCount;
    }
    if (channelCount > 0) {
        record->channels = static_cast<PsdChannel**>(allocator.allocateZeroed(channelCount, sizeof(PsdChannel*)));
        if (record->channels != nullptr) {
            record->channelCount = static_cast<int16_t>(channelCount);
            for (int32_t i = 0; i < channelCount; ++i) {
                PsdChannel* channel = newChannel(record->header, record);
                if (channel == nullptr) {
                    return kErrorNoLayer;
                }
                record->channels[i] = channel;
                channel->id = static_cast<int16_t>(readU16(buffer));
                channel->dataLength = readLength(buffer, record->header);
            }
        }
    }
    if (record->blend == nullptr) {
        return kErrorNoBlendInfo;
    }
    skip(buffer, 4);
    record->blend->blendKey = readU32(buffer);
    record->blend->opacity = readU8(buffer);
    record->blend->clipping = readU8(buffer);
    record->blend->flags = readU8(buffer);
    skip(buffer, 1);
    record->extraDataLength = readU32(buffer);
    // A record cut off inside its fixed fields cannot be told from the next one: the file lies.
    if (!buffer->ok) {
        return kErrorDataRange;
    }
    if (record->extraDataLength != 0 && !hasBytes(buffer, record->extraDataLength)) {
        return kErrorDataRange;
    }
    const uint64_t extraStart = buffer->position;
    const uint64_t extraEnd = extraStart + record->extraDataLength;
    int32_t code = parseLayerMask(record->mask, buffer);
    if (code != kOk) {
        return code;
    }
    code = parseBlendingRanges(record, buffer);
    if (code != kOk) {
        return code;
    }
    const uint8_t nameLength = readU8(buffer);
    allocator.release(record->name);
    record->name = readBytes(buffer, static_cast<uint64_t>(nameLength / 4) * 4 + 3);
    if (record->name != nullptr) {
        record->name[buffer->ok ? nameLength : 0] = 0;
    }
    buffer->ok = true;
    while (buffer->position < extraEnd) {
        const uint32_t signature = readU32(buffer);
        if (signature != kResourceSignature && signature != kLongSignature) {
            return kErrorBlockSignature;
        }
        PsdTaggedBlock* block = newTaggedBlock();
        if (block == nullptr) {
            return kErrorNoLayer;
        }
        block->key = readU32(buffer);
        block->dataLength = isLongLengthKey(block->key) ? readLength(buffer, record->header) : readLength32(buffer);
        block->data = currentPointer(buffer);
        const uint64_t dataStart = buffer->position;
        PsdReadBuffer payload = subView(block->data, block->dataLength);
        code = parseTaggedBlockPayload(block, &payload);
        if (code != kOk) {
            freeTaggedBlock(block);
            return code;
        }
        if (!append(record->taggedBlocks, block)) {
            freeTaggedBlock(block);
            return kErrorNoLayer;
        }
        seek(buffer, dataStart + block->dataLength);
    }
    seek(buffer, extraEnd);
    return kOk;
}

int32_t PsdCodec::parseLayerMask(PsdLayerMask* mask, PsdReadBuffer* buffer) {
    if (mask == nullptr) {
        return kErrorNoMask;
    }
    mask->size = readLength32(buffer);
    if (mask->size == 0) {
        return kOk;
    }
    const uint64_t start = buffer->position;
    if (mask->size >= kMaskWithRectangle) {
        mask->top = static_cast<int32_t>(readU32(buffer));
        mask->left = static_cast<int32_t>(readU32(buffer));
        mask->bottom = static_cast<int32_t>(readU32(buffer));
        mask->right = static_cast<int32_t>(readU32(buffer));
        mask->defaultColor = readU8(buffer);
        mask->flags = readU8(buffer);
    }
    if (mask->size > kMaskWithRealRectangle) {
        mask->realFlags = readU8(buffer);
        mask->realUserMaskBackground = readU8(buffer);
        mask->realTop = static_cast<int32_t>(readU32(buffer));
        mask->realLeft = static_cast<int32_t>(readU32(buffer));
        mask->realBottom = static_cast<int32_t>(readU32(buffer));
        mask->realRight = static_cast<int32_t>(readU32(buffer));
    }
    if ((mask->flags & kMaskParametersFollow) != 0) {
        mask->parameterFlags = readU8(buffer);
        if ((mask->parameterFlags & 1) != 0) {
            mask->userMaskDensity = readU8(buffer);
        }
        if ((mask->parameterFlags & 2) != 0) {
            mask->userMaskFeather = readF64(buffer);
        }
        if ((mask->parameterFlags & 4) != 0) {
            mask->vectorMaskDensity = readU8(buffer);
        }
        if ((mask->parameterFlags & 8) != 0) {
            mask->vectorMaskFeather = readF64(buffer);
        }
    }
    seek(buffer, start + mask->size);
    return kOk;
}

int32_t PsdCodec::parseBlendingRanges(PsdLayerRecord* record, PsdReadBuffer* buffer) {
    static constexpr uint64_t kRangeSize = 8;
    record->blendingRangesLength = readU32(buffer);
    allocator.release(record->channelRanges);
    record->channelRanges = nullptr;
    record->channelRangeCount = 0;
    if (record->blendingRangesLength == 0) {
        return kOk;
    }
    const uint64_t start = buffer->position;
    for (uint8_t& byte : record->compositeRange) {
        byte = readU8(buffer);
    }
    uint64_t count =
        (record->blendingRangesLength < kRangeSize ? 0 : record->blendingRangesLength - kRangeSize) / kRangeSize;
    // The stored count is only believed as far as the bytes go.
    const uint64_t present = remainingBytes(buffer) / kRangeSize;
    if (count > present) {
        count = present;
    }
    if (count > 0) {
        record->channelRanges =
            static_cast<uint8_t(*)[8]>(allocator.allocateZeroed(static_cast<size_t>(count), kRangeSize));
        if (record->channelRanges != nullptr) {
            record->channelRangeCount = static_cast<int32_t>(count);
            std::memcpy(record->channelRanges, buffer->data + buffer->position,
                        static_cast<size_t>(count * kRangeSize));
        }
    }
    seek(buffer, start + record->blendingRangesLength);
    return kOk;
}

int32_t PsdCodec::parseImageData(PsdImageData* imageData, PsdReadBuffer* buffer) {
    if (imageData == nullptr) {
        return kErrorNoImageData;
    }
    imageData->compression = static_cast<int16_t>(readU16(buffer));
    imageData->encoded = subView(currentPointer(buffer), remainingBytes(buffer));
    return kOk;
}

PsdHeader* PsdCodec::getHeader(const PsdDocument* document) {
    return document != nullptr ? document->header : nullptr;
}

PsdImageData* PsdCodec::getImageData(const PsdDocument* document) {
    return document != nullptr ? document->imageData : nullptr;
}

uint32_t PsdCodec::getWidth(const PsdDocument* document) {
    const PsdHeader* header = getHeader(document);
    return header != nullptr && header->width > 0 ? header->width : 1;
}

uint32_t PsdCodec::getHeight(const PsdDocument* document) {
    const PsdHeader* header = getHeader(document);
    return header != nullptr && header->height > 0 ? header->height : 1;
}

uint16_t PsdCodec::getDepth(const PsdHeader* header) {
    return header != nullptr ? header->depth : 0;
}

int32_t PsdCodec::getColorMode(const PsdHeader* header) {
    return header != nullptr ? header->colorMode : 0;
}

PsdLayerRecord** PsdCodec::getLayerRecords(const PsdLayerAndMaskInfo* layerAndMask, int32_t* count, bool inFileOrder) {
    return listPayloadArray<PsdLayerRecord>(layerAndMask != nullptr ? layerAndMask->layers : nullptr, count,
                                            inFileOrder);
}

PsdTaggedBlock** PsdCodec::getTaggedBlocks(const PsdLayerRecord* layer, int32_t* count) {
    return listPayloadArray<PsdTaggedBlock>(layer != nullptr ? layer->taggedBlocks : nullptr, count, true);
}

PsdTaggedBlock* PsdCodec::findTaggedBlock(const PsdLayerRecord* layer, uint32_t blockKey) {
    return findListPayload<PsdTaggedBlock>(layer != nullptr ? layer->taggedBlocks : nullptr,
                                           [blockKey](const PsdTaggedBlock& block) { return block.key == blockKey; });
}

PsdImageResource* PsdCodec::findImageResource(const PsdImageResources* resources, int32_t id) {
    return findListPayload<PsdImageResource>(resources != nullptr ? resources->resources : nullptr,
                                             [id](const PsdImageResource& resource) { return resource.id == id; });
}

PsdBlendInfo* PsdCodec::getBlendInfo(const PsdLayerRecord* layer) {
    return layer != nullptr ? layer->blend : nullptr;
}

uint32_t PsdCodec::getBlendKey(const PsdBlendInfo* blend) {
    return blend != nullptr ? blend->blendKey : 0;
}

uint8_t PsdCodec::getOpacity(const PsdBlendInfo* blend) {
    return blend != nullptr ? blend->opacity : 0;
}

bool PsdCodec::isClipped(const PsdBlendInfo* blend) {
    return blend != nullptr && blend->clipping == 1;
}

bool PsdCodec::isTransparencyProtected(const PsdBlendInfo* blend) {
    return blend != nullptr && (blend->flags & 1) != 0;
}

bool PsdCodec::isVisible(const PsdBlendInfo* blend) {
    return blend != nullptr && (blend->flags & 2) == 0;
}

void PsdCodec::getLayerRect(PsdRect* rectangle, const PsdLayerRecord* layer) {
    if (rectangle == nullptr) {
        return;
    }
    *rectangle = layer != nullptr ? PsdRect{layer->top, layer->left, layer->bottom, layer->right} : PsdRect{};
}

int64_t PsdCodec::rectHeight(const PsdRect* rectangle) {
    return rectangle != nullptr ? static_cast<int64_t>(rectangle->bottom) - rectangle->top : 0;
}

int64_t PsdCodec::rectWidth(const PsdRect* rectangle) {
    return rectangle != nullptr ? static_cast<int64_t>(rectangle->right) - rectangle->left : 0;
}

bool PsdCodec::isRectEmpty(const PsdRect* rectangle) {
    return rectangle == nullptr || (rectangle->bottom == rectangle->top && rectangle->right == rectangle->left);
}

const uint8_t* PsdCodec::getLayerName(const PsdLayerRecord* layer, bool* isUnicode) {
    if (isUnicode != nullptr) {
        *isUnicode = false;
    }
    if (layer == nullptr) {
        return nullptr;
    }
    const PsdTaggedBlock* unicode = findTaggedBlock(layer, key("luni"));
    if (unicode != nullptr && unicode->text != nullptr) {
        if (isUnicode != nullptr) {
            *isUnicode = true;
        }
        return unicode->text;
    }
    return layer->name;
}

bool PsdCodec::isGroupStart(const PsdLayerRecord* layer, bool* isOpen) {
    if (isOpen != nullptr) {
        *isOpen = true;
    }
    if (layer == nullptr) {
        return false;
    }
    int64_t type = 0;
    if (readSectionType(layer, key("lsdk"), &type) || readSectionType(layer, key("lsct"), &type)) {
        if (type == kSectionClosedFolder && isOpen != nullptr) {
            *isOpen = false;
        }
        return type == kSectionOpenFolder || type == kSectionClosedFolder;
    }
    static_assert(sizeof(kLayerGroupStartName) == kLayerGroupNameLength + 1);
    return nameIs(layer, kLayerGroupStartName);
}

bool PsdCodec::isGroupEnd(const PsdLayerRecord* layer) {
    if (layer == nullptr) {
        return false;
    }
    int64_t type = 0;
    if (readSectionType(layer, key("lsdk"), &type) || readSectionType(layer, key("lsct"), &type)) {
        return type == kSectionDivider;
    }
    return nameIs(layer, kLayerGroupEndName);
}

uint64_t PsdCodec::planeSize(uint64_t height, uint64_t width, uint16_t depth) {
    height = height < 1 ? 1 : height;
    width = width < 1 ? 1 : width;
    if (depth == 1) {
        return height * ((width + 7) / 8);
    }
    return height * width * ((static_cast<uint64_t>(depth) + 7) / 8);
}

void PsdCodec::cmykToRgba(uint8_t c, uint8_t m, uint8_t y, uint8_t k, uint8_t a, uint8_t* out) {
    out[0] = static_cast<uint8_t>((255 + k * (c + 1)) >> 8);
    out[1] = static_cast<uint8_t>((255 + k * (m + 1)) >> 8);
    out[2] = static_cast<uint8_t>((255 + k * (y + 1)) >> 8);
    out[3] = a;
}

int32_t PsdCodec::unpackRows(PsdReadBuffer* buffer, const PsdHeader* header, uint64_t outputSize, uint64_t rows,
                             uint64_t channels, uint8_t** output) {
    const bool wide = isPsb(header);
    const uint64_t countSize = wide ? 4 : 2;
    const uint64_t rowCount = rows * channels;
    // The table of row counts must be there in full before anything is sized from it.
    if (channels != 0 && (rowCount / channels != rows || !hasBytes(buffer, rowCount * countSize))) {
        return kErrorDataRange;
    }
    const uint8_t* counts = buffer->data + buffer->position;
    buffer->position += rowCount * countSize;
    if (outputSize > SIZE_MAX) {
        return kErrorAllocation;
    }
    allocator.release(*output);
    *output = static_cast<uint8_t*>(allocator.allocateZeroed(static_cast<size_t>(outputSize == 0 ? 1 : outputSize), 1));
    if (*output == nullptr) {
        return kErrorAllocation;
    }
    uint8_t* out = *output;
    uint64_t written = 0;
    const uint8_t* data = buffer->data;
    const uint64_t size = buffer->size;
    uint64_t position = buffer->position;
    for (uint64_t row = 0; row < rowCount; ++row) {
        const uint8_t* entry = counts + row * countSize;
        int64_t count;
        if (wide) {
            count = static_cast<int64_t>(static_cast<uint32_t>(entry[0]) << 24 | static_cast<uint32_t>(entry[1]) << 16 |
                                         static_cast<uint32_t>(entry[2]) << 8 | entry[3]);
        } else {
            count = static_cast<int16_t>(static_cast<uint16_t>(entry[0] << 8 | entry[1]));
        }
        if (count < 0 || written >= outputSize) {
            return kErrorDataRange;
        }
        const uint64_t rowEnd = position + static_cast<uint64_t>(count);
        while (position < rowEnd) {
            if (position >= size) {
                return kErrorDataRange;
            }
            const uint8_t control = data[position++];
            if (control < 128) {
                const uint64_t length = static_cast<uint64_t>(control) + 1;
                if (length > size - position || length > outputSize - written) {
                    return kErrorDataRange;
                }
                std::memcpy(out + written, data + position, static_cast<size_t>(length));
                position += length;
                written += length;
            } else if (control > 128) {
                const uint64_t length = 257 - static_cast<uint64_t>(control);
                if (position >= size || length > outputSize - written) {
                    return kErrorDataRange;
                }
                std::memset(out + written, data[position++], static_cast<size_t>(length));
                written += length;
            }
        }
    }
    buffer->position = position;
    return kOk;
}

int32_t PsdCodec::decodeMergedImage(PsdDocument* document, bool flip, bool straightAlpha) {
    if (document == nullptr) {
        return kErrorNoDocument;
    }
    return decodeImageData(document->imageData, flip, straightAlpha);
}

int32_t PsdCodec::decodeImageData(PsdImageData* imageData, bool flip, bool straightAlpha) {
    if (imageData == nullptr || imageData->header == nullptr) {
        return kErrorNoImageData;
    }
    if (imageData->planes == nullptr) {
        return kErrorNothingToDecode;
    }
    const PsdHeader* header = imageData->header;
    const PsdDocument* document = imageData->document;
    if (document != nullptr && !hasRealMergedData(document->imageResources)) {
        // What is stored is a placeholder (all white), not the picture.
        return kErrorNothingToDecode;
    }
    const uint64_t width = header->width < 1 ? 1 : header->width;
    const uint64_t height = header->height < 1 ? 1 : header->height;
    const uint64_t plane = planeSize(height, width, header->depth);
    const uint64_t step = sampleSize(header->depth);
    const uint64_t channels = header->channelCount;
    if (plane == 0 || step == 0) {
        return kErrorNoImageData;
    }
    if (channels == 0) {
        return kErrorNothingToDecode;
    }
    const uint64_t total = channels * plane;
    PsdChannel* planes = imageData->planes;
    if (imageData->compression == kCompressionRaw) {
        if (imageData->encoded.size < total || total > SIZE_MAX) {
            return kErrorDataRange;
        }
        if (!replaceWithCopy(&planes->plane, imageData->encoded.data, total)) {
            return kErrorAllocation;
        }
    } else if (imageData->compression == kCompressionRle) {
        PsdReadBuffer encoded = imageData->encoded;
        encoded.position = 0;
        const int32_t code = unpackRows(&encoded, header, total, height, channels, &planes->plane);
        if (code != kOk) {
            return code;
        }
    } else {
        return kErrorCompression;
    }
    planes->planeSize = total;
    allocator.release(imageData->pixels);
    imageData->pixels = newPixelBuffer(plane, width, height);
    if (imageData->pixels == nullptr) {
        return kErrorAllocation;
    }
    const uint64_t each = total / channels;
    if (header->depth == 1) {
        // One bit a pixel, rows padded to whole bytes; a set bit is black.
        const uint64_t rowBytes = (width + 7) / 8;
        for (uint64_t y = 0; y < height; ++y) {
            const uint64_t row = flip ? height - 1 - y : y;
            for (uint64_t x = 0; x < width; ++x) {
                const bool black = (planes->plane[y * rowBytes + x / 8] >> (7 - x % 8) & 1) != 0;
                const uint8_t level = black ? 0 : 255;
                const uint8_t pixel[4] = {level, level, level, 255};
                std::memcpy(imageData->pixels + row * width + x, pixel, 4);
            }
        }
        return kOk;
    }
    if (header->colorMode == kColorModeIndexed || header->colorMode == kColorModeBitmap) {
        // The palette path needs the full table of 256 colours.
        if (header->colorModeData == nullptr || header->colorModeDataLength < kPaletteSize) {
            return kErrorUndecodableColorMode;
        }
        const uint8_t* palette = header->colorModeData;
        uint64_t k = 0;
        for (uint64_t p = 0; p < each; p += step, ++k) {
            uint64_t row = k / width;
            if (flip) {
                row = height - 1 - row;
            }
            const uint8_t index = planes->plane[p];
            auto* out = reinterpret_cast<uint8_t*>(imageData->pixels + row * width + k % width);
            out[0] = palette[index];
            out[1] = palette[256 + index];
            out[2] = palette[512 + index];
            out[3] = 255;
        }
        return kOk;
    }
    if (!isComposable(header->colorMode)) {
        return kErrorUndecodableColorMode;
    }
    const uint64_t colorChannels = header->colorMode == kColorModeGray ? 1 : header->colorMode == kColorModeRgb ? 3 : 4;
    bool transparency;
    bool matted = false;
    if (document != nullptr) {
        const PsdLayerAndMaskInfo* layerAndMask = document->layerAndMask;
        matted = layerAndMask != nullptr && layerAndMask->mergedAlphaFlag;
        // A negative layer count says the first extra channel is the transparency. Without it, a
        // single extra channel is transparency only when the file does not name it: a saved
        // selection is always named, while writers that do not set the sign (and older files of
        // this system's exporter) store their transparency there unnamed.
        // Deep files may instead carry a merged-transparency block (and name the channel).
        transparency = channels > colorChannels &&
                       (matted || hasMergedTransparencyBlock(layerAndMask) ||
                        (channels == colorChannels + 1 && namedAlphaChannels(document->imageResources) == 0));
    } else {
        // A record made without a document: the channel count alone decides.
        transparency = channels == colorChannels + 1;
    }
    const bool unmatte = straightAlpha && transparency && matted && header->colorMode != kColorModeCmyk;
    if (unmatte && step == 4) {
        removeLinearWhiteMatte(planes->plane, each, colorChannels);
    }
    ComposeChannels split{};
    const uint64_t used = std::min(channels, colorChannels);
    for (uint64_t i = 0; i < used; ++i) {
        addComposeChannel(&split, static_cast<int32_t>(i), planes->plane + i * each);
    }
    if (transparency) {
        addComposeChannel(&split, kChannelTransparency, planes->plane + colorChannels * each);
    }
    const int32_t code = compose(split, header->colorMode, each, step, width, height, flip, imageData->pixels);
    if (code == kOk && unmatte && step != 4) {
        removeWhiteMatte(imageData->pixels, width * height);
    }
    return code;
}

int32_t PsdCodec::decodeLayer(PsdLayerRecord* layer, bool flip) {
    if (layer == nullptr || layer->header == nullptr) {
        return kErrorNoLayer;
    }
    PsdRect rectangle;
    getLayerRect(&rectangle, layer);
    if (layer->bottom == layer->top && layer->right == layer->left) {
        return kErrorNoLayer;
    }
    const int64_t signedHeight = rectHeight(&rectangle);
    const int64_t signedWidth = rectWidth(&rectangle);
    // A layer may reach past the canvas but never beyond the largest canvas its version allows.
    const int64_t limit = isPsb(layer->header) ? kMaxPsbSize : kMaxPsdSize;
    if (signedHeight < 0 || signedWidth < 0) {
        return kErrorNoLayer;
    }
    if (signedHeight > limit || signedWidth > limit) {
        return kErrorSize;
    }
    const uint64_t height = signedHeight < 1 ? 1 : static_cast<uint64_t>(signedHeight);
    const uint64_t width = signedWidth < 1 ? 1 : static_cast<uint64_t>(signedWidth);
    const uint64_t plane = planeSize(height, width, layer->header->depth);
    const uint64_t step = sampleSize(layer->header->depth);
    const int32_t colorMode = layer->header->colorMode;
    if (!isComposable(colorMode)) {
        return kErrorUndecodableColorMode;
    }
    // Every channel's data is checked against the bytes present before anything is sized by
    // the rectangle.
    const uint64_t countSize = isPsb(layer->header) ? 4 : 2;
    for (int32_t i = 0; i < layer->channelCount && layer->channels != nullptr; ++i) {
        PsdReadBuffer view{};
        int16_t compression = kCompressionRaw;
        int32_t code = kOk;
        if (!openLayerChannel(layer->channels[i], &view, &compression, &code)) {
            if (code != kOk) {
                return code;
            }
            continue;
        }
        if (compression == kCompressionRaw && !hasBytes(&view, plane)) {
            return kErrorDataRange;
        }
        if (compression == kCompressionRle && !hasBytes(&view, height * countSize)) {
            return kErrorDataRange;
        }
        if (compression == kCompressionZip || compression == kCompressionZipPredicted) {
            // Deflate packs at most about a thousand to one: fewer bytes cannot fill the plane.
            if (plane / kLargestDeflateRatio > view.size - view.position + 1) {
                return kErrorDataRange;
            }
        } else if (compression != kCompressionRaw && compression != kCompressionRle) {
            return kErrorCompression;
        }
    }
    allocator.release(layer->pixels);
    layer->pixels = newPixelBuffer(plane, width, height);
    if (layer->pixels == nullptr) {
        return kErrorAllocation;
    }
    ComposeChannels channels{};
    for (int32_t i = 0; i < layer->channelCount && layer->channels != nullptr; ++i) {
        PsdChannel* channel = layer->channels[i];
        PsdReadBuffer view{};
        int16_t compression = kCompressionRaw;
        int32_t openCode = kOk;
        if (!openLayerChannel(channel, &view, &compression, &openCode)) {
            if (openCode != kOk) {
                return openCode;
            }
            continue;
        }
        if (compression == kCompressionRaw) {
            if (!hasBytes(&view, plane) || plane > SIZE_MAX) {
                return kErrorDataRange;
            }
            if (!replaceWithCopy(&channel->plane, view.data + view.position, plane)) {
                return kErrorAllocation;
            }
        } else if (compression == kCompressionRle) {
            const int32_t code = unpackRows(&view, layer->header, plane, height, 1, &channel->plane);
            if (code != kOk) {
                return code;
            }
        } else if (compression == kCompressionZip || compression == kCompressionZipPredicted) {
            const int32_t code =
                inflatePlane(view.data + view.position, view.size - view.position, plane, &channel->plane);
            if (code != kOk) {
                return code;
            }
            if (compression == kCompressionZipPredicted) {
                undoPrediction(channel->plane, plane, width, height, layer->header->depth);
            }
        } else {
            return kErrorCompression;
        }
        channel->planeSize = plane;
        addComposeChannel(&channels, channel->id, channel->plane);
    }
    return compose(channels, colorMode, plane, step, width, height, flip, layer->pixels);
}

uint32_t* PsdCodec::getMergedPixels(const PsdImageData* imageData) {
    return imageData != nullptr ? imageData->pixels : nullptr;
}

uint32_t* PsdCodec::getLayerPixels(const PsdLayerRecord* layer) {
    return layer != nullptr ? layer->pixels : nullptr;
}

void PsdCodec::freeAndClear(void* bufferPointer) {
    if (bufferPointer == nullptr) {
        return;
    }
    void** pointer = static_cast<void**>(bufferPointer);
    allocator.release(*pointer);
    *pointer = nullptr;
}

}  // namespace brelo
