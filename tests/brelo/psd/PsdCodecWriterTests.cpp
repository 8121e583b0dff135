#include <gtest/gtest.h>

#include <random>

#include "PsdTestSupport.h"

namespace brelo {
namespace {

using psdtest::MemorySink;

std::vector<uint8_t> packRow(const std::vector<uint8_t>& row) {
    std::vector<uint8_t> pixels(row.size() * 4);
    for (size_t i = 0; i < row.size(); ++i) {
        pixels[i * 4 + 2] = row[i];
    }
    std::vector<uint8_t> output(row.size() * 2 + 8);
    uint8_t counts[2] = {};
    const PsdRect rectangle{0, 0, 1, static_cast<int32_t>(row.size())};
    const uint64_t packed = PsdCodec::packRows(static_cast<int32_t>(row.size()), rectangle, pixels.data(), 2, counts,
                                               output.data(), output.size(), false);
    output.resize(packed);
    EXPECT_EQ(static_cast<uint64_t>(counts[0] << 8 | counts[1]), packed);
    return output;
}

TEST(PsdCodecPacking, RowsPackIntoLiteralAndRepeatPackets) {
    struct Case {
        std::vector<uint8_t> row;
        std::vector<uint8_t> packed;
    };
    const std::vector<Case> cases = {
        {{5, 5}, {0x01, 5, 5}},
        {{5, 5, 5}, {0xFE, 5}},
        {{7, 5, 5, 5}, {0x00, 7, 0xFE, 5}},
        {{1, 2, 3, 3, 3, 4}, {0x01, 1, 2, 0xFE, 3, 0x00, 4}},
        {std::vector<uint8_t>(200, 9), {0x81, 9, 0xB9, 9}},
        {std::vector<uint8_t>(129, 9), {0x81, 9, 0x00, 9}},
        {{42}, {0x00, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.row));
        EXPECT_EQ(packRow(c.row), c.packed);
    }
    // A literal of 128 distinct bytes is full: the 129th byte opens a new packet.
    std::vector<uint8_t> rising(130);
    for (size_t i = 0; i < rising.size(); ++i) {
        rising[i] = static_cast<uint8_t>(i);
    }
    const std::vector<uint8_t> packed = packRow(rising);
    ASSERT_EQ(packed.size(), 1u + 128 + 1 + 2);
    EXPECT_EQ(packed[0], 127);
    EXPECT_EQ(packed[129], 1);
}

TEST(PsdCodecPacking, OutputThatDoesNotFitGivesZero) {
    const std::vector<uint8_t> pixels(16 * 4, 7);
    std::vector<uint8_t> output(64);
    const PsdRect rectangle{0, 0, 1, 16};
    EXPECT_EQ(PsdCodec::packRows(16, rectangle, pixels.data(), 0, nullptr, output.data(), 1, false), 0u);
    EXPECT_EQ(PsdCodec::packRows(16, rectangle, pixels.data(), 0, nullptr, output.data(), 2, false), 2u);
    EXPECT_EQ(PsdCodec::packConstantRows(300, 2, 7, nullptr, output.data(), 11, false), 0u);
}

TEST(PsdCodecPacking, ConstantRowsRepeatTheFirstRow) {
    std::vector<uint8_t> output(64);
    uint8_t counts[6] = {};
    ASSERT_EQ(PsdCodec::packConstantRows(300, 3, 0x33, counts, output.data(), output.size(), false), 18u);
    const std::vector<uint8_t> row = {0x81, 0x33, 0x81, 0x33, 0xD5, 0x33};
    for (int32_t r = 0; r < 3; ++r) {
        EXPECT_EQ(std::vector<uint8_t>(output.begin() + r * 6, output.begin() + r * 6 + 6), row);
        EXPECT_EQ(counts[r * 2] << 8 | counts[r * 2 + 1], 6);
    }
    uint8_t wide[4] = {};
    ASSERT_EQ(PsdCodec::packConstantRows(1, 1, 5, wide, output.data(), output.size(), true), 2u);
    EXPECT_EQ(output[0], 0);
    EXPECT_EQ(std::vector<uint8_t>(wide, wide + 4), (std::vector<uint8_t>{0, 0, 0, 2}));
}

TEST(PsdCodecPacking, UnpackingGivesBackRandomRows) {
    std::mt19937 random(17);
    for (int32_t trial = 0; trial < 50; ++trial) {
        const int32_t width = 1 + static_cast<int32_t>(random() % 400);
        const int32_t height = 1 + static_cast<int32_t>(random() % 4);
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        const uint32_t alphabet = 1 + random() % 4;
        for (uint8_t& byte : pixels) {
            byte = static_cast<uint8_t>(random() % alphabet);
        }
        std::vector<uint8_t> counts(height * 2);
        std::vector<uint8_t> packed(height * (width + (width + 127) / 128));
        const uint64_t size = PsdCodec::packRows(width, PsdRect{0, 0, height, width}, pixels.data(), 1, counts.data(),
                                                 packed.data(), packed.size(), false);
        ASSERT_GT(size, 0u);
        std::vector<uint8_t> stream = counts;
        stream.insert(stream.end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(size));
        PsdHeader header{};
        header.version = 1;
        PsdReadBuffer buffer{stream.data(), stream.size(), 0, true};
        uint8_t* plane = nullptr;
        ASSERT_EQ(PsdCodec::unpackRows(&buffer, &header, static_cast<uint64_t>(width) * height, height, 1, &plane), 0);
        for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
            ASSERT_EQ(plane[i], pixels[i * 4 + 1]) << "trial " << trial << " sample " << i;
        }
        EXPECT_EQ(buffer.position, stream.size());
        PsdCodec::allocator.release(plane);
    }
}

PsdLayerRecord* namedLayer(PsdHeader* header, const std::string& name) {
    PsdLayerRecord* record = PsdCodec::newLayerRecord(header);
    record->name = static_cast<uint8_t*>(PsdCodec::allocator.allocateZeroed(name.size() + 1, 1));
    std::memcpy(record->name, name.data(), name.size());
    return record;
}

TEST(PsdCodecWriter, LayerNamesArePaddedToFourBytesAndCutAt255) {
    PsdHeader header{};
    header.version = 1;
    struct Case {
        std::string name;
        size_t nameField;
    };
    for (const Case& c : std::vector<Case>{{"abc", 4}, {"", 4}, {"abcd", 8}, {std::string(300, 'x'), 256}}) {
        SCOPED_TRACE(c.name.size());
        PsdList* layers = PsdCodec::newList();
        layers->releasePayload = PsdCodec::freeLayerRecord;
        PsdCodec::append(layers, namedLayer(&header, c.name));
        MemorySink out;
        const uint64_t written = PsdCodec::writeLayerRecords(&out.sink, layers);
        // rectangle 16, count 2, blend 12, extra length 4, mask size 4, ranges length 4 + 8 composite bytes
        const size_t fixed = 16 + 2 + 12 + 4 + 4 + 4 + 8;
        EXPECT_EQ(written, fixed + c.nameField);
        ASSERT_EQ(out.bytes.size(), written);
        EXPECT_EQ(out.bytes[fixed], std::min<size_t>(c.name.size(), 255));
        PsdCodec::freeList(layers);
    }
}

TEST(PsdCodecWriter, LongLengthKeysTakeEightBytesOnlyInLargeDocuments) {
    PsdList* blocks = PsdCodec::newList();
    blocks->releasePayload = PsdCodec::freeTaggedBlock;
    for (const char* k : {"Lr16", "luni"}) {
        PsdTaggedBlock* block = PsdCodec::newTaggedBlock();
        block->key = PsdCodec::key(reinterpret_cast<const char(&)[5]>(*k));
        PsdCodec::append(blocks, block);
    }
    MemorySink large;
    EXPECT_EQ(PsdCodec::writeTaggedBlocks(&large.sink, true, blocks), 16u + 12u);
    const std::vector<uint8_t> expected = {'8', 'B', 'I', 'M', 'L', 'r', '1', '6', 0,   0,   0, 0, 0, 0,
                                           0,   0,   '8', 'B', 'I', 'M', 'l', 'u', 'n', 'i', 0, 0, 0, 0};
    EXPECT_EQ(large.bytes, expected);
    MemorySink small;
    EXPECT_EQ(PsdCodec::writeTaggedBlocks(&small.sink, false, blocks), 24u);
    PsdCodec::freeList(blocks);
}

TEST(PsdCodecWriter, SectionFieldsHaveTheirStoredSizes) {
    PsdDocument* document = PsdCodec::newDocument();
    PsdLayerAndMaskInfo* info = document->layerAndMask;
    info->header->version = 1;
    MemorySink lengthOnly;
    EXPECT_EQ(PsdCodec::writeLayerInfoLength(&lengthOnly.sink, info), 4u);

    info->layerInfoLength = 10;
    PsdCodec::append(info->layers, PsdCodec::newLayerRecord(info->header));
    info->mergedAlphaFlag = true;
    MemorySink withCount;
    EXPECT_EQ(PsdCodec::writeLayerInfoLength(&withCount.sink, info), 6u);
    EXPECT_EQ(withCount.bytes, (std::vector<uint8_t>{0, 0, 0, 10, 0xFF, 0xFF}));

    info->header->version = 2;
    MemorySink large;
    EXPECT_EQ(PsdCodec::writeLayerInfoLength(&large.sink, info), 10u);

    for (uint32_t length : {0u, 1u, 20u}) {
        SCOPED_TRACE(length);
        info->globalMaskLength = length;
        info->globalMaskOpacity = 0x0102;
        MemorySink mask;
        EXPECT_EQ(PsdCodec::writeGlobalLayerMaskInfo(&mask.sink, info), 4u + length);
        if (length == 1) {
            EXPECT_EQ(mask.bytes.back(), 0);
        }
        if (length == 20) {
            EXPECT_EQ(mask.bytes[4 + 10], 1);
            EXPECT_EQ(mask.bytes[4 + 11], 2);
        }
    }
    PsdCodec::freeDocument(document);
}

TEST(PsdCodecWriter, LayerMaskSizesDecideTheFieldsWritten) {
    PsdLayerMask mask{};
    mask.size = 20;
    mask.top = 1;
    mask.right = 9;
    MemorySink shortMask;
    EXPECT_EQ(PsdCodec::writeLayerMask(&shortMask.sink, &mask), 24u);
    EXPECT_EQ(shortMask.bytes[7], 1);
    EXPECT_EQ(shortMask.bytes[19], 9);

    mask.size = 36;
    mask.flags = 0x10;
    mask.parameterFlags = 0x05;
    MemorySink realMask;
    EXPECT_EQ(PsdCodec::writeLayerMask(&realMask.sink, &mask), 4u + 18 + 18 + 1 + 2);

    mask.size = 0;
    MemorySink noMask;
    EXPECT_EQ(PsdCodec::writeLayerMask(&noMask.sink, &mask), 4u);
}

TEST(PsdCodecWriter, HeaderAndResourcesHaveTheDocumentedLayout) {
    PsdDocument* document = PsdCodec::newDocument();
    PsdHeader* header = document->header;
    *header = PsdHeader{PsdCodec::kSignature, 1, 4, 3, 5, 8, 3, 0, nullptr};
    MemorySink out;
    EXPECT_EQ(PsdCodec::writeHeader(&out.sink, header), 30u);
    const std::vector<uint8_t> expected = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 4, 0,
                                           0,   0,   3,   0,   0, 0, 5, 0, 8, 0, 3, 0, 0, 0, 0};
    EXPECT_EQ(out.bytes, expected);

