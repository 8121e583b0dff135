#pragma once

#include <cstddef>
#include <cstdint>

namespace brelo {

// The layered-image document layout in plain records, read and written without the framework:
// result codes instead of exceptions, explicit creation and release of every record, and one
// allocator table for every buffer the codec hands out.

struct PsdAllocator {
    void* (*allocate)(size_t size);
    void* (*allocateZeroed)(size_t count, size_t size);
    void* (*reallocate)(void* block, size_t size);
    void (*release)(void* block);
};

struct PsdListNode {
    PsdListNode* previous;
    PsdListNode* next;
    void* payload;
};

struct PsdList {
    PsdListNode* first;
    PsdListNode* last;
    int32_t count;
    void (*releasePayload)(void* payload);
};

// A view of the input; the bytes belong to the caller.
struct PsdReadBuffer {
    const uint8_t* data;
    uint64_t size;
    uint64_t position;
    bool ok;
};

struct PsdWriteSink {
    void* context;
    size_t (*write)(const void* bytes, size_t length, void* context);
};

struct PsdHeader {
    uint32_t signature;
    uint16_t version;
    uint16_t channelCount;
    uint32_t height;
    uint32_t width;
    uint16_t depth;
    int32_t colorMode;
    uint32_t colorModeDataLength;
    uint8_t* colorModeData;
};

struct PsdImageResource {
    uint8_t* name;
    int32_t id;
    uint32_t dataLength;
    const uint8_t* data;
    void (*releaseHook)(PsdImageResource* resource);
    void* payload;
    void* payload2;
    // Set by the payload parser that filled payload and payload2.
    void (*releasePayload)(PsdImageResource* resource);
};

struct PsdImageResources {
    PsdHeader* header;
    uint64_t totalLength;
    PsdList* resources;
};

struct PsdBlendInfo {
    uint32_t blendKey;
    uint8_t opacity;
    uint8_t clipping;
    uint8_t flags;
};

struct PsdLayerMask {
    uint32_t size;
    int32_t top, left, bottom, right;
    uint8_t defaultColor;
    uint8_t flags;
    uint8_t parameterFlags;
    uint8_t userMaskDensity;
    double userMaskFeather;
    uint8_t vectorMaskDensity;
    double vectorMaskFeather;
    uint8_t realFlags;
    uint8_t realUserMaskBackground;
    int32_t realTop, realLeft, realBottom, realRight;
};

struct PsdDescriptor;

// The parsed payload of a tagged block; which fields a key fills is listed with its parser.
struct PsdTaggedBlock {
    uint32_t key;
    uint64_t dataLength;
    const uint8_t* data;
    void (*releaseHook)(PsdTaggedBlock* block);
    double numbers[6];
    int64_t values[2];
    int32_t words[12];
    uint32_t flags;
    PsdDescriptor* descriptor;
    uint8_t* text;
    PsdList* list;
};

struct PsdLayerRecord;

struct PsdChannel {
    PsdHeader* header;
    PsdLayerRecord* layer;
    int32_t id;
    uint64_t dataLength;
    uint64_t planeSize;
    const uint8_t* rawData;
    uint8_t* plane;
    // How many of the dataLength bytes at rawData the input really holds.
    uint64_t availableLength;
};

struct PsdLayerRecord {
    PsdHeader* header;
    int32_t top, left, bottom, right;
    int16_t channelCount;
    PsdChannel** channels;
    PsdBlendInfo* blend;
    uint32_t extraDataLength;
    PsdLayerMask* mask;
    uint32_t blendingRangesLength;
    uint8_t compositeRange[8];
    int32_t channelRangeCount;
    uint8_t (*channelRanges)[8];
    uint8_t* name;
    PsdList* taggedBlocks;
    uint32_t* pixels;
};

struct PsdLayerAndMaskInfo {
    PsdHeader* header;
    uint64_t sectionLength;
    uint64_t layerInfoLength;
    PsdList* layers;
    bool mergedAlphaFlag;
    uint32_t globalMaskLength;
    uint16_t overlayColorSpace;
    uint16_t colorComponents[4];
    uint16_t globalMaskOpacity;
    uint8_t globalMaskKind;
    PsdList* globalBlocks;
};

struct PsdDocument;

struct PsdImageData {
    PsdHeader* header;
    // The document the merged image belongs to, whose layer count and resources say which
    // channel is transparency; null for a record made alone.
    const PsdDocument* document;
    PsdChannel* planes;
    PsdReadBuffer encoded;
    int16_t compression;
    uint32_t* pixels;
};

struct PsdDocument {
    PsdHeader* header;
    PsdImageResources* imageResources;
    PsdImageData* imageData;
    PsdLayerAndMaskInfo* layerAndMask;
};

// Descriptor: a class and a list of keyed values.
struct PsdClassId {
    uint8_t* name;
    uint8_t* id;
    uint32_t idLength;
};

struct PsdDescriptorValue {
    uint32_t type;
    int64_t integer;
    double number;
    uint32_t unit;
    bool flag;
    PsdClassId* classId;
    PsdClassId* enumerator;
    uint8_t* bytes;
    uint32_t byteLength;
    PsdList* values;
};

struct PsdDescriptorItem {
    uint8_t* key;
    uint32_t keyLength;
    PsdDescriptorValue value;
};

struct PsdDescriptor {
    PsdClassId classId;
    PsdList* items;
};

// One 26-byte vector path record; coordinates are the raw fixed-point integers.
struct PsdPathRecord {
    int32_t selector;
    int32_t knotCount;
    int32_t fillRule;
    bool linked;
    double points[6];
};

struct PsdResolutionInfo {
    uint32_t horizontalResolution;
    uint16_t horizontalUnit;
    uint16_t widthUnit;
    uint32_t verticalResolution;
    uint16_t verticalUnit;
    uint16_t heightUnit;
};

struct PsdGuide {
    int32_t position;
    bool horizontal;
};

struct PsdGuides {
    uint32_t version;
    PsdList* guides;
};

struct PsdThumbnail {
    uint32_t format, width, height, rowBytes, totalSize, compressedSize;
    uint16_t bitsPerPixel, planes;
    uint8_t* data;
};

struct PsdColorSampler {
    int32_t x, y;
    int16_t colorSpace;
    int16_t depth;
};

struct PsdColorSamplers {
    uint32_t version;
    PsdList* samplers;
};

struct PsdSlice {
    int32_t id, groupId, origin, layerId;
    uint8_t* name;
    int32_t type;
    int32_t top, left, bottom, right;
    uint8_t* url;
    uint8_t* target;
    uint8_t* message;
    uint8_t* altTag;
    bool cellTextIsHtml;
    uint8_t* cellText;
    int32_t horizontalAlignment, verticalAlignment;
    uint32_t color;
};

struct PsdSlices {
    uint32_t version;
    int32_t top, left, bottom, right;
    uint8_t* groupName;
    PsdList* slices;
    PsdDescriptor* descriptor;
};

struct PsdRect {
    int32_t top, left, bottom, right;
};

class PsdCodec {
public:
    static constexpr uint32_t kSignature = 0x38425053;          // "8BPS"
    static constexpr uint32_t kResourceSignature = 0x3842494D;  // "8BIM"
    static constexpr uint32_t kLongSignature = 0x38423634;      // "8B64"
    static constexpr int32_t kMaxChannels = 56;
    static constexpr uint32_t kMaxPsdSize = 30000;
    static constexpr uint32_t kMaxPsbSize = 300000;
    static constexpr int32_t kMaxColorMode = 15;

