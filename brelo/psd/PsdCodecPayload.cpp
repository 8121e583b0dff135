#include <cstring>

#include "brelo/psd/PsdCodec.h"

namespace brelo {

namespace {

constexpr uint32_t kDescriptorVersion = 16;
constexpr uint64_t kPathRecordSize = 26;
constexpr uint64_t kVectorMaskHeader = 8;
// Lists inside lists are followed this deep; a file nesting further only loses the inner values.
constexpr int32_t kMaxValueNesting = 32;
constexpr uint32_t kAllLocked = 0x80000000U;

template <typename T>
T* newPayloadRecord() {
    return static_cast<T*>(PsdCodec::allocator.allocateZeroed(1, sizeof(T)));
}

void freeClassId(PsdClassId* classId) {
    if (classId != nullptr) {
        PsdCodec::allocator.release(classId->name);
        PsdCodec::allocator.release(classId->id);
    }
}

void releaseDescriptorValue(PsdDescriptorValue* value);

void freeValueNode(void* payload) {
    auto* value = static_cast<PsdDescriptorValue*>(payload);
    releaseDescriptorValue(value);
    PsdCodec::allocator.release(value);
}

void releaseDescriptorValue(PsdDescriptorValue* value) {
    if (value == nullptr) {
        return;
    }
    freeClassId(value->classId);
    PsdCodec::allocator.release(value->classId);
    freeClassId(value->enumerator);
    PsdCodec::allocator.release(value->enumerator);
    PsdCodec::allocator.release(value->bytes);
    PsdCodec::freeList(value->values);
    value->classId = nullptr;
    value->enumerator = nullptr;
    value->bytes = nullptr;
    value->values = nullptr;
}

void readIdentifier(PsdClassId* classId, PsdReadBuffer* buffer) {
    const uint32_t length = PsdCodec::readU32(buffer);
    const uint64_t count = length == 0 ? 4 : length;
    PsdCodec::allocator.release(classId->id);
    classId->id = PsdCodec::readBytes(buffer, count);
    classId->idLength = buffer->ok ? static_cast<uint32_t>(count) : 0;
}

void parseValue(PsdDescriptorValue* value, PsdReadBuffer* buffer, int32_t nesting);

void parseValueBody(PsdDescriptorValue* value, PsdReadBuffer* buffer, int32_t nesting) {
    using C = PsdCodec;
    const uint32_t type = value->type;
    if (type == C::key("Clss") || type == C::key("GlbC") || type == C::key("type")) {
        value->classId = newPayloadRecord<PsdClassId>();
        if (value->classId != nullptr) {
            C::parseClassId(value->classId, buffer);
        }
    } else if (type == C::key("Idnt") || type == C::key("indx") || type == C::key("long") || type == C::key("rele")) {
        value->integer = static_cast<int32_t>(C::readU32(buffer));
    } else if (type == C::key("TEXT") || type == C::key("name")) {
        value->bytes = C::readUnicodeString(buffer);
    } else if (type == C::key("UnFl")) {
        value->unit = C::readU32(buffer);
        value->number = C::readF32(buffer);
    } else if (type == C::key("UntF")) {
        value->unit = C::readU32(buffer);
        value->number = C::readF64(buffer);
    } else if (type == C::key("doub")) {
        value->number = C::readF64(buffer);
    } else if (type == C::key("bool")) {
        value->flag = C::readU8(buffer) != 0;
    } else if (type == C::key("comp")) {
        value->integer = static_cast<int64_t>(C::readU64(buffer));
    } else if (type == C::key("enum")) {
        value->classId = newPayloadRecord<PsdClassId>();
        value->enumerator = newPayloadRecord<PsdClassId>();
        if (value->classId != nullptr && value->enumerator != nullptr) {
            readIdentifier(value->classId, buffer);
            readIdentifier(value->enumerator, buffer);
        }
    } else if (type == C::key("alis") || type == C::key("tdta")) {
        value->byteLength = C::readLength32(buffer);
        value->bytes = C::readBytes(buffer, value->byteLength);
    } else if (type == C::key("VlLs") || type == C::key("obj ")) {
        const uint32_t count = C::readU32(buffer);
        if (nesting >= kMaxValueNesting) {
            return;
        }
        value->values = C::newList();
        if (value->values == nullptr) {
            return;
        }
        value->values->releasePayload = freeValueNode;
        // The stored count is believed only while the bytes of the block last.
        for (uint32_t i = 0; i < count && C::hasBytes(buffer, 4); ++i) {
            auto* element = newPayloadRecord<PsdDescriptorValue>();
            if (element == nullptr || !C::append(value->values, element)) {
                C::allocator.release(element);
                return;
            }
            parseValue(element, buffer, nesting + 1);
        }
    }
}

void parseValue(PsdDescriptorValue* value, PsdReadBuffer* buffer, int32_t nesting) {
    value->type = PsdCodec::readU32(buffer);
    parseValueBody(value, buffer, nesting);
}

void freePathRecord(void* record) {
    PsdCodec::allocator.release(record);
}

void freeGuide(void* guide) {
    PsdCodec::allocator.release(guide);
}

void freeSampler(void* sampler) {
    PsdCodec::allocator.release(sampler);
}

// Image resources whose whole payload is one versioned descriptor, for the parser and the release alike.
bool isDescriptorResource(int32_t id) {
    switch (id) {
        case 1065:
        case 1074:
        case 1075:
        case 1076:
        case 1078:
        case 1080:
        case 1082:
        case 1083:
        case 1088:
        case 3000:
            return true;
        default:
            return false;
    }
}

void releaseResourcePayload(PsdImageResource* resource) {
    if (isDescriptorResource(resource->id)) {
        PsdCodec::freeDescriptor(static_cast<PsdDescriptor*>(resource->payload));
        resource->payload = nullptr;
        return;
    }
    switch (resource->id) {
        case 1032: {
            auto* guides = static_cast<PsdGuides*>(resource->payload);
            if (guides != nullptr) {
                PsdCodec::freeList(guides->guides);
            }
            break;
        }
        case 1033:
        case 1036: {
            auto* thumbnail = static_cast<PsdThumbnail*>(resource->payload);
            if (thumbnail != nullptr) {
                PsdCodec::allocator.release(thumbnail->data);
            }
            break;
        }
        case 1038:
        case 1073: {
            auto* samplers = static_cast<PsdColorSamplers*>(resource->payload);
            if (samplers != nullptr) {
                PsdCodec::freeList(samplers->samplers);
            }
            break;
        }
        case 1050: {
            auto* slices = static_cast<PsdSlices*>(resource->payload);
            if (slices != nullptr) {
                PsdCodec::allocator.release(slices->groupName);
                PsdCodec::freeList(slices->slices);
                PsdCodec::freeDescriptor(slices->descriptor);
            }
            break;
        }
        default:
            break;
    }
    PsdCodec::allocator.release(resource->payload);
    PsdCodec::allocator.release(resource->payload2);
    resource->payload = nullptr;
    resource->payload2 = nullptr;
}

int32_t parseVersionedDescriptor(PsdDescriptor** out, PsdReadBuffer* buffer) {
    if (PsdCodec::readU32(buffer) != kDescriptorVersion) {
        return PsdCodec::kErrorDescriptorVersion;
    }
    *out = PsdCodec::newDescriptor();
    if (*out == nullptr) {
        return PsdCodec::kErrorNoDescriptor;
    }
    return PsdCodec::parseDescriptor(*out, buffer);
}

int32_t parseBlockDescriptor(PsdTaggedBlock* block, PsdReadBuffer* buffer) {
    PsdCodec::freeDescriptor(block->descriptor);
    block->descriptor = PsdCodec::newDescriptor();
    return PsdCodec::parseDescriptor(block->descriptor, buffer);
}

}  // namespace

PsdDescriptor* PsdCodec::newDescriptor() {
    auto* descriptor = newPayloadRecord<PsdDescriptor>();
    if (descriptor == nullptr) {
        return nullptr;
    }
    descriptor->items = newList();
    if (descriptor->items == nullptr) {
        allocator.release(descriptor);
        return nullptr;
    }
    descriptor->items->releasePayload = freeDescriptorItem;
    return descriptor;
}

void PsdCodec::parseClassId(PsdClassId* classId, PsdReadBuffer* buffer) {
    if (classId == nullptr || buffer == nullptr) {
        return;
    }
    allocator.release(classId->name);
    classId->name = readUnicodeString(buffer);
    readIdentifier(classId, buffer);
}

void PsdCodec::parseDescriptorValue(PsdDescriptorValue* value, PsdReadBuffer* buffer) {
    if (value == nullptr || buffer == nullptr) {
        return;
    }
    parseValue(value, buffer, 0);
}

int32_t PsdCodec::parseDescriptor(PsdDescriptor* descriptor, PsdReadBuffer* buffer) {
    static constexpr uint64_t kSmallestItem = 8;
    if (buffer == nullptr) {
        return kErrorNoBuffer;
    }
    if (descriptor == nullptr) {
        return kErrorNoDescriptor;
    }
    parseClassId(&descriptor->classId, buffer);
    const uint32_t count = readU32(buffer);
    for (uint32_t i = 0; i < count && hasBytes(buffer, kSmallestItem); ++i) {
        auto* item = newPayloadRecord<PsdDescriptorItem>();
        if (item == nullptr || !append(descriptor->items, item)) {
            allocator.release(item);
            break;
        }
        PsdClassId keyId{};
        readIdentifier(&keyId, buffer);
        item->key = keyId.id;
        item->keyLength = keyId.idLength;
        parseValue(&item->value, buffer, 0);
    }
    return kOk;
}

void PsdCodec::freeDescriptor(PsdDescriptor* descriptor) {
    if (descriptor == nullptr) {
        return;
    }
    freeClassId(&descriptor->classId);
    freeList(descriptor->items);
    allocator.release(descriptor);
}

void PsdCodec::freeDescriptorItem(void* pointer) {
    auto* item = static_cast<PsdDescriptorItem*>(pointer);
    if (item == nullptr) {
        return;
    }
    allocator.release(item->key);
    releaseDescriptorValue(&item->value);
    allocator.release(item);
}

int32_t PsdCodec::parsePathRecord(PsdPathRecord* record, PsdReadBuffer* buffer) {
    if (buffer == nullptr) {
        return kErrorNoBuffer;
    }
    if (record == nullptr) {
        return kErrorNoPath;
    }
    const uint64_t start = buffer->position;
    record->selector = static_cast<int16_t>(readU16(buffer));
    switch (record->selector) {
        case 0:
        case 3:
            record->knotCount = static_cast<int16_t>(readU16(buffer));
            break;
        case 8:
            record->fillRule = static_cast<int16_t>(readU16(buffer));
            break;
        case 1:
        case 2:
        case 4:
        case 5:
            for (double& point : record->points) {
                point = static_cast<int32_t>(readU32(buffer));
            }
            record->linked = record->selector == 1 || record->selector == 4;
            break;
        case 7:
            for (int32_t i = 0; i < 5; ++i) {
                record->points[i] = static_cast<int32_t>(readU32(buffer));
            }
            break;
        default:
            break;
    }
    seek(buffer, start + kPathRecordSize);
    return kOk;
}

int32_t PsdCodec::parseTaggedBlockPayload(PsdTaggedBlock* block, PsdReadBuffer* buffer) {
    if (buffer == nullptr) {
        return kErrorNoBuffer;
    }
    if (block == nullptr) {
        return kErrorNoLayer;
    }
    const uint32_t k = block->key;
    if (k == key("SoLd") || k == key("plLd")) {
        skip(buffer, 12);
        return parseBlockDescriptor(block, buffer);
    }
    if (k == key("TySh")) {
        readU16(buffer);
        for (double& number : block->numbers) {
            number = readF64(buffer);
        }
        readU16(buffer);
        readU32(buffer);
        return parseBlockDescriptor(block, buffer);
    }
    if (k == key("GdFl") || k == key("SoCo") || k == key("vstk")) {
        readU32(buffer);
        return parseBlockDescriptor(block, buffer);
    }
    if (k == key("clbl") || k == key("infx") || k == key("knko") || k == key("sn2P")) {
        block->flags = readU32(buffer) != 0 ? 1 : 0;
    } else if (k == key("fxrp")) {
        block->numbers[0] = readF64(buffer);
        block->numbers[1] = readF64(buffer);
    } else if (k == key("iOpa")) {
        block->values[0] = readU8(buffer);
    } else if (k == key("lclr")) {
        for (int32_t i = 0; i < 4; ++i) {
            block->words[i] = readU16(buffer);
        }
    } else if (k == key("lsct")) {
        block->values[0] = readU32(buffer);
        if (block->dataLength >= 12) {
            readU32(buffer);
            block->values[1] = readU32(buffer);
        }
        if (block->dataLength >= 16) {
            block->words[0] = static_cast<int32_t>(readU32(buffer));
        }
    } else if (k == key("lsdk") || k == key("lnsr") || k == key("lyid") || k == key("lyvr")) {
        block->values[0] = readU32(buffer);
    } else if (k == key("lspf")) {
        const uint32_t value = readU32(buffer);
        block->flags = value == kAllLocked ? 7 : value & 7;
    } else if (k == key("luni")) {
        allocator.release(block->text);
        block->text = readUnicodeString(buffer);
    } else if (k == key("mixr")) {
        for (int32_t& word : block->words) {
            word = static_cast<int16_t>(readU16(buffer));
        }
    } else if (k == key("shmd")) {
        static constexpr uint64_t kItemHeader = 16;
        const uint32_t count = readLength32(buffer);
        for (uint32_t i = 0; i < count && hasBytes(buffer, kItemHeader); ++i) {
            readU32(buffer);
            const uint32_t itemKey = readU32(buffer);
            readU32(buffer);
            const uint32_t length = readU32(buffer);
            const uint64_t dataStart = buffer->position;
            if (itemKey == key("cmls")) {
                PsdReadBuffer item{buffer->data + dataStart,
                                   hasBytes(buffer, length) ? length : buffer->size - dataStart, 0, true};
                readU32(&item);
                const int32_t code = parseBlockDescriptor(block, &item);
                if (code != kOk) {
                    return code;
                }
            }
            if (!hasBytes(buffer, length)) {
                break;
            }
            seek(buffer, dataStart + length);
        }
    } else if (k == key("vmsk") || k == key("vsms")) {
        readU32(buffer);
        block->flags = readU32(buffer);
        if (block->dataLength < kVectorMaskHeader) {
            return kOk;
        }
        const uint64_t count = (block->dataLength - kVectorMaskHeader) / kPathRecordSize;
        block->values[0] = static_cast<int64_t>(count);
        freeList(block->list);
        block->list = newList();
        if (block->list == nullptr) {
            return kOk;
        }
        block->list->releasePayload = freePathRecord;
        for (uint64_t i = 0; i < count && hasBytes(buffer, kPathRecordSize); ++i) {
            auto* record = newPayloadRecord<PsdPathRecord>();
            const int32_t code = parsePathRecord(record, buffer);
            if (code != kOk) {
                return code;
            }
            if (!append(block->list, record)) {
                allocator.release(record);
                break;
            }
        }
    } else if (k == key("vogk")) {
        skip(buffer, 8);
        return parseBlockDescriptor(block, buffer);
    } else if (k == key("vscg")) {
        block->values[0] = readU32(buffer);
        readU32(buffer);
        return parseBlockDescriptor(block, buffer);
    }
    return kOk;
}

int32_t PsdCodec::parseImageResourcePayload(PsdImageResource* resource, PsdReadBuffer* buffer) {
    static constexpr int32_t kGuideScale = 32;
    if (resource == nullptr) {
        return kErrorNoImageResources;
    }
    resource->releasePayload = releaseResourcePayload;
    if (isDescriptorResource(resource->id)) {
        PsdDescriptor* descriptor = nullptr;
        const int32_t code = parseVersionedDescriptor(&descriptor, buffer);
        resource->payload = descriptor;
        return code;
    }
    switch (resource->id) {
        case kResourceResolution: {
            auto* info = newPayloadRecord<PsdResolutionInfo>();
            if (info != nullptr) {
                info->horizontalResolution = readU32(buffer);
                info->horizontalUnit = readU16(buffer);
                info->widthUnit = readU16(buffer);
                info->verticalResolution = readU32(buffer);
                info->verticalUnit = readU16(buffer);
                info->heightUnit = readU16(buffer);
            }
            resource->payload = info;
            return kOk;
        }
        case 1032: {
            auto* guides = newPayloadRecord<PsdGuides>();
            resource->payload = guides;
            if (guides == nullptr || (guides->guides = newList()) == nullptr) {
                return kOk;
            }
            guides->guides->releasePayload = freeGuide;
            guides->version = readU32(buffer);
            skip(buffer, 8);
            const uint32_t count = readU32(buffer);
            for (uint32_t i = 0; i < count && hasBytes(buffer, 5); ++i) {
                auto* guide = newPayloadRecord<PsdGuide>();
                if (guide == nullptr || !append(guides->guides, guide)) {
                    allocator.release(guide);
                    break;
                }
                guide->position = static_cast<int32_t>(readU32(buffer)) / kGuideScale;
                guide->horizontal = readU8(buffer) != 0;
            }
            return kOk;
        }
        case 1033:
        case 1036: {
            auto* thumbnail = newPayloadRecord<PsdThumbnail>();
            resource->payload = thumbnail;
            if (thumbnail == nullptr) {
                return kOk;
            }
            thumbnail->format = readU32(buffer);
            thumbnail->width = readU32(buffer);
            thumbnail->height = readU32(buffer);
            thumbnail->rowBytes = readU32(buffer);
            thumbnail->totalSize = readU32(buffer);
            thumbnail->compressedSize = readU32(buffer);
            thumbnail->bitsPerPixel = readU16(buffer);
            thumbnail->planes = readU16(buffer);
            thumbnail->data = readBytes(buffer, thumbnail->compressedSize);
            return kOk;
        }
        case 1038:
        case 1073: {
            auto* samplers = newPayloadRecord<PsdColorSamplers>();
            resource->payload = samplers;
            if (samplers == nullptr || (samplers->samplers = newList()) == nullptr) {
                return kOk;
            }
            samplers->samplers->releasePayload = freeSampler;
            samplers->version = readU32(buffer);
            const uint32_t count = readLength32(buffer);
            for (uint32_t i = 0; i < count && hasBytes(buffer, 10); ++i) {
                auto* sampler = newPayloadRecord<PsdColorSampler>();
                if (sampler == nullptr || !append(samplers->samplers, sampler)) {
                    allocator.release(sampler);
                    break;
                }
                if (samplers->version == 3) {
                    skip(buffer, 4);
                }
                sampler->x = static_cast<int32_t>(readU32(buffer));
                sampler->y = static_cast<int32_t>(readU32(buffer));
                sampler->colorSpace = static_cast<int16_t>(readU16(buffer));
                if (samplers->version == 2) {
                    sampler->depth = static_cast<int16_t>(readU16(buffer));
                }
            }
            return kOk;
        }
        case 1050:
            return parseSlices(resource, buffer);
        default:
            return kOk;
    }
}

int32_t PsdCodec::parseSlices(PsdImageResource* resource, PsdReadBuffer* buffer) {
    static constexpr uint64_t kSmallestSlice = 4 * 3;
    if (resource == nullptr) {
        return kErrorNoSlices;
    }
    if (buffer == nullptr) {
        return kErrorNoBuffer;
    }
    auto* slices = newPayloadRecord<PsdSlices>();
    if (slices == nullptr) {
        return kErrorNoSlices;
    }
    resource->payload = slices;
    resource->releasePayload = releaseResourcePayload;
    slices->version = readU32(buffer);
    if (slices->version == 6) {
        slices->top = static_cast<int32_t>(readU32(buffer));
        slices->left = static_cast<int32_t>(readU32(buffer));
        slices->bottom = static_cast<int32_t>(readU32(buffer));
        slices->right = static_cast<int32_t>(readU32(buffer));
        slices->groupName = readUnicodeString(buffer);
        const uint32_t count = readLength32(buffer);
        slices->slices = newList();
        if (slices->slices == nullptr) {
            return kErrorNoSlices;
        }
        slices->slices->releasePayload = freeSlice;
        for (uint32_t i = 0; i < count && hasBytes(buffer, kSmallestSlice); ++i) {
            auto* slice = newPayloadRecord<PsdSlice>();
            if (slice == nullptr || !append(slices->slices, slice)) {
                allocator.release(slice);
                return kErrorNoSlices;
            }
            const int32_t code = parseSlice(slice, buffer);
            if (code != kOk) {
                return code;
            }
        }
        return kOk;
    }
    if (slices->version == 7 || slices->version == 8) {
        return parseVersionedDescriptor(&slices->descriptor, buffer);
    }
    return kErrorSlicesVersion;
}

int32_t PsdCodec::parseSlice(PsdSlice* slice, PsdReadBuffer* buffer) {
    if (buffer == nullptr) {
        return kErrorNoBuffer;
    }
    if (slice == nullptr) {
        return kErrorNoSlices;
    }
    slice->id = static_cast<int32_t>(readU32(buffer));
    slice->groupId = static_cast<int32_t>(readU32(buffer));
    slice->origin = static_cast<int32_t>(readU32(buffer));
    if (slice->origin == 1) {
        slice->layerId = static_cast<int32_t>(readU32(buffer));
    }
    slice->name = readUnicodeString(buffer);
    slice->type = static_cast<int32_t>(readU32(buffer));
    slice->top = static_cast<int32_t>(readU32(buffer));
    slice->left = static_cast<int32_t>(readU32(buffer));
    slice->bottom = static_cast<int32_t>(readU32(buffer));
    slice->right = static_cast<int32_t>(readU32(buffer));
    slice->url = readUnicodeString(buffer);
    slice->target = readUnicodeString(buffer);
    slice->message = readUnicodeString(buffer);
    slice->altTag = readUnicodeString(buffer);
    slice->cellTextIsHtml = readU8(buffer) != 0;
    slice->cellText = readUnicodeString(buffer);
    slice->horizontalAlignment = static_cast<int32_t>(readU32(buffer));
    slice->verticalAlignment = static_cast<int32_t>(readU32(buffer));
    uint8_t argb[4];
    for (uint8_t& byte : argb) {
        byte = readU8(buffer);
    }
    const uint8_t rgba[4] = {argb[1], argb[2], argb[3], argb[0]};
    std::memcpy(&slice->color, rgba, 4);
    return kOk;
}

void PsdCodec::freeSlice(void* pointer) {
    auto* slice = static_cast<PsdSlice*>(pointer);
    if (slice == nullptr) {
        return;
    }
    allocator.release(slice->name);
    allocator.release(slice->url);
    allocator.release(slice->target);
    allocator.release(slice->message);
    allocator.release(slice->altTag);
    allocator.release(slice->cellText);
    allocator.release(slice);
}

}  // namespace brelo
