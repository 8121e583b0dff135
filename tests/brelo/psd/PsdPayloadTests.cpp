#include <gtest/gtest.h>

#include "PsdTestSupport.h"

namespace brelo {
namespace {

using psdtest::Bytes;
using psdtest::Parsed;

// Parses one block's payload from its bytes; the block owns what was parsed.
struct ParsedBlock {
    std::vector<uint8_t> bytes;
    PsdTaggedBlock* block = PsdCodec::newTaggedBlock();
    int32_t code;

    ParsedBlock(const char (&key)[5], std::vector<uint8_t> data) : bytes(std::move(data)) {
        block->key = PsdCodec::key(key);
        block->dataLength = bytes.size();
        block->data = bytes.data();
        PsdReadBuffer buffer{bytes.data(), bytes.size(), 0, true};
        code = PsdCodec::parseTaggedBlockPayload(block, &buffer);
    }
    ~ParsedBlock() { PsdCodec::freeTaggedBlock(block); }
};

Bytes& identifier(Bytes& b, const std::string& id) {
    if (id.size() == 4) {
        return b.u32(0).text(id);
    }
    return b.u32(static_cast<uint32_t>(id.size())).text(id);
}

// A descriptor of class "Cls " with the given raw item bytes.
Bytes descriptor(uint32_t itemCount, const Bytes& items) {
    Bytes b;
    b.u32(1).u16('C');
    identifier(b, "Cls ");
    b.u32(itemCount).bytes(items.data);
    return b;
}

std::string identifierText(const PsdClassId& classId) {
    return std::string(reinterpret_cast<const char*>(classId.id), classId.idLength);
}

std::vector<PsdDescriptorItem*> itemsOf(const PsdDescriptor* d) {
    std::vector<PsdDescriptorItem*> items;
    for (PsdListNode* node = d->items->first; node != nullptr; node = node->next) {
        items.push_back(static_cast<PsdDescriptorItem*>(node->payload));
    }
    return items;
}

TEST(PsdPayloadBlocks, SectionDividersKeepWhatTheirLengthHolds) {
    struct Case {
        std::vector<uint8_t> data;
        int64_t type, blendKey;
        int32_t subType;
    };
    const std::vector<Case> cases = {
        {Bytes().u32(2).data, 2, 0, 0},
        {Bytes().u32(1).text("8BIM").text("mul ").data, 1, PsdCodec::key("mul "), 0},
        {Bytes().u32(3).text("8BIM").text("scrn").u32(1).data, 3, PsdCodec::key("scrn"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.size());
        ParsedBlock parsed("lsct", c.data);
        EXPECT_EQ(parsed.code, 0);
        EXPECT_EQ(parsed.block->values[0], c.type);
        EXPECT_EQ(parsed.block->values[1], c.blendKey);
        EXPECT_EQ(parsed.block->words[0], c.subType);
    }
}

TEST(PsdPayloadBlocks, ProtectionFlagsAndSmallValues) {
    EXPECT_EQ(ParsedBlock("lspf", Bytes().u32(0x80000000U).data).block->flags, 7u);
    EXPECT_EQ(ParsedBlock("lspf", Bytes().u32(5).data).block->flags, 5u);
    EXPECT_EQ(ParsedBlock("iOpa", Bytes().u8(99).data).block->values[0], 99);
    EXPECT_EQ(ParsedBlock("lyid", Bytes().u32(12345).data).block->values[0], 12345);
    EXPECT_EQ(ParsedBlock("clbl", Bytes().u32(1).data).block->flags, 1u);
    ParsedBlock name("luni", Bytes().u32(2).u16('H').u16(0x00E9).data);
    EXPECT_EQ(std::vector<uint8_t>(name.block->text, name.block->text + 6),
              (std::vector<uint8_t>{0, 'H', 0, 0xE9, 0, 0}));
    ParsedBlock sheet("lclr", Bytes().u16(1).u16(2).u16(3).u16(4).data);
    EXPECT_EQ(sheet.block->words[3], 4);
}

TEST(PsdPayloadBlocks, VectorMaskRecordsKeepTheirPlaces) {
    Bytes b;
    b.u32(3).u32(6);
    b.u16(0).u16(2).zeros(22);                                                         // subpath of 2 knots
    b.u16(7).u32(1).u32(2).u32(3).u32(4).u32(72).zeros(4);                             // clipboard
    b.u16(1).u32(10).u32(11).u32(static_cast<uint32_t>(-12)).u32(13).u32(14).u32(15);  // linked knot
    ParsedBlock parsed("vmsk", b.data);
    ASSERT_EQ(parsed.code, 0);
    EXPECT_EQ(parsed.block->flags, 6u);
    EXPECT_EQ(parsed.block->values[0], 3);
    ASSERT_EQ(parsed.block->list->count, 3);
    const auto* subpath = static_cast<PsdPathRecord*>(parsed.block->list->first->payload);
    const auto* clipboard = static_cast<PsdPathRecord*>(parsed.block->list->first->next->payload);
    const auto* knot = static_cast<PsdPathRecord*>(parsed.block->list->last->payload);
    EXPECT_EQ(subpath->knotCount, 2);
    EXPECT_EQ(clipboard->points[4], 72.0);
    EXPECT_TRUE(knot->linked);
    EXPECT_EQ(knot->points[0], 10.0);
    EXPECT_EQ(knot->points[2], -12.0);

    ParsedBlock tooShort("vsms", Bytes().u32(3).data);
    EXPECT_EQ(tooShort.code, 0);
    EXPECT_EQ(tooShort.block->list, nullptr);
}

TEST(PsdPayloadBlocks, DescriptorsReadEveryKnownValueType) {
    Bytes items;
    identifier(items, "Nm  ").text("TEXT").u32(2).u16('a').u16('b');
    identifier(items, "Opct").text("UntF").text("#Prc").u64(0x4059000000000000ULL);  // 100.0
    identifier(items, "Vsbl").text("bool").u8(1);
    identifier(items, "Md  ").text("enum");
    identifier(items, "BlnM");
    identifier(items, "Mltp");
    identifier(items, "Cnt ").text("long").u32(static_cast<uint32_t>(-7));
    identifier(items, "List").text("VlLs").u32(2).text("doub").u64(0x3FF0000000000000ULL).text("long").u32(9);
    identifier(items, "Data").text("tdta").u32(3).u8(1).u8(2).u8(3);
    Bytes data;
    data.u32(16).bytes(descriptor(7, items).data);
    ParsedBlock parsed("GdFl", data.data);
    ASSERT_EQ(parsed.code, 0);
    ASSERT_NE(parsed.block->descriptor, nullptr);
    EXPECT_EQ(identifierText(parsed.block->descriptor->classId), "Cls ");
    const std::vector<PsdDescriptorItem*> read = itemsOf(parsed.block->descriptor);
    ASSERT_EQ(read.size(), 7u);
    EXPECT_EQ(read[0]->value.bytes[1], 'a');
    EXPECT_EQ(read[1]->value.number, 100.0);
    EXPECT_EQ(read[1]->value.unit, PsdCodec::key("#Prc"));
    EXPECT_TRUE(read[2]->value.flag);
    EXPECT_EQ(identifierText(*read[3]->value.enumerator), "Mltp");
    EXPECT_EQ(read[4]->value.integer, -7);
    ASSERT_EQ(read[5]->value.values->count, 2);
    EXPECT_EQ(static_cast<PsdDescriptorValue*>(read[5]->value.values->last->payload)->integer, 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(read[6]->key), read[6]->keyLength), "Data");
    EXPECT_EQ(read[6]->value.byteLength, 3u);
}

TEST(PsdPayloadBlocks, CountsFromTheFileStopAtTheEndOfTheBlock) {
    // An item list that claims four billion items, and lists nested far deeper than any file needs.
    Bytes items;
    identifier(items, "Deep");
    for (int32_t i = 0; i < 200; ++i) {
        items.text("VlLs").u32(0xFFFFFFFFU);
    }
    Bytes data;
    data.u32(16).bytes(descriptor(0xFFFFFFFFU, items).data);
    ParsedBlock parsed("SoCo", data.data);
    EXPECT_EQ(parsed.code, 0);
    ASSERT_NE(parsed.block->descriptor, nullptr);
    EXPECT_LE(parsed.block->descriptor->items->count, 2);

    ParsedBlock shapes("shmd", Bytes().u32(0x7FFFFFFF).data);
    EXPECT_EQ(shapes.code, 0);
}

TEST(PsdPayloadBlocks, UnknownValueTypesReadNothing) {
    // The item of type "????" takes no bytes, so the next key is read from what follows it.
    Bytes items;
    identifier(items, "Odd ").text("????");
    identifier(items, "Next").text("long").u32(5);
    Bytes data;
    data.u32(16).bytes(descriptor(2, items).data);
    ParsedBlock parsed("vstk", data.data);
    const std::vector<PsdDescriptorItem*> read = itemsOf(parsed.block->descriptor);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->value.integer, 0);
    EXPECT_EQ(read[1]->value.integer, 5);
}

TEST(PsdPayloadBlocks, ShapeMetadataSkipsByItemLength) {
    Bytes first;
    first.u32(16).bytes(descriptor(0, Bytes()).data).zeros(6);  // six bytes nobody reads
    Bytes secondDescriptor;
    secondDescriptor.u32(1).u16('D');
    identifier(secondDescriptor, "Two ").u32(0);
    Bytes second;
    second.u32(16).bytes(secondDescriptor.data);
    Bytes b;
    b.u32(2);
    b.text("8BIM").text("cmls").u32(0).u32(static_cast<uint32_t>(first.size())).bytes(first.data);
    b.text("8BIM").text("cmls").u32(0).u32(static_cast<uint32_t>(second.size())).bytes(second.data);
    ParsedBlock parsed("shmd", b.data);
    ASSERT_EQ(parsed.code, 0);
    ASSERT_NE(parsed.block->descriptor, nullptr);
    EXPECT_EQ(identifierText(parsed.block->descriptor->classId), "Two ");
}

std::vector<uint8_t> withResource(uint32_t id, const std::vector<uint8_t>& data) {
    Bytes resource;
    resource.text("8BIM").u16(id).u16(0).u32(static_cast<uint32_t>(data.size())).bytes(data);
    if (data.size() % 2 != 0) {
        resource.u8(0);
    }
    Bytes b = psdtest::header(1, 3, 1, 1, 3);
    b.u32(0).u32(static_cast<uint32_t>(resource.size())).bytes(resource.data).u32(0).u16(0).zeros(3);
    return b.data;
}

TEST(PsdPayloadResources, ResourcesParseOrEndTheParse) {
    Parsed slicesV9(withResource(1050, Bytes().u32(9).data));
    EXPECT_EQ(slicesV9.code, 202);
    Parsed oldDescriptor(withResource(1088, Bytes().u32(15).data));
    EXPECT_EQ(oldDescriptor.code, 203);

    Bytes guides;
    guides.u32(1).zeros(8).u32(2).u32(static_cast<uint32_t>(-33)).u8(1).u32(64).u8(0);
    Parsed withGuides(withResource(1032, guides.data));
    ASSERT_EQ(withGuides.code, 0);
    PsdImageResource* resource = PsdCodec::findImageResource(withGuides.document->imageResources, 1032);
    ASSERT_NE(resource, nullptr);
    const auto* read = static_cast<PsdGuides*>(resource->payload);
    ASSERT_EQ(read->guides->count, 2);
    EXPECT_EQ(static_cast<PsdGuide*>(read->guides->first->payload)->position, -1);
    EXPECT_TRUE(static_cast<PsdGuide*>(read->guides->first->payload)->horizontal);
    EXPECT_EQ(static_cast<PsdGuide*>(read->guides->last->payload)->position, 2);

    Parsed resolution(withResource(1005, Bytes().u32(350u << 16).u16(1).u16(2).u32(72u << 16).u16(1).u16(2).data));
    ASSERT_EQ(resolution.code, 0);
    const auto* info = static_cast<PsdResolutionInfo*>(
        PsdCodec::findImageResource(resolution.document->imageResources, 1005)->payload);
    EXPECT_EQ(info->horizontalResolution >> 16, 350u);
    EXPECT_EQ(info->verticalResolution >> 16, 72u);

    Bytes slice;
    slice.u32(6).u32(0).u32(0).u32(4).u32(4).u32(1).u16('g').u32(1);
    slice.u32(7).u32(0).u32(1).u32(55).u32(0).u32(1).u32(0).u32(0).u32(4).u32(4);
    slice.u32(0).u32(0).u32(0).u32(0).u8(1).u32(0).u32(1).u32(2).u8(0x80).u8(10).u8(20).u8(30);
    Parsed slices(withResource(1050, slice.data));
    ASSERT_EQ(slices.code, 0);
    const auto* read1050 =
        static_cast<PsdSlices*>(PsdCodec::findImageResource(slices.document->imageResources, 1050)->payload);
    ASSERT_EQ(read1050->slices->count, 1);
    const auto* first = static_cast<PsdSlice*>(read1050->slices->first->payload);
    EXPECT_EQ(first->layerId, 55);
    EXPECT_TRUE(first->cellTextIsHtml);
    EXPECT_EQ(first->verticalAlignment, 2);
    const uint8_t expectedColor[4] = {10, 20, 30, 0x80};
    EXPECT_EQ(std::memcmp(&first->color, expectedColor, 4), 0);
}

TEST(PsdPayloadResources, BytesWithoutASignatureEndTheGlobalBlocksQuietly) {
    Bytes badDescriptorBlock;
    badDescriptorBlock.text("8BIM").text("lsct").u32(4).u32(1);
    Bytes b = psdtest::header(1, 3, 1, 1, 3);
    Bytes section;
    section.u32(0).u32(0).bytes(badDescriptorBlock.data).text("junk");
    b.u32(0).u32(0).u32(static_cast<uint32_t>(section.size())).bytes(section.data).u16(0).u8(1).u8(2).u8(3);
    Parsed parsed(b.data);
    ASSERT_EQ(parsed.code, 0);
    EXPECT_EQ(parsed.document->layerAndMask->globalBlocks->count, 1);
    ASSERT_EQ(PsdCodec::decodeMergedImage(parsed.document, false), 0);
    const uint8_t expected[4] = {1, 2, 3, 255};
    EXPECT_EQ(std::memcmp(PsdCodec::getMergedPixels(parsed.document->imageData), expected, 4), 0);
}

}  // namespace
}  // namespace brelo
