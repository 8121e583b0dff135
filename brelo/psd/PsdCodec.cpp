#include "brelo/psd/PsdCodec.h"

#include <cstdlib>
#include <cstring>

namespace brelo {

const PsdAllocator PsdCodec::allocator = {std::malloc, std::calloc, std::realloc, std::free};

namespace {

template <typename T>
T* newZeroedRecord() {
    return static_cast<T*>(PsdCodec::allocator.allocateZeroed(1, sizeof(T)));
}

void releaseOwnedResourceData(PsdImageResource* resource) {
    PsdCodec::allocator.release(const_cast<uint8_t*>(resource->data));
    resource->data = nullptr;
}

uint64_t writeLength(const PsdWriteSink* sink, bool wide, uint64_t value) {
    return wide ? PsdCodec::writeU64(sink, value) : PsdCodec::writeU32(sink, static_cast<uint32_t>(value));
}

void storeCount(uint8_t* counts, uint64_t index, uint64_t value, bool fourByteCounts) {
    if (fourByteCounts) {
        PsdCodec::putU32(counts + index * 4, static_cast<uint32_t>(value));
    } else {
        PsdCodec::putU16(counts + index * 2, static_cast<uint16_t>(value));
    }
}

// Packs one row of count samples taken every step bytes; returns the packed size, or
// UINT64_MAX when the output would pass the end. A literal of two equal bytes may stand one
// byte past the end before the third equal byte folds it into a repeat, so that byte waits in
// a spill slot.
uint64_t packOneRow(const uint8_t* samples, int32_t count, int32_t step, uint8_t* output, uint64_t capacity) {
    uint64_t length = 0;
    uint64_t control = 0;  // position of the current packet's control byte
    int32_t c = 0;         // the current control as a signed value
    uint8_t spill = 0;
    auto at = [&](uint64_t index) -> uint8_t& { return index < capacity ? output[index] : spill; };
    auto put = [&](uint8_t value) {
        if (length > capacity) {
            return false;
        }
        at(length++) = value;
        return true;
    };
    auto startLiteral = [&](uint8_t value) {
        control = length;
        c = 0;
        return put(0) && put(value);
    };
    if (count <= 0) {
        return 0;
    }
    if (!startLiteral(samples[0])) {
        return UINT64_MAX;
    }
    for (int32_t i = 1; i < count; ++i) {
        const uint8_t b = samples[static_cast<int64_t>(i) * step];
        bool fits = true;
        if (c == 127 || c == -127) {
            fits = startLiteral(b);
        } else if (c >= 1) {
            if (at(length - 1) == b && at(length - 2) == b) {
                // The literal's last two bytes and b become a repeat of three.
                if (c == 1) {
                    length = control;
                } else {
                    at(control) = static_cast<uint8_t>(c - 2);
                    length -= 2;
                }
                control = length;
                c = -2;
                fits = put(0xFE) && put(b);
            } else {
                fits = put(b);
                at(control) = static_cast<uint8_t>(++c);
            }
        } else if (c == 0) {
            fits = put(b);
            at(control) = static_cast<uint8_t>(++c);
        } else if (at(length - 1) == b) {
            --c;
            at(control) = static_cast<uint8_t>(static_cast<int8_t>(c));
        } else {
            fits = startLiteral(b);
        }
        if (!fits) {
            return UINT64_MAX;
        }
    }
    return length > capacity ? UINT64_MAX : length;
}

}  // namespace

PsdList* PsdCodec::newList() {
    return static_cast<PsdList*>(std::calloc(1, sizeof(PsdList)));
}

void PsdCodec::appendNode(PsdList* list, PsdListNode* node) {
    if (list == nullptr || node == nullptr) {
        return;
    }
    node->next = nullptr;
    node->previous = list->last;
    if (list->last != nullptr) {
        list->last->next = node;
    } else {
        list->first = node;
    }
    list->last = node;
    ++list->count;
}

void PsdCodec::insertNodeAtFront(PsdList* list, PsdListNode* node) {
    if (list == nullptr || node == nullptr) {
        return;
    }
    node->previous = nullptr;
    node->next = list->first;
    if (list->first != nullptr) {
        list->first->previous = node;
    } else {
        list->last = node;
    }
    list->first = node;
    ++list->count;
}

PsdListNode* PsdCodec::newNode(void* payload) {
    auto* node = static_cast<PsdListNode*>(std::calloc(1, sizeof(PsdListNode)));
    if (node != nullptr) {
        node->payload = payload;
    }
    return node;
}

bool PsdCodec::append(PsdList* list, void* payload) {
    PsdListNode* node = newNode(payload);
    if (node == nullptr || list == nullptr) {
        std::free(node);
        return false;
    }
    appendNode(list, node);
    return true;
}

void PsdCodec::freeList(PsdList* list) {
    if (list == nullptr) {
        return;
    }
    PsdListNode* node = list->first;
    while (node != nullptr) {
        PsdListNode* next = node->next;
        if (list->releasePayload != nullptr) {
            list->releasePayload(node->payload);
        }
        std::free(node);
        node = next;
    }
    std::free(list);
}

PsdDocument* PsdCodec::newDocument() {
    auto* document = newZeroedRecord<PsdDocument>();
    if (document == nullptr) {
        return nullptr;
    }
    document->header = newZeroedRecord<PsdHeader>();
    document->imageResources = newZeroedRecord<PsdImageResources>();
    document->layerAndMask = newZeroedRecord<PsdLayerAndMaskInfo>();
    document->imageData = newZeroedRecord<PsdImageData>();
    bool complete = document->header != nullptr && document->imageResources != nullptr &&
                    document->layerAndMask != nullptr && document->imageData != nullptr;
    if (complete) {
        document->imageResources->header = document->header;
        document->imageResources->resources = newList();
        document->layerAndMask->header = document->header;
        document->layerAndMask->layers = newList();
        document->layerAndMask->globalBlocks = newList();
        document->imageData->header = document->header;
        document->imageData->document = document;
        document->imageData->planes = newChannel(document->header, nullptr);
        complete = document->imageResources->resources != nullptr && document->layerAndMask->layers != nullptr &&
                   document->layerAndMask->globalBlocks != nullptr && document->imageData->planes != nullptr;
        if (complete) {
            document->imageResources->resources->releasePayload = freeImageResource;
            document->layerAndMask->layers->releasePayload = freeLayerRecord;
            document->layerAndMask->globalBlocks->releasePayload = freeTaggedBlock;
        }
    }
    if (!complete) {
        freeDocument(document);
        return nullptr;
    }
    return document;
}

void PsdCodec::freeDocument(PsdDocument* document) {
    if (document == nullptr) {
        return;
    }
    if (document->header != nullptr) {
        allocator.release(document->header->colorModeData);
        allocator.release(document->header);
    }
    if (document->imageResources != nullptr) {
        freeList(document->imageResources->resources);
        allocator.release(document->imageResources);
    }
    if (document->layerAndMask != nullptr) {
        freeList(document->layerAndMask->layers);
        freeList(document->layerAndMask->globalBlocks);
        allocator.release(document->layerAndMask);
    }
    if (document->imageData != nullptr) {
        if (document->imageData->planes != nullptr) {
            allocator.release(document->imageData->planes->plane);
            allocator.release(document->imageData->planes);
        }
        allocator.release(document->imageData->pixels);
        allocator.release(document->imageData);
    }
    allocator.release(document);
}

PsdLayerRecord* PsdCodec::newLayerRecord(PsdHeader* header) {
    auto* record = newZeroedRecord<PsdLayerRecord>();
    if (record == nullptr) {
        return nullptr;
    }
    record->header = header;
    record->blend = newZeroedRecord<PsdBlendInfo>();
    record->mask = newZeroedRecord<PsdLayerMask>();
    record->taggedBlocks = newList();
    if (record->blend == nullptr || record->mask == nullptr || record->taggedBlocks == nullptr) {
        freeLayerRecord(record);
        return nullptr;
    }
    record->taggedBlocks->releasePayload = freeTaggedBlock;
    return record;
}

void PsdCodec::freeLayerRecord(void* pointer) {
    auto* record = static_cast<PsdLayerRecord*>(pointer);
    if (record == nullptr) {
        return;
    }
    allocator.release(record->pixels);
    allocator.release(record->channelRanges);
    if (record->channels != nullptr) {
        for (int32_t i = 0; i < record->channelCount; ++i) {
            if (record->channels[i] != nullptr) {
                allocator.release(record->channels[i]->plane);
                allocator.release(record->channels[i]);
            }
        }
        allocator.release(record->channels);
    }
    allocator.release(record->name);
    freeList(record->taggedBlocks);
    allocator.release(record->blend);
    allocator.release(record->mask);
    allocator.release(record);
}

PsdChannel* PsdCodec::newChannel(PsdHeader* header, PsdLayerRecord* layer) {
    auto* channel = newZeroedRecord<PsdChannel>();
    if (channel != nullptr) {
        channel->header = header;
        channel->layer = layer;
    }
    return channel;
}

PsdImageResource* PsdCodec::newImageResource() {
    return newZeroedRecord<PsdImageResource>();
}

PsdTaggedBlock* PsdCodec::newTaggedBlock() {
    return newZeroedRecord<PsdTaggedBlock>();
}

void PsdCodec::freeImageResource(void* pointer) {
    auto* resource = static_cast<PsdImageResource*>(pointer);
    if (resource == nullptr) {
        return;
    }
    if (resource->releaseHook != nullptr) {
        resource->releaseHook(resource);
    }
    allocator.release(resource->name);
    if (resource->releasePayload != nullptr) {
        resource->releasePayload(resource);
    }
    allocator.release(resource);
}

void PsdCodec::freeTaggedBlock(void* pointer) {
    auto* block = static_cast<PsdTaggedBlock*>(pointer);
    if (block == nullptr) {
        return;
    }
    if (block->releaseHook != nullptr) {
        block->releaseHook(block);
    }
    freeDescriptor(block->descriptor);
    allocator.release(block->text);
    freeList(block->list);
    allocator.release(block);
}

bool PsdCodec::isPsb(const PsdHeader* header) {
    return header != nullptr && header->version > 1;
}

bool PsdCodec::isLongLengthKey(uint32_t blockKey) {
    static constexpr uint32_t kLongKeys[] = {key("Alph"), key("FEid"), key("FMsk"), key("FXid"), key("Ink2"),
                                             key("LMsk"), key("Layr"), key("Lr16"), key("Lr32"), key("Mt16"),
                                             key("Mt32"), key("Mtrn"), key("PxSD")};
    for (uint32_t longKey : kLongKeys) {
        if (longKey == blockKey) {
            return true;
        }
    }
    return false;
}

uint32_t PsdCodec::setResolutionInfoResource(PsdImageResource* resource, const PsdResolutionInfo& info) {
    static constexpr uint32_t kDataLength = 16;
    if (resource == nullptr) {
        return 0;
    }
    auto* data = static_cast<uint8_t*>(allocator.allocateZeroed(1, kDataLength));
    if (data == nullptr) {
        return 0;
    }
    putU32(data, info.horizontalResolution);
    putU16(data + 4, info.horizontalUnit);
    putU16(data + 6, info.widthUnit);
    putU32(data + 8, info.verticalResolution);
    putU16(data + 12, info.verticalUnit);
    putU16(data + 14, info.heightUnit);
    resource->id = kResourceResolution;
    resource->dataLength = kDataLength;
    resource->data = data;
    resource->releaseHook = releaseOwnedResourceData;
    return kDataLength + 12;
}

uint32_t PsdCodec::setIccProfileResource(PsdImageResource* resource, uint32_t length, const uint8_t* bytes) {
    if (resource == nullptr) {
        return 0;
    }
    const uint64_t padded = (static_cast<uint64_t>(length) + 1) & ~uint64_t{1};
    auto* data = static_cast<uint8_t*>(allocator.allocateZeroed(1, padded == 0 ? 1 : padded));
    if (data == nullptr) {
        return 0;
    }
    if (bytes != nullptr && length > 0) {
        std::memcpy(data, bytes, length);
    }
    resource->id = kResourceIccProfile;
    resource->dataLength = length;
    resource->data = data;
    resource->releaseHook = releaseOwnedResourceData;
    return static_cast<uint32_t>(padded + 12);
}

void PsdCodec::putU16(uint8_t* buffer, uint16_t value) {
    if (buffer != nullptr) {
        buffer[0] = static_cast<uint8_t>(value >> 8);
        buffer[1] = static_cast<uint8_t>(value);
    }
}

void PsdCodec::putU32(uint8_t* buffer, uint32_t value) {
    if (buffer != nullptr) {
        buffer[0] = static_cast<uint8_t>(value >> 24);
        buffer[1] = static_cast<uint8_t>(value >> 16);
        buffer[2] = static_cast<uint8_t>(value >> 8);
        buffer[3] = static_cast<uint8_t>(value);
    }
}

uint64_t PsdCodec::writeBytes(const PsdWriteSink* sink, const void* bytes, uint64_t length) {
    if (sink == nullptr || sink->write == nullptr || bytes == nullptr || length == 0) {
        return 0;
    }
    return sink->write(bytes, static_cast<size_t>(length), sink->context);
}

uint64_t PsdCodec::writeU8(const PsdWriteSink* sink, uint8_t value) {
    return writeBytes(sink, &value, 1);
}

uint64_t PsdCodec::writeU16(const PsdWriteSink* sink, uint16_t value) {
    uint8_t bytes[2];
    putU16(bytes, value);
    return writeBytes(sink, bytes, 2);
}

uint64_t PsdCodec::writeU32(const PsdWriteSink* sink, uint32_t value) {
    uint8_t bytes[4];
    putU32(bytes, value);
    return writeBytes(sink, bytes, 4);
}

uint64_t PsdCodec::writeU64(const PsdWriteSink* sink, uint64_t value) {
    uint8_t bytes[8];
    putU32(bytes, static_cast<uint32_t>(value >> 32));
    putU32(bytes + 4, static_cast<uint32_t>(value));
    return writeBytes(sink, bytes, 8);
}

uint64_t PsdCodec::writeRepeatedByte(const PsdWriteSink* sink, uint8_t value, uint64_t count) {
    uint64_t total = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t written = writeU8(sink, value);
        if (written == 0) {
            break;
        }
        total += written;
    }
    return total;
}