    PsdImageResource* resolution = PsdCodec::newImageResource();
    EXPECT_EQ(PsdCodec::setResolutionInfoResource(resolution, {350u << 16, 1, 2, 350u << 16, 1, 2}), 28u);
    PsdImageResource* profile = PsdCodec::newImageResource();
    const uint8_t profileBytes[3] = {7, 8, 9};
    EXPECT_EQ(PsdCodec::setIccProfileResource(profile, 3, profileBytes), 16u);
    PsdCodec::append(document->imageResources->resources, resolution);
    PsdCodec::append(document->imageResources->resources, profile);
    document->imageResources->totalLength = 44;
    MemorySink resources;
    EXPECT_EQ(PsdCodec::writeImageResources(&resources.sink, document->imageResources), 48u);
    EXPECT_EQ(std::vector<uint8_t>(resources.bytes.begin() + 16, resources.bytes.begin() + 20),
              (std::vector<uint8_t>{0x01, 0x5E, 0x00, 0x00}));
    EXPECT_EQ(std::vector<uint8_t>(resources.bytes.begin() + 32 + 12, resources.bytes.end()),
              (std::vector<uint8_t>{7, 8, 9, 0}));
    PsdCodec::freeDocument(document);
}

TEST(PsdCodecWriter, ShortWritesAreCountedAndReservedBytesStopEarly) {
    PsdHeader header{PsdCodec::kSignature, 1, 3, 1, 1, 8, 3, 0, nullptr};
    MemorySink full;
    full.room = 7;
    const uint64_t written = PsdCodec::writeHeader(&full.sink, &header);
    EXPECT_EQ(written, 7u);
    EXPECT_EQ(PsdCodec::writeRepeatedByte(&full.sink, 0, 5), 0u);
    PsdWriteSink noFunction{nullptr, nullptr};
    EXPECT_EQ(PsdCodec::writeHeader(&noFunction, &header), 0u);
    EXPECT_EQ(PsdCodec::writeHeader(nullptr, &header), 0u);
}

}  // namespace
}  // namespace brelo