    static constexpr int32_t kColorModeBitmap = 0;
    static constexpr int32_t kColorModeGray = 1;
    static constexpr int32_t kColorModeIndexed = 2;
    static constexpr int32_t kColorModeRgb = 3;
    static constexpr int32_t kColorModeCmyk = 4;

    static constexpr int16_t kCompressionRaw = 0;
    static constexpr int16_t kCompressionRle = 1;
    static constexpr int16_t kCompressionZip = 2;
    static constexpr int16_t kCompressionZipPredicted = 3;

    static constexpr int32_t kResourceResolution = 1005;
    static constexpr int32_t kResourceLayerState = 1024;
    static constexpr int32_t kResourceIccProfile = 1039;
    static constexpr int32_t kPaletteSize = 768;

    static constexpr int32_t kChannelTransparency = -1;
    static constexpr int32_t kChannelUserMask = -2;
    static constexpr int32_t kChannelRealUserMask = -3;

    static constexpr int32_t kSectionOpenFolder = 1;
    static constexpr int32_t kSectionClosedFolder = 2;
    static constexpr int32_t kSectionDivider = 3;

    // Result codes of the reader; 0 is success.
    static constexpr int32_t kOk = 0;
    static constexpr int32_t kErrorNoBuffer = 1;
    static constexpr int32_t kErrorNoDocument = 2;
    static constexpr int32_t kErrorNoHeader = 3;
    static constexpr int32_t kErrorNoDescriptor = 4;
    static constexpr int32_t kErrorNoSlices = 5;
    static constexpr int32_t kErrorNoImageResources = 6;
    static constexpr int32_t kErrorNoBlendInfo = 8;
    static constexpr int32_t kErrorNoMask = 9;
    static constexpr int32_t kErrorNoPath = 11;
    static constexpr int32_t kErrorNothingToDecode = 12;
    static constexpr int32_t kErrorNoLayer = 14;
    static constexpr int32_t kErrorNoImageData = 15;
    static constexpr int32_t kErrorSignature = 100;
    static constexpr int32_t kErrorVersion = 101;
    static constexpr int32_t kErrorChannelCount = 102;
    static constexpr int32_t kErrorSize = 103;
    static constexpr int32_t kErrorDepth = 104;
    static constexpr int32_t kErrorColorMode = 105;
    static constexpr int32_t kErrorResourceSignature = 106;
    static constexpr int32_t kErrorBlockSignature = 107;
    static constexpr int32_t kErrorCompression = 200;
    static constexpr int32_t kErrorUndecodableColorMode = 201;
    static constexpr int32_t kErrorSlicesVersion = 202;
    static constexpr int32_t kErrorDescriptorVersion = 203;
    static constexpr int32_t kErrorDataRange = 300;
    static constexpr int32_t kErrorAllocation = 400;