uint64_t PsdCodec::writeHeader(const PsdWriteSink* sink, const PsdHeader* header) {
    static constexpr uint64_t kReservedBytes = 6;
    if (sink == nullptr || header == nullptr) {
        return 0;
    }
    uint64_t total = writeU32(sink, header->signature);
    total += writeU16(sink, header->version);
    total += writeRepeatedByte(sink, 0, kReservedBytes);
    total += writeU16(sink, header->channelCount);
    total += writeU32(sink, header->height);
    total += writeU32(sink, header->width);
    total += writeU16(sink, header->depth);
    total += writeU16(sink, static_cast<uint16_t>(header->colorMode));
    total += writeU32(sink, header->colorModeDataLength);
    if (header->colorModeData != nullptr) {
        total += writeBytes(sink, header->colorModeData, header->colorModeDataLength);
    }
    return total;
}

uint64_t PsdCodec::writeImageResources(const PsdWriteSink* sink, const PsdImageResources* resources) {
    if (sink == nullptr || resources == nullptr) {
        return 0;
    }
    uint64_t total = writeU32(sink, static_cast<uint32_t>(resources->totalLength));
    if (resources->totalLength == 0 || resources->resources == nullptr) {
        return total;
    }
    for (PsdListNode* node = resources->resources->first; node != nullptr; node = node->next) {
        const auto* resource = static_cast<const PsdImageResource*>(node->payload);
        if (resource == nullptr) {
            continue;
        }
        total += writeU32(sink, kResourceSignature);
        total += writeU16(sink, static_cast<uint16_t>(resource->id));
        // The writer's names are always empty: a zero length byte and its padding byte.
        total += writeU16(sink, 0);
        total += writeU32(sink, resource->dataLength);
        total += writeBytes(sink, resource->data, resource->dataLength);
        if ((resource->dataLength & 1) != 0) {
            total += writeU8(sink, 0);
        }
    }
    return total;
}

uint64_t PsdCodec::writeLayerAndMaskLength(const PsdWriteSink* sink, const PsdLayerAndMaskInfo* info) {
    if (sink == nullptr || info == nullptr) {
        return 0;
    }
    return writeLength(sink, isPsb(info->header), info->sectionLength);
}

uint64_t PsdCodec::writeLayerInfoLength(const PsdWriteSink* sink, const PsdLayerAndMaskInfo* info) {
    if (sink == nullptr || info == nullptr) {
        return 0;
    }
    uint64_t total = writeLength(sink, isPsb(info->header), info->layerInfoLength);
    if (info->layerInfoLength != 0) {
        const int32_t count = info->layers != nullptr ? info->layers->count : 0;
        total += writeU16(sink, static_cast<uint16_t>(info->mergedAlphaFlag ? -count : count));
    }
    return total;
}

uint64_t PsdCodec::writeLayerRecords(const PsdWriteSink* sink, const PsdList* layers) {
    static constexpr size_t kMaxNameLength = 255;
    if (sink == nullptr || layers == nullptr) {
        return 0;
    }
    uint64_t total = 0;
    for (PsdListNode* node = layers->first; node != nullptr; node = node->next) {
        const auto* record = static_cast<const PsdLayerRecord*>(node->payload);
        if (record == nullptr) {
            continue;
        }
        const bool wide = isPsb(record->header);
        total += writeU32(sink, static_cast<uint32_t>(record->top));
        total += writeU32(sink, static_cast<uint32_t>(record->left));
        total += writeU32(sink, static_cast<uint32_t>(record->bottom));
        total += writeU32(sink, static_cast<uint32_t>(record->right));
        total += writeU16(sink, static_cast<uint16_t>(record->channelCount));
        for (int32_t i = 0; i < record->channelCount && record->channels != nullptr; ++i) {
            const PsdChannel* channel = record->channels[i];
            total += writeU16(sink, static_cast<uint16_t>(channel != nullptr ? channel->id : 0));
            total += writeLength(sink, wide, channel != nullptr ? channel->dataLength : 0);
        }
        const PsdBlendInfo empty{};
        const PsdBlendInfo* blend = record->blend != nullptr ? record->blend : &empty;
        total += writeU32(sink, kResourceSignature);
        total += writeU32(sink, blend->blendKey);
        total += writeU8(sink, blend->opacity);
        total += writeU8(sink, blend->clipping);
        total += writeU8(sink, blend->flags);
        total += writeU8(sink, 0);
        total += writeU32(sink, record->extraDataLength);
        total += writeLayerMask(sink, record->mask);
        total += writeBlendingRanges(sink, record);
        const size_t nameLength =
            record->name != nullptr ? strnlen(reinterpret_cast<const char*>(record->name), kMaxNameLength) : 0;
        uint8_t name[kMaxNameLength + 4] = {};
        name[0] = static_cast<uint8_t>(nameLength);
        if (nameLength > 0) {
            std::memcpy(name + 1, record->name, nameLength);
        }
        total += writeBytes(sink, name, (nameLength + 4) / 4 * 4);
        total += writeTaggedBlocks(sink, wide, record->taggedBlocks);
    }
    return total;
}