    static const PsdAllocator allocator;

    static constexpr uint32_t key(const char (&text)[5]) {
        return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
               static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 | static_cast<uint8_t>(text[3]);
    }

    // Lists.
    static PsdList* newList();
    static void appendNode(PsdList* list, PsdListNode* node);
    static void insertNodeAtFront(PsdList* list, PsdListNode* node);
    static PsdListNode* newNode(void* payload);
    static bool append(PsdList* list, void* payload);
    static void freeList(PsdList* list);

    // Construction and release.
    static PsdDocument* newDocument();
    static void freeDocument(PsdDocument* document);
    static PsdLayerRecord* newLayerRecord(PsdHeader* header);
    static void freeLayerRecord(void* record);
    static PsdChannel* newChannel(PsdHeader* header, PsdLayerRecord* layer);
    static PsdImageResource* newImageResource();
    static PsdTaggedBlock* newTaggedBlock();
    static void freeImageResource(void* resource);
    static void freeTaggedBlock(void* block);
    static bool isPsb(const PsdHeader* header);
    static uint32_t setResolutionInfoResource(PsdImageResource* resource, const PsdResolutionInfo& info);
    static uint32_t setIccProfileResource(PsdImageResource* resource, uint32_t length, const uint8_t* bytes);
    static void putU16(uint8_t* buffer, uint16_t value);
    static void putU32(uint8_t* buffer, uint32_t value);
    static bool isLongLengthKey(uint32_t key);

    // Writing; each returns the bytes the sink took.
    static uint64_t writeU8(const PsdWriteSink* sink, uint8_t value);
    static uint64_t writeU16(const PsdWriteSink* sink, uint16_t value);
    static uint64_t writeU32(const PsdWriteSink* sink, uint32_t value);
    static uint64_t writeU64(const PsdWriteSink* sink, uint64_t value);
    static uint64_t writeBytes(const PsdWriteSink* sink, const void* bytes, uint64_t length);
    static uint64_t writeRepeatedByte(const PsdWriteSink* sink, uint8_t value, uint64_t count);
    static uint64_t writeHeader(const PsdWriteSink* sink, const PsdHeader* header);
    static uint64_t writeImageResources(const PsdWriteSink* sink, const PsdImageResources* resources);
    static uint64_t writeLayerAndMaskLength(const PsdWriteSink* sink, const PsdLayerAndMaskInfo* info);
    static uint64_t writeLayerInfoLength(const PsdWriteSink* sink, const PsdLayerAndMaskInfo* info);
    static uint64_t writeLayerRecords(const PsdWriteSink* sink, const PsdList* layers);
    static uint64_t writeLayerMask(const PsdWriteSink* sink, const PsdLayerMask* mask);
    static uint64_t writeBlendingRanges(const PsdWriteSink* sink, const PsdLayerRecord* record);
    static uint64_t writeGlobalLayerMaskInfo(const PsdWriteSink* sink, const PsdLayerAndMaskInfo* info);
    static uint64_t writeTaggedBlocks(const PsdWriteSink* sink, bool isPsb, const PsdList* blocks);
    static uint64_t writeImageData(const PsdWriteSink* sink, const PsdImageData* imageData);

    // Run-length packing of 4-byte-per-pixel images.
    static uint64_t packRows(int32_t stride, const PsdRect& rectangle, const uint8_t* pixels, int32_t byteIndex,
                             uint8_t* counts, uint8_t* output, uint64_t capacity, bool fourByteCounts);
    static uint64_t packConstantRows(int32_t width, int32_t rows, uint8_t value, uint8_t* counts, uint8_t* output,
                                     uint64_t capacity, bool fourByteCounts);

    // Reading primitives: a read that needs more bytes than remain gives 0 and clears ok.
    static PsdReadBuffer* newReadBuffer(const uint8_t* data, uint64_t size);
    static void freeReadBuffer(PsdReadBuffer* buffer);
    static uint8_t readU8(PsdReadBuffer* buffer);
    static uint16_t readU16(PsdReadBuffer* buffer);
    static uint32_t readU32(PsdReadBuffer* buffer);
    static uint64_t readU64(PsdReadBuffer* buffer);
    static float readF32(PsdReadBuffer* buffer);
    static double readF64(PsdReadBuffer* buffer);
    static uint32_t readLength32(PsdReadBuffer* buffer);
    static uint64_t readLength(PsdReadBuffer* buffer, const PsdHeader* header);
    static uint8_t* readBytes(PsdReadBuffer* buffer, uint64_t count);
    static uint8_t* readUnicodeString(PsdReadBuffer* buffer);
    static void skip(PsdReadBuffer* buffer, uint64_t count);
    static void seek(PsdReadBuffer* buffer, uint64_t position);
    static bool hasBytes(const PsdReadBuffer* buffer, uint64_t count);
    static const uint8_t* currentPointer(const PsdReadBuffer* buffer);

    // Parsing.
    static int32_t parseDocument(PsdDocument* document, PsdReadBuffer* buffer);
    static int32_t parseHeader(PsdHeader* header, PsdReadBuffer* buffer);
    static int32_t parseImageResources(PsdImageResources* resources, PsdReadBuffer* buffer);
    static int32_t parseLayerAndMaskInfo(PsdLayerAndMaskInfo* info, PsdReadBuffer* buffer);
    static int32_t parseLayerInfo(PsdLayerAndMaskInfo* info, PsdReadBuffer* buffer);
    // The signed layer count, the records and the channel data, without a length field: the body
    // of the layer info and of the "Lr16" and "Lr32" blocks.
    static int32_t parseLayerList(PsdLayerAndMaskInfo* info, PsdReadBuffer* buffer);
    static int32_t parseLayerRecord(PsdLayerRecord* record, PsdReadBuffer* buffer);
    static int32_t parseLayerMask(PsdLayerMask* mask, PsdReadBuffer* buffer);
    static int32_t parseBlendingRanges(PsdLayerRecord* record, PsdReadBuffer* buffer);
    static int32_t parseImageData(PsdImageData* imageData, PsdReadBuffer* buffer);