uint64_t PsdCodec::writeLayerMask(const PsdWriteSink* sink, const PsdLayerMask* mask) {
    static constexpr uint32_t kShortMaskSize = 20;
    static constexpr uint32_t kRealMaskSize = 35;
    static constexpr uint8_t kParametersFollow = 0x10;
    if (sink == nullptr || mask == nullptr) {
        return 0;
    }
    uint64_t total = writeU32(sink, mask->size);
    if (mask->size < kShortMaskSize) {
        return total;
    }
    total += writeU32(sink, static_cast<uint32_t>(mask->top));
    total += writeU32(sink, static_cast<uint32_t>(mask->left));
    total += writeU32(sink, static_cast<uint32_t>(mask->bottom));
    total += writeU32(sink, static_cast<uint32_t>(mask->right));
    total += writeU8(sink, mask->defaultColor);
    total += writeU8(sink, mask->flags);
    if (mask->size == kShortMaskSize) {
        total += writeU16(sink, 0);
    } else if (mask->size > kRealMaskSize) {
        total += writeU8(sink, mask->realFlags);
        total += writeU8(sink, mask->realUserMaskBackground);
        total += writeU32(sink, static_cast<uint32_t>(mask->realTop));
        total += writeU32(sink, static_cast<uint32_t>(mask->realLeft));
        total += writeU32(sink, static_cast<uint32_t>(mask->realBottom));
        total += writeU32(sink, static_cast<uint32_t>(mask->realRight));
    }
    if ((mask->flags & kParametersFollow) != 0) {
        total += writeU8(sink, mask->parameterFlags);
        if ((mask->parameterFlags & 1) != 0) {
            total += writeU8(sink, mask->userMaskDensity);
        }
        if ((mask->parameterFlags & 2) != 0) {
            uint64_t bits;
            std::memcpy(&bits, &mask->userMaskFeather, 8);
            total += writeU64(sink, bits);
        }
        if ((mask->parameterFlags & 4) != 0) {
            total += writeU8(sink, mask->vectorMaskDensity);
        }
        if ((mask->parameterFlags & 8) != 0) {
            uint64_t bits;
            std::memcpy(&bits, &mask->vectorMaskFeather, 8);
            total += writeU64(sink, bits);
        }
    }
    return total;
}

uint64_t PsdCodec::writeBlendingRanges(const PsdWriteSink* sink, const PsdLayerRecord* record) {
    if (sink == nullptr || record == nullptr) {
        return 0;
    }
    uint64_t total = writeU32(sink, record->blendingRangesLength);
    total += writeBytes(sink, record->compositeRange, sizeof(record->compositeRange));
    for (int32_t i = 0; i < record->channelRangeCount && record->channelRanges != nullptr; ++i) {
        total += writeBytes(sink, record->channelRanges[i], 8);
    }
    return total;
}

uint64_t PsdCodec::writeGlobalLayerMaskInfo(const PsdWriteSink* sink, const PsdLayerAndMaskInfo* info) {
    if (sink == nullptr || info == nullptr) {
        return 0;
    }
    uint8_t fields[13];
    putU16(fields, info->overlayColorSpace);
    for (int32_t i = 0; i < 4; ++i) {
        putU16(fields + 2 + i * 2, info->colorComponents[i]);
    }
    putU16(fields + 10, info->globalMaskOpacity);
    fields[12] = info->globalMaskKind;
    uint64_t total = writeU32(sink, info->globalMaskLength);
    const uint64_t fitting = info->globalMaskLength < sizeof(fields) ? info->globalMaskLength : sizeof(fields);
    total += writeBytes(sink, fields, fitting);
    total += writeRepeatedByte(sink, 0, info->globalMaskLength - fitting);
    return total;
}