    // Metadata payloads.
    static int32_t parseTaggedBlockPayload(PsdTaggedBlock* block, PsdReadBuffer* buffer);
    static int32_t parseImageResourcePayload(PsdImageResource* resource, PsdReadBuffer* buffer);
    static PsdDescriptor* newDescriptor();
    static int32_t parseDescriptor(PsdDescriptor* descriptor, PsdReadBuffer* buffer);
    static void parseClassId(PsdClassId* classId, PsdReadBuffer* buffer);
    static void parseDescriptorValue(PsdDescriptorValue* value, PsdReadBuffer* buffer);
    static void freeDescriptor(PsdDescriptor* descriptor);
    static void freeDescriptorItem(void* item);
    static int32_t parsePathRecord(PsdPathRecord* record, PsdReadBuffer* buffer);
    static int32_t parseSlices(PsdImageResource* resource, PsdReadBuffer* buffer);
    static int32_t parseSlice(PsdSlice* slice, PsdReadBuffer* buffer);
    static void freeSlice(void* slice);

    // Queries.
    static PsdHeader* getHeader(const PsdDocument* document);
    static PsdImageData* getImageData(const PsdDocument* document);
    static uint32_t getWidth(const PsdDocument* document);
    static uint32_t getHeight(const PsdDocument* document);
    static uint16_t getDepth(const PsdHeader* header);
    static int32_t getColorMode(const PsdHeader* header);
    static PsdLayerRecord** getLayerRecords(const PsdLayerAndMaskInfo* layerAndMask, int32_t* count, bool inFileOrder);
    static PsdTaggedBlock** getTaggedBlocks(const PsdLayerRecord* layer, int32_t* count);
    static PsdTaggedBlock* findTaggedBlock(const PsdLayerRecord* layer, uint32_t key);
    static PsdImageResource* findImageResource(const PsdImageResources* resources, int32_t id);
    static PsdBlendInfo* getBlendInfo(const PsdLayerRecord* layer);
    static uint32_t getBlendKey(const PsdBlendInfo* blend);
    static uint8_t getOpacity(const PsdBlendInfo* blend);
    static bool isClipped(const PsdBlendInfo* blend);
    static bool isTransparencyProtected(const PsdBlendInfo* blend);
    static bool isVisible(const PsdBlendInfo* blend);
    static void getLayerRect(PsdRect* rectangle, const PsdLayerRecord* layer);
    static int64_t rectHeight(const PsdRect* rectangle);
    static int64_t rectWidth(const PsdRect* rectangle);
    static bool isRectEmpty(const PsdRect* rectangle);
    // UTF-16 big-endian code units ending in a zero unit when isUnicode comes back true; else
    // the zero-terminated characters of the length-prefixed name.
    static const uint8_t* getLayerName(const PsdLayerRecord* layer, bool* isUnicode);
    static bool isGroupStart(const PsdLayerRecord* layer, bool* isOpen);
    static bool isGroupEnd(const PsdLayerRecord* layer);
    static uint64_t planeSize(uint64_t height, uint64_t width, uint16_t depth);

    // Decoding into 32-bit pixels whose bytes are R, G, B, A.
    // 12 when the file says its merged image is only a placeholder. The merged image of a file
    // with merged transparency is stored over white; straightAlpha takes the white out again.
    static int32_t decodeMergedImage(PsdDocument* document, bool flip, bool straightAlpha = false);
    static int32_t decodeImageData(PsdImageData* imageData, bool flip, bool straightAlpha = false);
    static int32_t decodeLayer(PsdLayerRecord* layer, bool flip);
    static uint32_t* getMergedPixels(const PsdImageData* imageData);
    static uint32_t* getLayerPixels(const PsdLayerRecord* layer);
    static void freeAndClear(void* bufferPointer);
    static int32_t unpackRows(PsdReadBuffer* buffer, const PsdHeader* header, uint64_t outputSize, uint64_t rows,
                              uint64_t channels, uint8_t** output);
    static void cmykToRgba(uint8_t c, uint8_t m, uint8_t y, uint8_t k, uint8_t a, uint8_t* out);
};

}  // namespace brelo