uint64_t PsdCodec::writeTaggedBlocks(const PsdWriteSink* sink, bool psb, const PsdList* blocks) {
    if (sink == nullptr || blocks == nullptr) {
        return 0;
    }
    uint64_t total = 0;
    for (PsdListNode* node = blocks->first; node != nullptr; node = node->next) {
        const auto* block = static_cast<const PsdTaggedBlock*>(node->payload);
        if (block == nullptr) {
            continue;
        }
        total += writeU32(sink, kResourceSignature);
        total += writeU32(sink, block->key);
        total += writeLength(sink, psb && isLongLengthKey(block->key), block->dataLength);
        total += writeBytes(sink, block->data, block->dataLength);
    }
    return total;
}

uint64_t PsdCodec::writeImageData(const PsdWriteSink* sink, const PsdImageData* imageData) {
    if (sink == nullptr || imageData == nullptr) {
        return 0;
    }
    uint64_t total = writeU16(sink, static_cast<uint16_t>(imageData->compression));
    total += writeBytes(sink, imageData->encoded.data, imageData->encoded.size);
    return total;
}

uint64_t PsdCodec::packRows(int32_t stride, const PsdRect& rectangle, const uint8_t* pixels, int32_t byteIndex,
                            uint8_t* counts, uint8_t* output, uint64_t capacity, bool fourByteCounts) {
    if (pixels == nullptr || output == nullptr || capacity < 2 || byteIndex < 0 || byteIndex > 3) {
        return 0;
    }
    const int32_t width = rectangle.right - rectangle.left;
    uint64_t total = 0;
    for (int32_t y = rectangle.top; y < rectangle.bottom; ++y) {
        const uint8_t* row = pixels + (static_cast<int64_t>(y) * stride + rectangle.left) * 4 + byteIndex;
        const uint64_t packed = packOneRow(row, width, 4, output + total, capacity - total);
        if (packed == UINT64_MAX) {
            return 0;
        }
        if (counts != nullptr) {
            storeCount(counts, static_cast<uint64_t>(y - rectangle.top), packed, fourByteCounts);
        }
        total += packed;
    }
    return total;
}

uint64_t PsdCodec::packConstantRows(int32_t width, int32_t rows, uint8_t value, uint8_t* counts, uint8_t* output,
                                    uint64_t capacity, bool fourByteCounts) {
    static constexpr int32_t kLongestRun = 128;
    if (output == nullptr || width <= 0 || rows <= 0) {
        return 0;
    }
    const uint64_t rowBytes = 2 * static_cast<uint64_t>((width + kLongestRun - 1) / kLongestRun);
    const uint64_t total = rowBytes * static_cast<uint64_t>(rows);
    if (capacity < total) {
        return 0;
    }
    uint64_t length = 0;
    for (int32_t remaining = width; remaining > 0; remaining -= kLongestRun) {
        const int32_t run = remaining < kLongestRun ? remaining : kLongestRun;
        output[length++] = static_cast<uint8_t>(1 - run);
        output[length++] = value;
    }
    for (int32_t row = 0; row < rows; ++row) {
        if (row > 0) {
            std::memcpy(output + row * rowBytes, output, rowBytes);
        }
        if (counts != nullptr) {
            storeCount(counts, static_cast<uint64_t>(row), rowBytes, fourByteCounts);
        }
    }
    return total;
}

}  // namespace brelo
